// One information file for several languages, read by the real launcher in
// the locale each suite runs in: the variant's title, buttons and
// descriptions, key by key fallback to the plain section, "ll-RR" before
// "ll", and what a click starts. The file holds each language's text in that
// language's code page: Japanese in 932, Polish in 1250, German in 1252.
#include <gtest/gtest.h>
#include "res/resource.h"
#include "tests/BitmapBytes.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

const char kInfo[] =
    "[Products]\r\nCount=2\r\nCaption=Example Setup\r\nProduct1=Demo\r\nProduct2=Docs\r\n"
    // "Setup" in Japanese (cp932)
    "[Products.ja]\r\nCaption=\x83Z\x83" "b\x83g\x83" "A\x83" "b\x83v\r\n"
    "[Products.pl]\r\nCaption=Instalacja\r\n"
    "[Products.de]\r\nCaption=Einrichtung\r\nBitmap=DE.BMP\r\n"
    "[Demo]\r\nButton=&Demo\r\nDescription=The demo.\r\nButton2=Demo\r\nSetup=PROBE.EXE en\r\n"
    // "Demo(&D)" and "The demo." in Japanese
    "[Demo.ja]\r\nButton=\x83" "f\x83\x82(&D)\r\nDescription=\x83" "f\x83\x82\x82\xC5\x82\xB7\x81\x42\r\n"
    "Setup=PROBE.EXE ja\r\n"
    // "Próbny pokaz" with ó and ł in cp1250
    "[Demo.pl]\r\nButton=&Pokaz\r\nDescription=Pr\xF3\x62ny pokaz\xB3\r\nSetup=PROBE.EXE pl\r\n"
    "[Demo.de]\r\nButton2=Vorf\xFChrung\r\nDescription=Die Vorf\xFChrung.\r\nSetup=PROBE.EXE de\r\n"
    "[Demo.de-DE]\r\nButton2=Vorf\xFChrung f\xFCr Deutschland\r\n"
    "[Docs]\r\nButton=&Docs\r\nDescription=Read me.\r\nButton2=Docs\r\nSetup=PROBE.EXE docs\r\n";

struct Expected
{
    const char* pszTitle;
    const char* pszButton1;               // the chooser's, or Button2 over the picture
    const char* pszDescription1;          // the chooser's; null for the bitmap face
    const char* pszArgument;              // what a click on product 1 passes
};

// A bitmap of 8 x 8 pixels in 256 colours, for the German variant's face.
std::string SmallBitmap()
{
    return FileHeader(14 + 40 + 1024).Add(InfoHeader(8, 8, 8)).Add(Quads(256)).Pattern(64, 3).Str();
}

void ExpectLanguage(const Expected& e)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(kInfo));
    ASSERT_TRUE(cd.WriteFile("DE.BMP", SmallBitmap()));
    ASSERT_TRUE(cd.AddProbe());
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hwnd = launcher.WaitForWindow();
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(e.pszTitle, TextOf(hwnd));
    HWND hButton1 = GetDlgItem(hwnd, IDC_PRODUCT1);
    EXPECT_EQ(e.pszButton1, TextOf(hButton1));
    if (e.pszDescription1) {
        EXPECT_EQ("#32770", Inspect(hwnd).className);
        EXPECT_EQ(e.pszDescription1, TextOf(GetDlgItem(hwnd, IDC_PRODUCT1 + 1)));
        EXPECT_EQ("&Docs", TextOf(GetDlgItem(hwnd, IDC_PRODUCT2)));   // no variant has it
    } else {
        EXPECT_NE("#32770", Inspect(hwnd).className) << "the bitmap face";
        EXPECT_EQ("Docs", TextOf(GetDlgItem(hwnd, IDC_PRODUCT2)));
    }
    ASSERT_TRUE(ClickCenter(hButton1));
    ExpectCleanExit(launcher);
    std::vector<ProbeRecord> r;
    WaitUntil([&] { return !(r = cd.ProbeRecords()).empty(); }, 10000);
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(std::string("PROBE.EXE ") + e.pszArgument + " ", r[0].cmdline);
}

}  // namespace

TEST(LanguagesCp932, JapaneseVariants)
{
    ASSERT_EQ(932u, GetACP());
    ExpectLanguage({ "\x83Z\x83" "b\x83g\x83" "A\x83" "b\x83v", "\x83" "f\x83\x82(&D)",
                     "\x83" "f\x83\x82\x82\xC5\x82\xB7\x81\x42", "ja" });
}

TEST(LanguagesCp1250, PolishVariants)
{
    ASSERT_EQ(1250u, GetACP());
    ExpectLanguage({ "Instalacja", "&Pokaz", "Pr\xF3\x62ny pokaz\xB3", "pl" });
}

// German names its own bitmap: the bitmap face, with [Demo.de-DE]'s caption
// over [Demo.de]'s, and the title of [Products.de].
TEST(LanguagesLocaleDeDE, GermanVariantsRegionFirst)
{
    ASSERT_EQ(1252u, GetACP());
    ExpectLanguage({ "Einrichtung", "Vorf\xFChrung f\xFCr Deutschland", nullptr, "de" });
}

// French has no variant: the plain sections, as without any.
TEST(LanguagesLocaleFrFR, PlainSectionsWithoutVariant)
{
    ASSERT_EQ(1252u, GetACP());
    ExpectLanguage({ "Example Setup", "&Demo", "The demo.", "en" });
}
