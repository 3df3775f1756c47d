// Launching product n: a plan made from the information file (what a click
// does), and its carrying out through the platform's calls, passed in as
// plain function pointers, so both run and are tested off Windows and
// portico-cd shows the plan the launcher would carry out.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "model/CommandLine.h"
#include "model/Settings.h"
#include "classlib/CharStep.h"

// What the launch knows about the launcher.
struct LaunchFacts
{
    const char* pszInfoFile;              // full path of the information file
    const char* pszCmdLine;               // the launcher's own command line
    CharStepper step;                     // CharNextA on Windows
    size_t nMaxCommand;                   // longest command the process start takes
};

// The platform's calls that carry a plan out. pContext is handed back to each as it is.
struct LaunchCalls
{
    void* pContext;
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

enum class LaunchAction
{
    Nothing,                              // the product has no key: nothing happens
    ReportNoStart,                        // neither Setup nor Open: error 1002
    StartSetup,                           // Setup, with the launcher's own command line
    OpenFile,                             // Open, through the shell, in the file's folder
};

// What a click on product n's button does.
struct LaunchPlan
{
    LaunchAction action;
    char szSection[256];                  // the product's section, when it has a key
    char szValue[256];                    // the Setup value, or the Open value
    int nShow;                            // StartSetup: kShowNormal or kShowMinimized
    char szFolder[256];                   // OpenFile: the information file's folder, with its backslash
};

// Reads product n's keys afresh: Setup first (with Minimize), Open only
// without it. pszInfoFile is the information file's full path.
void PlanProductLaunch(int nProduct, const char* pszInfoFile, CharStepper step,
                       const SettingsSource& settings, LaunchPlan* pPlan);

// Starts the plan's setup program (then closes the launcher, or reports
// 1003), opens its document (the launcher stays), or reports 1002.
void CarryOutLaunch(const LaunchPlan& plan, const LaunchFacts& facts, const LaunchCalls& calls);

// Plans product n's launch from the information file and carries it out.
void RunProductLaunch(int nProduct, const LaunchFacts& facts, const SettingsSource& settings,
                      const LaunchCalls& calls);

// Starts a setup command with WinExec; where that fails because the program
// needs elevation, through the shell instead. True when it started.
bool StartSetupCommand(const char* pszCommand, int nShow, const LaunchCalls& calls);

// The folder of a path with its trailing backslash ("D:\LAUNCH.CD" gives
// "D:\"), into a buffer of at least strlen(pszPath) + 1 bytes; a path
// without a backslash gives an empty text. Double-byte characters are
// stepped over whole, so a trail byte that reads as a backslash stays.
void CopyFolderOf(const char* pszPath, CharStepper step, char* pszFolder);
