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
#include "app/ProfileFile.h"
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

// The first answer that differs, or "" when all agree.
std::string FirstDifference(const std::string& bytes, const NastyProfile& f)
{
    std::string strPath = FreshPath();
    if (!WriteFileBytes(strPath, bytes))
        return "cannot write " + strPath;
    CProfileFile ours;
    ours.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Utf8MarkRule::AsWine, GetACP());
    std::string strDiff;
    for (const std::string& strSection : f.sections) {
        for (const std::string& strKey : f.keys) {
            const char* s = strSection.c_str();
            const char* k = strKey.c_str();
            std::string where = "[" + Hex(strSection) + "] " + Hex(strKey) + ": ";
            for (DWORD cb : { 255u, 30u, 5u, 2u, 1u }) {
                char szTheirs[256], szOurs[256];
                memset(szTheirs, 0x7F, sizeof szTheirs);
                memset(szOurs, 0x7F, sizeof szOurs);
                DWORD nTheirs = GetPrivateProfileStringA(s, k, "", szTheirs, cb, strPath.c_str());
                size_t nOurs = ours.ReadString(s, k, szOurs, cb);
                if (nTheirs != nOurs || memcmp(szTheirs, szOurs, nOurs + 1) != 0) {
                    strDiff = where + "string of " + std::to_string(cb) + ": " + Hex(std::string(szTheirs, nTheirs)) +
                              " (" + std::to_string(nTheirs) + ") | " + Hex(std::string(szOurs, nOurs)) + " (" +
                              std::to_string(nOurs) + ")";
                    break;
                }
                if (cb != 255)
                    continue;
                for (const char* pszWord : kWords) {
                    bool bTheirs = lstrcmpiA(szTheirs, pszWord) == 0;
                    if (bTheirs != ours.SameText(szOurs, pszWord)) {
                        strDiff = where + "lstrcmpiA(" + Hex(szTheirs) + ", " + pszWord + ") " +
                                  (bTheirs ? "equal" : "unequal");
                        break;
                    }
                }
            }
            for (int nDefault : { 6, -1 }) {
                UINT nTheirs = GetPrivateProfileIntA(s, k, nDefault, strPath.c_str());
                uint32_t nOurs = ours.ReadInt(s, k, nDefault);
                if (strDiff.empty() && nTheirs != nOurs)
                    strDiff = where + "integer: " + std::to_string(nTheirs) + " | " + std::to_string(nOurs);
            }
            if (!strDiff.empty())
                break;
        }
        if (!strDiff.empty())
            break;
    }
    DeleteFileA(strPath.c_str());
    return strDiff;
}

// Takes bytes away, largest pieces first, while some answer still differs.
std::string Shrink(std::string bytes, const NastyProfile& f)
{
    for (size_t nPiece = bytes.size() / 2; nPiece >= 1; nPiece /= 2) {
        for (size_t at = 0; at + nPiece <= bytes.size();) {
            std::string smaller = bytes.substr(0, at) + bytes.substr(at + nPiece);
            if (!FirstDifference(smaller, f).empty())
                bytes = smaller;
            else
                at += nPiece;
        }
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
