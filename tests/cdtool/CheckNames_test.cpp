// check on a Linux folder whose names are bytes that are no UTF-8: a
// launcher's information file is matched to it byte for byte.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cdtool/check/CdCheck.h"
#include "cdtool/check/CheckPlan.h"
#include "tests/TempFiles.h"

namespace {

// A stand-in launcher: check knows one by its message 1000 in UTF-16.
std::string LauncherBytes()
{
    std::string str = "MZ" + std::string(62, '\0');
    for (char c : std::string("Unable to find CD information file (xxx.CD)."))
        str += std::string(1, c) + '\0';
    return str;
}

}  // namespace

TEST(CheckNames, NamesThatAreNoUtf8MatchByteForByte)
{
    struct Case
    {
        const char* pszExe;
        const char* pszInfo;
        bool bRead;                       // the launcher reads that information file
    };
    const Case kCases[] = {
        { "SET\xFFUP.EXE", "SET\xFFUP.CD", true },
        { "SET\xFFUP.EXE", "set\xFFup.cd", true },    // ASCII letters in any case, as everywhere
        { "A\xFE.EXE", "A\xFF.CD", false },           // other bytes: another name
    };
    for (const Case& c : kCases) {
        ScratchDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.Path(c.pszExe), LauncherBytes()));
        ASSERT_TRUE(WriteFileBytes(dir.Path(c.pszInfo), "[Products]\r\nCount=four\r\n"));
        CFindings findings;
        std::vector<LauncherPlan> plans;
        std::string strMisuse;
        ASSERT_EQ(CheckResult::Checked, CheckCd(dir.Dir(), CheckOptions(), &findings, &plans, &strMisuse));
        std::string strText = FindingsText(findings);
        ASSERT_FALSE(plans.empty()) << strText;
        EXPECT_EQ(c.bRead ? dir.Path(c.pszInfo) : std::string(), plans[0].strInfoFile) << c.pszInfo;
        // Read, its Count is a finding at its line; unread, the launcher's message is.
        EXPECT_EQ(c.bRead, strText.find(std::string(c.pszInfo) + ":2:") != std::string::npos) << strText;
        EXPECT_EQ(!c.bRead, strText.find("no information file") != std::string::npos) << strText;
    }
}
