// The steps of launching product n, with the platform's calls passed in as
// plain function pointers, so the decisions run and are tested off Windows.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "app/CommandLine.h"
#include "classlib/CharStep.h"

// What the launch knows about the launcher.
struct LaunchFacts
{
    const char* pszInfoFile;              // full path of the information file
    const char* pszCmdLine;               // the launcher's own command line
    CharStepper step;                     // CharNextA on Windows
    size_t nMaxCommand;                   // longest command the process start takes
};

// The platform's calls. pContext is handed back to each as it is.
struct LaunchCalls
{
    void* pContext;
    // A text value into a 256-byte buffer; true when present and not empty.
    bool (*pfnReadSetting)(void* pContext, const char* pszSection, const char* pszKey, char* pszValue);
    // True when the texts are equal without regard to case (lstrcmpiA).
    bool (*pfnSameNoCase)(const char* psz1, const char* psz2);
    // WinExec: below 32 means the program was not started.
    unsigned (*pfnWinExec)(void* pContext, const char* pszCommand, int nShow);
    // GetLastError, read right after a failed WinExec.
    uint32_t (*pfnLastError)(void* pContext);
    ProgramFinder pfnFindProgram;
    // The shell's default action on a program (ShellExecuteExA), which shows
    // the consent prompt where the program needs elevation; false when it
    // did not start it, the user's refusal included.
    bool (*pfnShellStart)(void* pContext, const char* pszProgram, const char* pszParameters, int nShow);
    // The shell's default action on a document (ShellExecuteA), in a folder.
    void (*pfnShellOpen)(void* pContext, const char* pszFile, const char* pszFolder);
    void (*pfnReportError)(void* pContext, unsigned nIdMessage);
    // Ends the chooser dialog or destroys the launcher window.
    void (*pfnCloseLauncher)(void* pContext);
};

// Show commands the launch uses (the platform's SW_ values).
const int kShowNormal = 1;
const int kShowMinimized = 2;

// The platform's answer that a program needs elevation to start.
const uint32_t kErrorElevationRequired = 740;

// Reads product n's keys afresh and starts its setup program (then closes
// the launcher), or opens its document (the launcher stays), or reports
// 1002 or 1003; a product without a key does nothing.
void RunProductLaunch(int nProduct, const LaunchFacts& facts, const LaunchCalls& calls);

// Starts a setup command with WinExec; where that fails because the program
// needs elevation, through the shell instead. True when it started.
bool StartSetupCommand(const char* pszCommand, int nShow, const LaunchCalls& calls);

// The folder of a path with its trailing backslash ("D:\LAUNCH.CD" gives
// "D:\"), into a buffer of at least strlen(pszPath) + 1 bytes; a path
// without a backslash gives an empty text. Double-byte characters are
// stepped over whole, so a trail byte that reads as a backslash stays.
void CopyFolderOf(const char* pszPath, CharStepper step, char* pszFolder);
