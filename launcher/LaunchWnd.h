// CLaunchWnd: the bitmap face's main window (placeholder until it is built).
#pragma once
#include "classlib/FrameWnd.h"

class CLaunchWnd : public CFrameWnd
{
};
