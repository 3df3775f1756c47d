// The checker's plan against the real launcher, on information files where
// the two once disagreed: for each, portico-cd check --plan reads the CD in
// the system's code page, the launcher is started on the same folder, and
// the chooser's title, its buttons and what a click on product 1 does must
// be what the plan says.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "res/resource.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

struct AgreementCase
{
    const char* name;
    std::string info;
    const char* language = nullptr;       // the plan of this language's variants; null: the plain one
};

std::string Utf16(const std::u16string& text)
{
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

const char kTwo[] = "[B]\r\nButton=&Two\r\nSetup=PROBE.EXE two\r\n";

// The checker's plan for the true-colour display, as the launcher would act.
struct Plan
{
    std::string title;
    std::string buttons[2];
    std::string click;           // "starts minimised", "starts normal" or "shows message 100N ..."
    std::string command;         // what it starts, without the launcher's arguments
};

// Undoes the plan's quoting of a text: its characters are UTF-8, read back
// into the system's code page; \" \\r \\n \\t and \\xNN are bytes.
std::string Unquoted(const std::string& s)
{
    std::string out, utf8;
    auto flush = [&] {
        if (utf8.empty())
            return;
        std::wstring wide(utf8.size(), L'\0');
        wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                                        static_cast<int>(wide.size())));
        std::string ansi(wide.size() * 2, '\0');
        ansi.resize(WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &ansi[0],
                                        static_cast<int>(ansi.size()), nullptr, nullptr));
        out += ansi;
        utf8.clear();
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            utf8 += s[i];
            continue;
        }
        flush();
        char c = s[++i];
        if (c == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    flush();
    return out;
}

// The text between strBefore and strAfter on the first line that has both.
std::string Between(const std::string& strText, const std::string& strBefore, const std::string& strAfter)
{
    size_t b = strText.find(strBefore);
    if (b == std::string::npos)
        return "(not in the plan)";
    b += strBefore.size();
    size_t e = strText.find(strAfter, b);
    return e == std::string::npos ? "(not in the plan)" : strText.substr(b, e - b);
}

Plan CheckerPlan(const CdFolder& cd, const char* pszLanguage)
{
    std::string strOut;
    int nExit = RunUnix({ PorticoCdUnix(), "check", "--plan", "--code-page", std::to_string(GetACP()),
                          ToUnixPath(cd.Dir()) }, &strOut);
    EXPECT_TRUE(nExit == 0 || nExit == 1) << strOut;
    if (pszLanguage) {
        size_t nAt = strOut.find(std::string(" in ") + pszLanguage + " (code page ");
        EXPECT_NE(std::string::npos, nAt) << "no plan for " << pszLanguage << ":\n" << strOut;
        strOut = nAt == std::string::npos ? "" : strOut.substr(nAt);
    }
    Plan plan;
    std::string strDisplay = Between(strOut, "on true colour:", "on 256 colours:");
    plan.title = Unquoted(Between(strDisplay, "titled \"", "\", template"));
    plan.buttons[0] = Unquoted(Between(strDisplay, "product 1: button \"", "\", \""));
    plan.buttons[1] = Unquoted(Between(strDisplay, "product 2: button \"", "\", \""));
    std::string strClick = Between(strOut, "\n  a click on product 1 ", "\n");
    plan.command = Unquoted(Between(strClick, "starts \"", " ARGUMENTS\""));
    if (strClick.compare(0, 7, "starts ") == 0)
        plan.click = strClick.find("\" minimised") != std::string::npos ? "starts minimised" : "starts normal";
    else
        plan.click = strClick;
    return plan;
}

class CheckAgreement : public ::testing::TestWithParam<AgreementCase> {};

