// The platform's side of product launch: the Win32 calls that the launch
// steps are given for the process start, its error, the program search and
// the shell. pContext is the application object (a CWinApp), whose main
// window owns the shell's consent prompt. The application adds its error
// report and its closing (PlatformLaunchCalls, LaunchApp.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

unsigned PlatformWinExec(void* pContext, const char* pszCommand, int nShow);
uint32_t PlatformLastError(void* pContext);
bool PlatformFindProgram(void* pContext, const char* pszName, char* pszPath, size_t cbPath);
bool PlatformShellStart(void* pContext, const char* pszProgram, const char* pszParameters, int nShow);
void PlatformShellOpen(void* pContext, const char* pszFile, const char* pszFolder);
