// What the checks share about the launcher and the CD: its messages, how a
// copy of it is known, the names it makes and finds, and setup programs
// found on the CD as the process start finds them.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <map>
#include <string>
#include <vector>

class CCdFolder;

// The text of one of the launcher's string-table messages, and the way
// findings name it: message 1000 "Unable to ...".
const char* ReportText(unsigned nId);
std::string Report(unsigned nId);

// The launcher's own message text, in its string table (UTF-16), is in the
// bytes: a copy of the launcher under any name.
bool IsLauncherExe(const std::vector<uint8_t>& data);

// Which programs of a CD folder are the launcher by their bytes, each read once.
class CLauncherCopies
{
public:
    explicit CLauncherCopies(const CCdFolder& folder) : m_folder(folder) {}
    bool Is(const std::string& strStored);

private:
    const CCdFolder& m_folder;
    std::map<std::string, bool> m_known;   // by stored name
};

// The launcher is some 40 KB; a setup program of many megabytes is not it.
const size_t kMaxLauncherBytes = 4 << 20;

bool EndsWithNoCase(const std::string& str, const char* pszTail);

// The folder and the name of a stored name ("DISK1/SETUP.EXE").
std::string FolderOf(const std::string& strStored);
std::string NameOf(const std::string& strStored);

// A name the platform takes as a full path: a drive, or a network share.
bool IsFullPath(const std::string& str);

// A program name the command interpreter runs (".BAT" or ".CMD", any case).
bool IsBatchFile(const std::string& strProgram);

// What a program name is when only the shell opens it, not the process
// start: "a Windows Installer package" (.MSI), "a shortcut" (.LNK); null
// for anything else.
const char* ShellOnlyKind(const std::string& strProgram);

// A document the shell opens that is no file: "https://...", "mailto:...".
bool IsUrl(const std::string& str);

// Finds setup programs on the CD for SplitProgram, as the process start
// finds them first: SearchedNameBase says from which folder, and ".exe" is
// added to a name without a dot.
struct ProgramSearch
{
    const CCdFolder* pFolder;
    std::string strBase;                  // the launcher's folder, stored
    std::string strCurrent;               // the current folder it is taken to run in, stored
    std::string strFound;                 // stored name of the last one found
};

// A ProgramFinder; pContext is a ProgramSearch.
bool FindProgramOnCd(void* pContext, const char* pszName, char* pszPath, size_t cbPath);
