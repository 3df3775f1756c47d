// Language variants of the information file's sections: which variant each
// key comes from, and which language the launcher takes from the system.
#include <gtest/gtest.h>
#include <string>
#include "model/FacePlans.h"
#include "model/Language.h"
#include "model/LaunchFlow.h"
#include "model/Settings.h"
#include "tests/unit/ProfileSettings.h"

namespace {

const char kFile[] =
    "[Products]\n"
    "Count=2\n"
    "Caption=Setup\n"
    "Product1=Demo\n"
    "Product2=Docs\n"
    "[Products.de]\n"
    "Caption=Installation\n"
    "Count=3\n"
    "[Products.ja]\n"
    "Count=\n"
    "[Demo]\n"
    "Button=&Demo\n"
    "Description=The demo.\n"
    "Setup=DEMO.EXE\n"
    "[Demo.de]\n"
    "Button=&Vorführung\n"
    "Description=Die Vorführung.\n"
    "[Demo.de-AT]\n"
    "Button=&Probe\n"
    "Description=\n"
    "[Demo.pt-BR]\n"
    "Setup=PT\\DEMO.EXE\n";

struct VariantCase
{
    const char* pszLanguage;
    const char* pszSection;
    const char* pszKey;
    const char* pszExpected;              // "" for absent
};

const VariantCase kVariantCases[] = {
    { nullptr, "Demo", "Button", "&Demo" },
    { "", "Demo", "Button", "&Demo" },
    { "de-DE", "Demo", "Button", "&Vorführung" },         // [Demo.de]
    { "de-AT", "Demo", "Button", "&Probe" },              // ll-RR before ll
    { "de-AT", "Demo", "Description", "Die Vorführung." }, // empty there: the next one
    { "de-AT", "Demo", "Setup", "DEMO.EXE" },             // key by key down to [Demo]
    { "DE-at", "Demo", "Button", "&Probe" },              // names match without regard to case
    { "pt-BR", "Demo", "Setup", "PT\\DEMO.EXE" },
    { "pt-PT", "Demo", "Setup", "DEMO.EXE" },             // no [Demo.pt]
    { "fr-FR", "Products", "Caption", "Setup" },
    { "de", "Products", "Caption", "Installation" },      // a tag without region
    { "de-AT", "Missing", "Button", "" },
};

}  // namespace

TEST(ReadText, MostSpecificVariantFirstKeyByKey)
{
    CProfileSettings settings(kFile);
    for (const VariantCase& c : kVariantCases) {
        char sz[256] = "junk";
        bool bPresent = ReadText(settings.Source(c.pszLanguage), c.pszSection, c.pszKey, sz);
        EXPECT_EQ(c.pszExpected, std::string(sz))
            << (c.pszLanguage ? c.pszLanguage : "(none)") << " " << c.pszSection << "." << c.pszKey;
        EXPECT_EQ(*c.pszExpected != '\0', bPresent) << c.pszKey;
    }
}

TEST(ReadNumber, VariantCountsWhereItsTextIsPresent)
{
    CProfileSettings settings(kFile);
    EXPECT_EQ(2, ReadProductCount(settings.Source()));
    EXPECT_EQ(3, ReadProductCount(settings.Source("de-CH")));
    EXPECT_EQ(2, ReadProductCount(settings.Source("ja-JP")));   // empty Count= in [Products.ja]
    EXPECT_EQ(7, ReadNumber(settings.Source("de-DE"), "Demo", "Count", 7));
}

TEST(ReadText, VariantOfTheLongestSectionName)
{
    std::string strName(254, 'S');
    std::string strFile = "[" + strName + ".pl-PL]\nButton=P\n[" + strName + "]\nButton=E\nSetup=X\n";
    CProfileSettings settings(strFile);
    char sz[256];
    ASSERT_TRUE(ReadText(settings.Source("pl-PL"), strName.c_str(), "Button", sz));
    EXPECT_EQ("P", std::string(sz));
    ASSERT_TRUE(ReadText(settings.Source("pl-PL"), strName.c_str(), "Setup", sz));
    EXPECT_EQ("X", std::string(sz));
}

// What a click starts and what the chooser shows follow the variants too.
TEST(ReadText, PlansOfALanguage)
{
    CProfileSettings settings(kFile);
    ChooserPlan plan;
    PlanChooser(settings.Source("de-AT"), 2, &plan);
    EXPECT_EQ("Installation", std::string(plan.szTitle));
    EXPECT_EQ("&Probe", std::string(plan.rows[0].szButton));
    EXPECT_EQ("Die Vorführung.", std::string(plan.rows[0].szDescription));
    LaunchPlan launch;
    PlanProductLaunch(1, "D:\\SETUP.CD", StepSingleByte, settings.Source("pt-BR"), &launch);
    EXPECT_EQ(LaunchAction::StartSetup, launch.action);
    EXPECT_EQ("PT\\DEMO.EXE", std::string(launch.szValue));
}

TEST(ChooseLanguage, FirstLocaleOfTheAnsiCodePage)
{
    const LocaleFacts kJa = { "ja", "JP", "932" };
    const LocaleFacts kDe = { "de", "DE", "1252" };
    const LocaleFacts kPl = { "pl", "PL", "1250" };
    const LocaleFacts kNone = { "", "", "" };             // Windows 95: no ISO names
    const LocaleFacts kBadPage = { "de", "AT", "12x52" };
    const LocaleFacts kNoRegion = { "sr", "", "1251" };
    struct
    {
        LocaleFacts locales[3];
        unsigned nAcp;
        const char* pszTag;
    } const cases[] = {
        { { kJa, kJa, kDe }, 932, "ja-JP" },
        { { kJa, kDe, kJa }, 1252, "de-DE" },              // a Japanese UI on a Western system
        { { kDe, kPl, kPl }, 1250, "pl-PL" },
        { { kNone, kNone, kNone }, 1252, "" },
        { { kJa, kJa, kJa }, 1250, "" },                  // none the system can show
        { { kBadPage, kNone, kDe }, 1252, "de-DE" },
        { { kNoRegion, kDe, kDe }, 1251, "sr" },
    };
    for (const auto& c : cases) {
        char szTag[kMaxLanguageTag + 1] = "junk";
        ChooseLanguage(c.locales, 3, c.nAcp, szTag);
        EXPECT_EQ(c.pszTag, std::string(szTag)) << c.nAcp;
    }
}

TEST(MayHoldVariants, OnlyADottedNameOrACutListKeepsTheVariantReads)
{
    struct
    {
        const char* pNames;                               // as the profile read gives them
        size_t cbNames;
        size_t cbBuffer;
        bool bMay;
    } const cases[] = {
        { "Products\0Demo\0Notes\0", 20, 2048, false },
        { "Products\0Demo.de\0", 17, 2048, true },
        { "Products\0", 9, 2048, false },
        { "", 0, 2048, false },                           // a file of no section
        { "Products\0Demo\0No", 16, 18, true },            // the names did not fit
        { "Products\0Demo\0", 14, 2048, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bMay, MayHoldVariants(c.pNames, c.cbNames, c.cbBuffer)) << c.cbNames;
}
