// The one list of check's rules: whole, each rule once, each explained, and
// each fired by some fixture CD.
#include <gtest/gtest.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string.h>
#include <string>
#include "cdtool/check/CheckRules.h"

TEST(CheckRules, EachRuleIsListedOnceInItsPlaceWithItsTexts)
{
    std::set<std::string> ids;
    for (size_t i = 0; i < kRuleCount; ++i) {
        const RuleInfo& info = RuleInfoOf(static_cast<RuleId>(i));
        // A table out of RuleId's order would give findings another rule's id.
        ASSERT_EQ(i, static_cast<size_t>(info.id)) << "the rule after " << (i ? RuleInfoOf(static_cast<RuleId>(i - 1)).pszId : "none");
        EXPECT_TRUE(ids.insert(info.pszId).second) << info.pszId << " is listed twice";
        std::string strId = info.pszId;
        size_t nDot = strId.find('.');
        EXPECT_TRUE(nDot != std::string::npos && nDot > 0 && nDot + 1 < strId.size()
                    && strId.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") == std::string::npos)
            << strId << ": an id is FAMILY.name in lower case";
        for (const char* pszText : { info.pszShort, info.pszFull, info.pszHelp })
            EXPECT_TRUE(pszText && *pszText) << strId << " lacks a text";
        // The short description is a title; the others are sentences.
        EXPECT_NE('.', info.pszShort[strlen(info.pszShort) - 1]) << strId;
        EXPECT_EQ('.', info.pszFull[strlen(info.pszFull) - 1]) << strId;
        EXPECT_EQ('.', info.pszHelp[strlen(info.pszHelp) - 1]) << strId;
    }
    EXPECT_EQ(kRuleCount, ids.size());
}

// The fixture CDs' rules.txt name the rules of their findings, and the
// fixture tests hold check to them: so a rule named there fires.
TEST(CheckRules, EachRuleFiresInSomeFixture)
{
    std::set<std::string> fired;
    for (const char* pszFolder : { "cd", "cd-fs" }) {
        std::string strPath = std::string(PORTICO_SOURCE_DIR) + "/tests/fixtures/" + pszFolder + "/rules.txt";
        std::ifstream in(strPath);
        ASSERT_TRUE(in) << strPath;
        std::string strLine;
        while (std::getline(in, strLine)) {
            if (strLine.empty() || strLine[0] == '#')
                continue;
            std::istringstream words(strLine.substr(strLine.find(':') + 1));
            std::string strRule;
            while (words >> strRule)
                fired.insert(strRule);
        }
    }
    std::string strUnfired;
    std::set<std::string> listed;
    for (size_t i = 0; i < kRuleCount; ++i) {
        const char* pszId = RuleInfoOf(static_cast<RuleId>(i)).pszId;
        listed.insert(pszId);
        if (!fired.count(pszId))
            strUnfired += std::string(" ") + pszId;
    }
    EXPECT_EQ("", strUnfired) << "no fixture CD fires these rules";
    for (const std::string& strRule : fired)
        EXPECT_TRUE(listed.count(strRule)) << strRule << " fires, but is not in the list";
}