void ExpectLauncherFollowsPlan(const AgreementCase& c)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(c.info));
    ASSERT_TRUE(cd.AddProbe());
    // An installer package (its file starts as every compound file does), for the case that names one.
    ASSERT_TRUE(cd.WriteFile("PROBE.MSI", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')));
    Plan plan = CheckerPlan(cd, c.language);

    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ(plan.title, TextOf(hDlg)) << "the title";
    EXPECT_EQ(plan.buttons[0], TextOf(GetDlgItem(hDlg, IDC_PRODUCT1))) << "button 1";
    EXPECT_EQ(plan.buttons[1], TextOf(GetDlgItem(hDlg, IDC_PRODUCT2))) << "button 2";
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDC_PRODUCT1)));
    if (plan.click.compare(0, 7, "starts ") == 0) {
        ExpectCleanExit(launcher);
        std::vector<ProbeRecord> r;
        WaitUntil([&] { return !(r = cd.ProbeRecords()).empty(); }, 10000);
        ASSERT_EQ(1u, r.size()) << "the plan: " << plan.click;
        EXPECT_EQ(plan.click == "starts minimised" ? SW_SHOWMINIMIZED : SW_SHOWNORMAL, r[0].show) << plan.click;
        EXPECT_EQ(plan.command + " ", r[0].cmdline);
    } else {
        HWND hBox = launcher.WaitForWindowTitled("Internal Error");
        ASSERT_NE(nullptr, hBox) << "the plan: " << plan.click;
        std::string strShown = "\"" + TextOf(GetDlgItem(hBox, IDC_MSG_TEXT)) + "\"";
        EXPECT_EQ(0u, plan.click.find("shows message 100")) << plan.click;
        EXPECT_EQ(strShown, plan.click.substr(std::min(plan.click.find('"'), plan.click.size())));
        EXPECT_TRUE(cd.ProbeRecords().empty());
        ASSERT_TRUE(ClickCenter(GetDlgItem(hBox, IDOK)));
        ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDCANCEL)));
        ExpectCleanExit(launcher);
    }
}

const AgreementCase kCases1252[] = {
    // lstrcmpiA gives the soft hyphen no weight: this is YES.
    { "SoftHyphenInMinimize", std::string("[Products]\r\nCount=2\r\nProduct1=A\r\nProduct2=B\r\n"
                                          "[A]\r\nButton=&One\r\nSetup=PROBE.EXE one\r\nMinimize=YE\xADS\r\n") + kTwo },
    // A UTF-16 file: the product's name reaches the launcher as "??", a
    // section that is not there.
    { "Utf16NameOutsideTheCodePage",
      Utf16(u"[Products]\r\nCount=2\r\nCaption=Caf\u00E9 \u20AC\r\nProduct1=\u65E5\u672C\r\nProduct2=B\r\n"
            u"[\u65E5\u672C]\r\nButton=&One\r\nSetup=PROBE.EXE one\r\n"
            u"[B]\r\nButton=&Two\r\nSetup=PROBE.EXE two\r\n") },
    // The same file with a name the code page holds: found in its converted form.
    { "Utf16NameInTheCodePage",
      Utf16(u"[Products]\r\nCount=2\r\nProduct1=Caf\u00E9\r\nProduct2=B\r\n"
            u"[CAF\u00E9]\r\nButton=&\u00C9t\u00E9\r\nSetup=PROBE.EXE one\r\n"
            u"[B]\r\nButton=&Two\r\nSetup=PROBE.EXE two\r\n") },
    // The process start runs no installer package, though the shell opens one.
    { "InstallerPackageIsNoProgram", std::string("[Products]\r\nCount=2\r\nProduct1=A\r\nProduct2=B\r\n"
                                                 "[A]\r\nButton=&One\r\nSetup=PROBE.MSI /qb\r\n") + kTwo },
};

