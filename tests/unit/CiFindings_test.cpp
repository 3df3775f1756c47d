// Findings for CI: workflow-command escapes, and paths from the working folder.
#include <gtest/gtest.h>
#include "cdtool/check/CiFindings.h"

TEST(GithubCommands, EscapesMessageAndPropertiesByTheirRules)
{
    EXPECT_EQ("100%25 of a:b, c%0D%0Anext", EscapeCommandData("100% of a:b, c\r\nnext"));
    EXPECT_EQ("100%25 of a%3Ab%2C c%0D%0Anext", EscapeCommandProperty("100% of a:b, c\r\nnext"));
    // An escape's own percent sign is escaped once, not again.
    EXPECT_EQ("%2525", EscapeCommandData("%25"));
}

TEST(GithubCommands, PathsComeFromTheWorkingFolder)
{
    struct Case { const char* pszFile; const char* pszFolder; const char* pszOut; } cases[] = {
        { "cd/SETUP.CD", "/repo", "cd/SETUP.CD" },
        { "./cd//DISK1/../SETUP.CD", "/repo", "cd/SETUP.CD" },
        { "/repo/cd/SETUP.CD", "/repo", "cd/SETUP.CD" },
        { "/repo/cd/SETUP.CD", "/repo/", "cd/SETUP.CD" },
        { "/other/SETUP.CD", "/repo/sub", "../../other/SETUP.CD" },
        { "../cd/SETUP.CD", "/repo/sub", "../cd/SETUP.CD" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pszOut, PathFromFolder(c.pszFile, c.pszFolder)) << c.pszFile << " from " << c.pszFolder;
}

TEST(GithubCommands, OneCommandPerFindingWithOnlyTheLocationItHas)
{
    CFindings findings;
    findings.Add("cd/SETUP.CD", 3, 7, Severity::Error, "count.zero", "Count=0: no products, none", "write Count=2", {});
    findings.Add("cd/SETUP.CD", 5, 0, Severity::Warning, "a line, no column");
    findings.Add("cd/autorun.inf", 0, 0, Severity::Note, "the file as a whole");
    EXPECT_EQ("::error file=cd/SETUP.CD,line=3,col=7,title=count.zero::Count=0: no products, none; write Count=2\n"
              "::warning file=cd/SETUP.CD,line=5::a line, no column\n"
              "::notice file=cd/autorun.inf::the file as a whole\n",
              FindingsGithub(findings, "/repo"));
}

TEST(SarifLog, PathsAreUriReferencesThatNoSchemeCanBeReadFrom)
{
    EXPECT_EQ("cd/names-wide-%CE%A9caf%C3%A9/SETUP.CD", PathUri("cd/names-wide-\xCE\xA9" "caf\xC3\xA9/SETUP.CD"));
    EXPECT_EQ("C%3A/a%20b%25/x%23y%3Fz-._~", PathUri("C:/a b%/x#y?z-._~"));
    EXPECT_EQ("%FF%01", PathUri("\xFF\x01"));       // bytes that are no UTF-8
}
