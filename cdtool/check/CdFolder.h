// A CD folder as the launcher and the platform see it: names found without
// regard to case, "\" and "/" both separating folders.
#pragma once
#include <map>
#include <stdint.h>
#include <string>
#include <vector>
#include "cdtool/shell/WholeFile.h"

struct CdEntry
{
    std::string strName;                  // as stored
    bool bFolder;
};

class CCdFolder
{
public:
    // Lists the folder; false with a reason (one line) when it cannot be read.
    // Names of the information file are read in the users' code page.
    bool Open(const std::string& strFolder, std::string* pstrError, unsigned nCodePage = 1252);

    // The entries of the top folder, in name order.
    const std::vector<CdEntry>& Top() const { return m_top; }

    // Finds a relative name ("DISK1\SETUP.EXE", its bytes in the code page),
    // each part without regard to case, and gives its stored spelling
    // ("Disk1/setup.exe"); false when it is not there. The launcher's own
    // lookup (LookUpName) walks it, over this folder's listing.
    bool Find(const std::string& strRelative, std::string* pstrStored, bool* pbFolder) const;
    // The same from the stored folder strBase ("" for the CD's top): a name
    // of the information file, from the folder the launcher starts it from.
    bool FindFrom(const std::string& strBase, const std::string& strName, std::string* pstrStored,
                  bool* pbFolder) const;

    // Finds the information file of the launcher stored as strExe: the
    // launcher makes its name from its own, which it gets in the code page.
    bool FindInfoFile(const std::string& strExe, std::string* pstrStored, bool* pbFolder) const;

    // The name as shown in findings: the folder as given, then the name.
    std::string Shown(const std::string& strStored) const;
    // The name to open.
    std::string Path(const std::string& strStored) const;

private:
    const std::vector<CdEntry>* List(const std::string& strStored) const;
    static bool FindPart(void* pContext, const char* pszFolder, const char* pszPart, unsigned nCodePage,
                         char* pszEntry, size_t cbEntry, bool* pbFolder);

    std::string m_strFolder;
    char m_cSeparator = '/';
    unsigned m_nCodePage = 1252;
    std::vector<CdEntry> m_top;
    mutable std::map<std::string, std::vector<CdEntry>> m_lists;   // by stored relative folder
};

// The information file's name for a launcher's name, as the launcher makes it.
std::string InfoFileNameOf(const std::string& strExe);

// Upper-cases ASCII letters.
std::string UpperAscii(std::string str);

// A UTF-8 name upper-cased as the file systems compare names, and whether
// two names are one on the CD: every compare of file names goes through it.
std::string FoldFileName(const std::string& strName);
bool SameFileName(const std::string& strA, const std::string& strB);
