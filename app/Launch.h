// The platform's side of product launch: the Win32 calls that the launch
// steps are given (WinExec, the shell, the error report). The profile reads
// come from CLaunchApp::Settings, which the faces' plans read through too.
#pragma once
#include "model/LaunchFlow.h"

const LaunchCalls& PlatformLaunchCalls();