const AgreementCase kCases932[] = {
    // A lead byte at the end of a line takes the line feed: the next line
    // becomes part of the title.
    { "LeadByteTakesTheLineEnd", std::string("[Products]\nCaption=Setup\x81\nCount=2\nProduct1=A\nProduct2=B\n"
                                             "[A]\nButton=&One\nSetup=PROBE.EXE one\n") + kTwo },
    // A trail byte is no letter: [\x83a] is not the section \x83A names.
    { "TrailBytesAreNoLetters", std::string("[Products]\r\nCount=2\r\nProduct1=\x83" "A\r\nProduct2=B\r\n"
                                            "[\x83" "a]\r\nButton=&One\r\nSetup=PROBE.EXE one\r\n") + kTwo },
    // Japanese texts: the plan shows them as characters, which read back as the window's bytes.
    { "DoubleByteTexts", std::string("[Products]\r\nCaption=\x83\x66\x83\x82\r\nCount=2\r\nProduct1=A\r\nProduct2=B\r\n"
                                     "[A]\r\nButton=&\x83\x43\x83\x93\r\nSetup=PROBE.EXE one\r\n") + kTwo },
    // A lead byte before the closing quote takes it: the quotes stay.
    { "LeadByteTakesTheClosingQuote", std::string("[Products]\r\nCaption=\"Setup\x81\"\r\nCount=2\r\nProduct1=A\r\n"
                                                  "Product2=B\r\n[A]\r\nButton=&One\r\nSetup=PROBE.EXE one\r\n") + kTwo },
};

// One file for several languages, each in its own code page: the launcher
// reads the variants of its language key by key, as the plan of that
// language says; a language without variants gets the plain plan.
const std::string kVariants = std::string("[Products]\r\nCount=2\r\nCaption=Plain\r\nProduct1=A\r\nProduct2=B\r\n"
                                          "[Products.ja]\r\nCaption=\x83Z\x83" "b\x83g\r\n"
                                          "[Products.pl]\r\nCaption=Instalacja \xB3\r\n"
                                          "[Products.de]\r\nCaption=Einrichtung\r\n"
                                          "[A]\r\nButton=&One\r\nSetup=PROBE.EXE one\r\n"
                                          "[A.ja]\r\nButton=\x83" "f\x83\x82(&D)\r\nMinimize=yes\r\n"
                                          "[A.pl]\r\nSetup=PROBE.EXE none\r\n"
                                          "[A.de]\r\nButton=&Eins\r\nMinimize=yes\r\n"
                                          "[A.de-DE]\r\nButton=&Erstens\r\n"
                                          "[B.de-AT]\r\nButton=&Zwei\r\n") + kTwo;

const AgreementCase kCasesJapanese[] = { { "JapaneseVariants", kVariants, "ja" } };
const AgreementCase kCasesPolish[] = { { "PolishVariants", kVariants, "pl" } };
const AgreementCase kCasesGerman[] = { { "GermanVariantsRegionFirst", kVariants, "de-DE" } };
const AgreementCase kCasesFrench[] = { { "NoFrenchVariants", kVariants } };

std::string CaseName(const ::testing::TestParamInfo<AgreementCase>& i)
{
    return i.param.name;
}

}  // namespace

TEST_P(CheckAgreement, LauncherDoesWhatThePlanSays)
{
    ExpectLauncherFollowsPlan(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckAgreement, ::testing::ValuesIn(kCases1252), CaseName);

class CheckAgreementCp932 : public CheckAgreement {};

TEST_P(CheckAgreementCp932, LauncherDoesWhatThePlanSays)
{
    ExpectLauncherFollowsPlan(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckAgreementCp932, ::testing::ValuesIn(kCases932), CaseName);
INSTANTIATE_TEST_SUITE_P(Languages, CheckAgreementCp932, ::testing::ValuesIn(kCasesJapanese), CaseName);

class CheckAgreementCp1250 : public CheckAgreement {};

TEST_P(CheckAgreementCp1250, LauncherDoesWhatThePlanSays)
{
    ExpectLauncherFollowsPlan(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, CheckAgreementCp1250, ::testing::ValuesIn(kCasesPolish), CaseName);

class CheckAgreementLocaleDeDE : public CheckAgreement {};

TEST_P(CheckAgreementLocaleDeDE, LauncherDoesWhatThePlanSays)
{
    ExpectLauncherFollowsPlan(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, CheckAgreementLocaleDeDE, ::testing::ValuesIn(kCasesGerman), CaseName);

class CheckAgreementLocaleFrFR : public CheckAgreement {};

TEST_P(CheckAgreementLocaleFrFR, LauncherDoesWhatThePlanSays)
{
    ExpectLauncherFollowsPlan(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, CheckAgreementLocaleFrFR, ::testing::ValuesIn(kCasesFrench), CaseName);
