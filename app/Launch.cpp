// Placeholder product launch until it is built.
#include "app/LaunchApp.h"

void CLaunchApp::LaunchProduct(int)
{
}
