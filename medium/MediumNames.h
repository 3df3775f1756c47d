// Names on the medium: how the launcher's calls find a name relative to a
// folder, as plain logic. A seam finds one part of the name in one folder:
// the platform's file calls in the launcher, a listing of the CD folder in
// portico-cd.
#pragma once
#include <stddef.h>
#include "classlib/CharStep.h"

// The folder the launcher's call starts a relative name from.
enum class NameBase
{
    LauncherFolder,                       // the program search's first place, the information file's folder
    CurrentFolder,                        // ".\" and "..\", and the searches' next place
    DriveTop,                             // a name that starts with "\": the current folder's drive
};

// Why a name gives no entry.
enum class NameMiss
{
    None,                                 // found
    Empty,                                // no part to look for
    FullPath,                             // a drive or a network share: no name on this medium
    NotThere,                             // a part is missing, or a file stands where a folder is needed
};

struct MediumFolders
{
    void* pContext;                       // handed back to each call as it is
    // Finds pszPart (bytes in nCodePage) in the folder entry pszFolder without
    // regard to case; writes the part's entry (the folder's joined with the
    // part as stored) into pszEntry, cbEntry bytes, and whether it is a folder.
    // A part ".." is the folder above pszFolder.
    bool (*pfnFindPart)(void* pContext, const char* pszFolder, const char* pszPart, unsigned nCodePage,
                        char* pszEntry, size_t cbEntry, bool* pbFolder);
};

struct NameQuery
{
    const char* pszName;                  // as the information file gives it
    unsigned nCodePage;                   // the users' ANSI code page
    const char* pszLauncherFolder;        // folder entries, as the seam names them
    const char* pszCurrentFolder;
    NameBase base;
    CharStepper step;                     // CharNextA on Windows
};

// A name the platform takes as a full path: a drive, or a network share.
bool IsFullPathName(const char* pszName);

// Finds the name part by part from its base folder (DriveTop is the
// caller's to give as the launcher's or the current folder): "\" and "/" separate
// parts, "." stays, ".." takes the part before it away (as the platform
// makes a full path, whether that part exists or not), and blanks and dots at
// the end of a part are dropped, as the platform drops them. A ".." above
// the base folder goes to the seam as a part.
NameMiss LookUpName(const NameQuery& query, const MediumFolders& medium, char* pszEntry, size_t cbEntry,
                    bool* pbFolder);

// Where the platform's searches, the process start's and OpenFile's (the
// bitmap), look for a name that is no full path: ".\" and "..\" from the
// current folder only, "\" from its drive's top, any other name in the
// launcher's folder first, then in the current folder and beyond.
NameBase SearchedNameBase(const char* pszName);

// The name the program search looks for in each of its folders, into pszOut
// (cbOut bytes): ".exe" added when the name has no "." at all, as the search
// adds it. False for a name the search does not look for in its folders (one
// from the current folder, ".\" or "..\", from the drive's top, or a full
// path) and for one that does not fit.
bool ProgramSearchName(const char* pszName, char* pszOut, size_t cbOut);

// The name with ".exe" added when it has no "." at all, as the process start
// adds it wherever it looks, into pszOut (cbOut bytes); false when it does
// not fit.
bool AddProgramExtension(const char* pszName, char* pszOut, size_t cbOut);
