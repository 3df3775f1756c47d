// The checker's rules: templates filled from a finding's values, a fix
// dropped when a value it needs is missing, and the cap on a file's findings.
#include <gtest/gtest.h>
#include "cdtool/check/CheckRules.h"
#include "cdtool/shell/Findings.h"

TEST(RuleTemplates, SlotsTakeTheirValuesAndNothingElse)
{
    struct Case { const char* pszTemplate; const char* pszOut; bool bEmpty; } cases[] = {
        { "Count={count} reads as {n}", "Count=2x reads as 2", false },
        { "{n}{n}", "22", false },
        { "a {gap} here", "a  here", true },
        { "an {unknown} slot and a { stray", "an {unknown} slot and a { stray", false },
        { "open {", "open {", false },
    };
    for (const Case& c : cases) {
        bool bEmpty = !c.bEmpty;
        // A value holding a slot's name is not filled again.
        EXPECT_EQ(c.pszOut, FillTemplate(c.pszTemplate, { { "count", "2x" }, { "n", "2" }, { "gap", "" } }, &bEmpty))
            << c.pszTemplate;
        EXPECT_EQ(c.bEmpty, bEmpty) << c.pszTemplate;
    }
    EXPECT_EQ("{n}", FillTemplate("{v}", { { "v", "{n}" }, { "n", "2" } }));
    // A name from the file that holds a line break or other control bytes
    // cannot start a line of its own; other bytes stay as they are.
    EXPECT_EQ("the value of \xA7\\x0ACaption\\x0D\\x7F holds", FillTemplate("the value of {key} holds",
                                                                        { { "key", "\xA7\nCaption\r\x7F" } }));
}

TEST(RuleTemplates, FindingsCarryTheRuleAndLoseAFixWithoutItsValue)
{
    const Rule rule = { RuleId::CountZero, "{count}: no products", "write Count={defined}" };
    CFindings findings;
    AddFinding(findings, "CD/SETUP.CD", 3, 7, rule, { { "count", "Count=0" }, { "defined", "3" } });
    AddFinding(findings, "CD/SETUP.CD", 4, 7, rule, { { "count", "Count=0" }, { "defined", "" } });
    std::vector<Finding> sorted = findings.Sorted();
    ASSERT_EQ(2u, sorted.size());
    EXPECT_EQ("CD/SETUP.CD:3:7: error: Count=0: no products; write Count=3", FormatFinding(sorted[0]));
    EXPECT_EQ("CD/SETUP.CD:4:7: error: Count=0: no products", FormatFinding(sorted[1]));
    EXPECT_STREQ("count.zero", sorted[1].pszRule);
    EXPECT_EQ(2u, findings.Errors());
}

// Past the cap a file's findings are counted, not kept, and rules are told
// so; the other files keep theirs. Interleaved files, as a CD's checks add them.
TEST(FindingsCap, CountsWhatItNoLongerKeepsPerFile)
{
    const Rule error = { RuleId::CountZero, "error {n}", nullptr };
    const Rule warning = { RuleId::CountMissing, "warning {n}", nullptr };
    const size_t kOver = 5;
    CFindings findings;
    for (size_t i = 0; i < CFindings::kMaxPerFile + kOver; ++i) {
        EXPECT_EQ(i < CFindings::kMaxPerFile, findings.Keeps("A/SETUP.CD")) << i;
        AddFinding(findings, "A/SETUP.CD", static_cast<uint32_t>(i + 1), 1, i % 2 ? warning : error,
                   { { "n", std::to_string(i) } });
        if (i % 40 == 0)
            AddFinding(findings, "B/autorun.inf", static_cast<uint32_t>(i + 1), 0, warning, { { "n", std::to_string(i) } });
    }
    EXPECT_FALSE(findings.Keeps("A/SETUP.CD"));
    EXPECT_TRUE(findings.Keeps("B/autorun.inf"));
    EXPECT_TRUE(findings.Keeps("C/SETUP.CD"));
    EXPECT_EQ((CFindings::kMaxPerFile + kOver + 1) / 2, findings.Errors());
    EXPECT_EQ((CFindings::kMaxPerFile + kOver) / 2 + 3, findings.Warnings());

    std::vector<Finding> sorted = findings.Sorted();
    ASSERT_EQ(CFindings::kMaxPerFile + 3, sorted.size());
    EXPECT_EQ("A/SETUP.CD:100:1: warning: warning 99", FormatFinding(sorted[CFindings::kMaxPerFile - 1]));
    EXPECT_EQ("B/autorun.inf:1: warning: warning 0", FormatFinding(sorted[CFindings::kMaxPerFile]));
    std::vector<std::pair<std::string, size_t>> omitted = { { "A/SETUP.CD", kOver } };
    EXPECT_EQ(omitted, findings.Omitted());
    std::string strText = FindingsText(findings);
    EXPECT_EQ("A/SETUP.CD: note: 5 more findings in this file are not shown\n",
              strText.substr(strText.rfind('\n', strText.size() - 2) + 1));
}
