// The lookup of names on the medium: parts, ".", "..", the platform's cut of
// blanks and dots, full paths, the base folder, and double-byte parts.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "medium/MediumNames.h"
#include "tests/unit/Cp932.h"

namespace {

// A medium of a few entries, names stored in capitals; folders end with '/'.
const char* const kEntries[] = { "BACK.BMP", "DISK1/", "DISK1/SETUP.EXE", "CUR/", "CUR/X.TXT", "\x95\\.TXT" };

std::string Upper(std::string str)
{
    for (char& c : str)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return str;
}

bool FindPart(void*, const char* pszFolder, const char* pszPart, unsigned, char* pszEntry, size_t cbEntry,
              bool* pbFolder)
{
    if (!strcmp(pszPart, "..")) {
        // CUR's parent is the top, which has none.
        if (!*pszFolder)
            return false;
        *pszEntry = '\0';
        *pbFolder = true;
        return true;
    }
    std::string strWanted = Upper((*pszFolder ? std::string(pszFolder) + "/" : std::string()) + pszPart);
    for (const char* pszStored : kEntries) {
        std::string strStored = pszStored;
        bool bFolder = strStored.back() == '/';
        if (bFolder)
            strStored.pop_back();
        if (strStored != strWanted || strStored.size() >= cbEntry)
            continue;
        strcpy(pszEntry, strStored.c_str());
        *pbFolder = bFolder;
        return true;
    }
    return false;
}

}  // namespace

TEST(LookUpName, FindsThePlatformsEntryOrSaysWhyNot)
{
    struct Case { const char* pszName; NameBase base; NameMiss miss; const char* pszEntry; bool bFolder; } cases[] = {
        { "back.bmp", NameBase::LauncherFolder, NameMiss::None, "BACK.BMP", false },
        { "Disk1\\setup.exe", NameBase::LauncherFolder, NameMiss::None, "DISK1/SETUP.EXE", false },
        { "disk1/./SETUP.EXE", NameBase::LauncherFolder, NameMiss::None, "DISK1/SETUP.EXE", false },
        { "DISK1\\..\\BACK.BMP", NameBase::LauncherFolder, NameMiss::None, "BACK.BMP", false },
        { "NOFOLDER\\..\\BACK.BMP", NameBase::LauncherFolder, NameMiss::None, "BACK.BMP", false },
        { "\\BACK.BMP", NameBase::LauncherFolder, NameMiss::None, "BACK.BMP", false },
        { "BACK.BMP. .", NameBase::LauncherFolder, NameMiss::None, "BACK.BMP", false },
        { "DISK1\\", NameBase::LauncherFolder, NameMiss::None, "DISK1", true },
        { "BACK.BMP\\X", NameBase::LauncherFolder, NameMiss::NotThere, nullptr, false },   // a file is no folder
        { "NOPE.BMP", NameBase::LauncherFolder, NameMiss::NotThere, nullptr, false },
        { "D:\\BACK.BMP", NameBase::LauncherFolder, NameMiss::FullPath, nullptr, false },
        { "\\\\server\\share\\BACK.BMP", NameBase::LauncherFolder, NameMiss::FullPath, nullptr, false },
        { "", NameBase::LauncherFolder, NameMiss::Empty, nullptr, false },
        { ".\\.", NameBase::LauncherFolder, NameMiss::Empty, nullptr, false },
        // The current folder is CUR here: the same name gives another entry.
        { "x.txt", NameBase::CurrentFolder, NameMiss::None, "CUR/X.TXT", false },
        { "x.txt", NameBase::LauncherFolder, NameMiss::NotThere, nullptr, false },
        // ".." above the base folder is the seam's to follow: from CUR to the top, and no further.
        { "..\\BACK.BMP", NameBase::CurrentFolder, NameMiss::None, "BACK.BMP", false },
        { "..\\CUR\\..\\BACK.BMP", NameBase::CurrentFolder, NameMiss::None, "BACK.BMP", false },
        { "..\\..\\BACK.BMP", NameBase::CurrentFolder, NameMiss::NotThere, nullptr, false },
        // 0x95 0x5C is one character of code page 932, its trail byte no separator.
        { "\x95\\.txt", NameBase::LauncherFolder, NameMiss::None, "\x95\\.TXT", false },
    };
    MediumFolders medium = { nullptr, FindPart };
    for (const Case& c : cases) {
        NameQuery query = { c.pszName, 1252, "", "CUR", c.base, StepCp932 };
        char szEntry[64] = "";
        bool bFolder = !c.bFolder;
        EXPECT_EQ(c.miss, LookUpName(query, medium, szEntry, sizeof szEntry, &bFolder)) << c.pszName;
        if (c.miss == NameMiss::None) {
            EXPECT_STREQ(c.pszEntry, szEntry) << c.pszName;
            EXPECT_EQ(c.bFolder, bFolder) << c.pszName;
        }
    }
}

TEST(ProgramSearchName, AddsTheExtensionAndLeavesOutNamesTheSearchDoesNotLookFor)
{
    struct Case { const char* pszName; const char* pszSearched; } cases[] = {
        { "setup", "setup.exe" },
        { "Disk1\\setup", "Disk1\\setup.exe" },
        { "setup.com", "setup.com" },
        { "disk.1\\setup", "disk.1\\setup" },    // a dot anywhere keeps the name as it is
        { ".setup", ".setup" },
        { "..setup", "..setup" },
        { "\x95\\setup", "\x95\\setup.exe" },    // a trail byte of code page 932
        { ".\\setup.exe", nullptr },             // from the current folder only
        { "..\\setup.exe", nullptr },
        { "./setup.exe", nullptr },
        { "\\setup.exe", nullptr },              // the drive's top
        { "/setup.exe", nullptr },
        { "D:setup.exe", nullptr },
        { "\\\\server\\share\\setup.exe", nullptr },
    };
    for (const Case& c : cases) {
        char szOut[32] = "";
        bool bSearched = ProgramSearchName(c.pszName, szOut, sizeof szOut);
        EXPECT_EQ(c.pszSearched != nullptr, bSearched) << c.pszName;
        if (c.pszSearched) {
            EXPECT_STREQ(c.pszSearched, szOut) << c.pszName;
        }
    }
    // The room the extension needs counts, and the terminator's.
    char szTen[10];
    EXPECT_TRUE(ProgramSearchName("abcde", szTen, sizeof szTen));
    EXPECT_FALSE(ProgramSearchName("abcdef", szTen, sizeof szTen));
    EXPECT_TRUE(ProgramSearchName("abcde.ghi", szTen, sizeof szTen));
    EXPECT_FALSE(ProgramSearchName("abcde.ghij", szTen, sizeof szTen));
}
