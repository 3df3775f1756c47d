// Random nasty information files read through the platform's own calls
// (GetPrivateProfileStringA, GetPrivateProfileIntA, lstrcmpiA) and through
// CProfileFile in the system's code page: every answer must be the same. A
// difference is shrunk to a minimal file and shown in hex. Files with a
// UTF-8 mark are read by the reader's Wine rule, the one known difference
// of Wine from Windows. The suite runs a fixed seed; a long run sets
// PORTICO_PROFILE_SEED and PORTICO_PROFILE_FILES (tests/wine/profile-differential.sh).
#include <windows.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "platform/ProfileFile.h"
#include "tests/TempFiles.h"
#include "tests/wine/NastyProfiles.h"

namespace {

const char* const kWords[] = { "YES", "NO", "yes", ".BAT", ".CMD" };

std::string Hex(const std::string& s)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// A new file name for each reading: the platform keeps the profiles it read.
std::string FreshPath()
{
    static unsigned s_n = 0;
    return TempPath("portico-diff-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(s_n++) + ".ini");
}

bool IsUtf16(const std::string& bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// One reading of a query: the text at each buffer size, the integers, and
// lstrcmpiA against each word.
struct Answers
{
    std::string texts[5];                 // what was written, and the byte after it
    size_t counts[5];
    uint32_t ints[2];
    bool same[sizeof kWords / sizeof kWords[0]];

    bool operator==(const Answers& o) const
    {
        for (size_t i = 0; i < 5; ++i)
            if (texts[i] != o.texts[i] || counts[i] != o.counts[i])
                return false;
        return ints[0] == o.ints[0] && ints[1] == o.ints[1] && memcmp(same, o.same, sizeof same) == 0;
    }
};

const DWORD kSizes[5] = { 255, 30, 5, 2, 1 };
const int kDefaults[2] = { 6, -1 };

Answers Ours(const CProfileFile& file, const char* s, const char* k)
{
    Answers a;
    char sz[256];
    for (size_t i = 0; i < 5; ++i) {
        // A double-byte cut leaves a place of the 0x7F bytes unwritten.
        memset(sz, 0x7F, sizeof sz);
        a.counts[i] = file.ReadString(s, k, sz, kSizes[i]);
        a.texts[i].assign(sz, a.counts[i] + 1);
    }
    memset(sz, 0x7F, sizeof sz);
    file.ReadString(s, k, sz, 255);
    for (size_t i = 0; i < 2; ++i)
        a.ints[i] = file.ReadInt(s, k, kDefaults[i]);
    for (size_t i = 0; i < sizeof kWords / sizeof kWords[0]; ++i)
        a.same[i] = file.SameText(sz, kWords[i]);
    return a;
}

Answers Theirs(const std::string& strPath, const char* s, const char* k)
{
    Answers a;
    char sz[256];
    for (size_t i = 0; i < 5; ++i) {
        memset(sz, 0x7F, sizeof sz);
        a.counts[i] = GetPrivateProfileStringA(s, k, "", sz, kSizes[i], strPath.c_str());
        a.texts[i].assign(sz, a.counts[i] + 1);
    }
    memset(sz, 0x7F, sizeof sz);
    GetPrivateProfileStringA(s, k, "", sz, 255, strPath.c_str());
    for (size_t i = 0; i < 2; ++i)
        a.ints[i] = GetPrivateProfileIntA(s, k, kDefaults[i], strPath.c_str());
    for (size_t i = 0; i < sizeof kWords / sizeof kWords[0]; ++i)
        a.same[i] = lstrcmpiA(sz, kWords[i]) == 0;
    return a;
}

std::string Describe(const Answers& a)
{
    std::string out;
    for (size_t i = 0; i < 5; ++i)
        out += std::to_string(kSizes[i]) + ": " + Hex(a.texts[i]) + " (" + std::to_string(a.counts[i]) + "); ";
    out += "int " + std::to_string(a.ints[0]) + ", " + std::to_string(a.ints[1]) + "; same as";
    for (size_t i = 0; i < sizeof kWords / sizeof kWords[0]; ++i)
        out += a.same[i] ? std::string(" ") + kWords[i] : "";
    return out;
}

// The first query whose answers differ, or "" when all agree. A UTF-16 file
// of odd length ends in a character whose high byte Wine takes from beyond
// the file, so a query whose answer depends on that last character is not
// compared: ours differ with it read as ours reads it (high byte 0), as an
// ordinary character (a high byte that is not 0), or left out.
std::string FirstDifference(const std::string& bytes, const NastyProfile& f)
{
    std::string strPath = FreshPath();
    if (!WriteFileBytes(strPath, bytes))
        return "cannot write " + strPath;
    CProfileFile ours;
    ours.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Utf8MarkRule::AsWine, GetACP());
    const bool bOddEnd = IsUtf16(bytes) && bytes.size() % 2;
    CProfileFile withoutLast, withOther;
    if (bOddEnd) {
        const std::string other = bytes + "\x41";
        withoutLast.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 1, Utf8MarkRule::AsWine, GetACP());
        withOther.Parse(reinterpret_cast<const uint8_t*>(other.data()), other.size(), Utf8MarkRule::AsWine, GetACP());
    }
    std::string strDiff;
    for (const std::string& strSection : f.sections) {
        for (const std::string& strKey : f.keys) {
            const char* s = strSection.c_str();
            const char* k = strKey.c_str();
            Answers mine = Ours(ours, s, k);
            if (bOddEnd && (!(mine == Ours(withoutLast, s, k)) || !(mine == Ours(withOther, s, k))))
                continue;
            Answers theirs = Theirs(strPath, s, k);
            if (!(mine == theirs)) {
                strDiff = "[" + Hex(strSection) + "] " + Hex(strKey) + ":\n    platform " + Describe(theirs) +
                          "\n    ours     " + Describe(mine);
                break;
            }
        }
        if (!strDiff.empty())
            break;
    }
    DeleteFileA(strPath.c_str());
    return strDiff;
}

// Takes pieces away, largest first, while some answer still differs; a
// UTF-16 file loses whole characters after its mark.
std::string Shrink(std::string bytes, const NastyProfile& f)
{
    const size_t nUnit = IsUtf16(bytes) ? 2 : 1;
    const size_t nKeep = IsUtf16(bytes) ? 2 : 0;
    for (size_t nPiece = bytes.size() / 2 / nUnit * nUnit; nPiece >= nUnit; nPiece = nPiece / 2 / nUnit * nUnit) {
        for (size_t at = nKeep; at + nPiece <= bytes.size();) {
            std::string smaller = bytes.substr(0, at) + bytes.substr(at + nPiece);
            if (!FirstDifference(smaller, f).empty())
                bytes = smaller;
            else
                at += nPiece;
        }
        if (nPiece == nUnit)
            break;
    }
    return bytes;
}

size_t EnvNumber(const char* pszName, size_t nDefault)
{
    const char* psz = getenv(pszName);
    return psz && *psz ? static_cast<size_t>(strtoull(psz, nullptr, 10)) : nDefault;
}

void RunDifferential(uint32_t nSuiteSeed)
{
    const CCodePage* pPage = CCodePage::Find(GetACP());
    ASSERT_NE(nullptr, pPage) << "code page " << GetACP();
    uint32_t nSeed = static_cast<uint32_t>(EnvNumber("PORTICO_PROFILE_SEED", nSuiteSeed));
    size_t nFiles = EnvNumber("PORTICO_PROFILE_FILES", 150);
    CNastyProfiles files(nSeed, *pPage);
    size_t nDifferent = 0;
    for (size_t i = 0; i < nFiles && nDifferent < 3; ++i) {
        NastyProfile f = files.Next();
        std::string strDiff = FirstDifference(f.bytes, f);
        if (strDiff.empty())
            continue;
        ++nDifferent;
        std::string small = Shrink(f.bytes, f);
        ADD_FAILURE() << "code page " << GetACP() << ", seed " << nSeed << ", file " << i << ": "
                      << FirstDifference(small, f) << "\n  minimal file: " << Hex(small);
    }
}

}  // namespace

TEST(ProfileDifferential, RandomFilesIn1252)
{
    RunDifferential(1252);
}

TEST(ProfileDifferentialCp1250, RandomFilesIn1250)
{
    RunDifferential(1250);
}

TEST(ProfileDifferentialCp932, RandomFilesIn932)
{
    RunDifferential(932);
}
