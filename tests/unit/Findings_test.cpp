// The checker's rules: templates filled from a finding's values, and a fix
// dropped when a value it needs is missing.
#include <gtest/gtest.h>
#include "cdtool/Findings.h"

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
}

TEST(RuleTemplates, FindingsCarryTheRuleAndLoseAFixWithoutItsValue)
{
    const Rule rule = { "count.zero", Severity::Error, "{count}: no products", "write Count={defined}" };
    CFindings findings;
    findings.Add("CD/SETUP.CD", 3, 7, rule, { { "count", "Count=0" }, { "defined", "3" } });
    findings.Add("CD/SETUP.CD", 4, 7, rule, { { "count", "Count=0" }, { "defined", "" } });
    std::vector<Finding> sorted = findings.Sorted();
    ASSERT_EQ(2u, sorted.size());
    EXPECT_EQ("CD/SETUP.CD:3:7: error: Count=0: no products; write Count=3", FormatFinding(sorted[0]));
    EXPECT_EQ("CD/SETUP.CD:4:7: error: Count=0: no products", FormatFinding(sorted[1]));
    EXPECT_STREQ("count.zero", sorted[1].pszRule);
    EXPECT_EQ(2u, findings.Errors());
}
