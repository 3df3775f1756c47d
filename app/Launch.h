// The platform's side of product launch: the Win32 calls that the launch
// steps are given (WinExec, the shell, the profile reads, the error report).
#pragma once
#include "app/LaunchFlow.h"

const LaunchCalls& PlatformLaunchCalls();
