// From an author's PNG to a mastered disc: portico-cd picture makes the
// bitmap, master checks the folder, writes its autorun.inf and the ISO; the
// ISO read back holds the CD's files and that autorun.inf, and the launcher
// extracted from it shows the picture in its bitmap face, pixel for pixel.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

const char kCaption[] = "Mastered Test CD";

TEST(MasteredCd, FromAPngToAnIsoWhoseLauncherShowsThePicture)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(TwoProductInfo(kCaption)));
    ASSERT_TRUE(cd.AddProbe());
    std::string strWork = TestWorkDirUnix();
    ASSERT_NE("", strWork);
    std::string strPng = strWork + "/photo.png", strIso = strWork + "/cd.iso";
    std::string strCd = ToUnixPath(cd.Dir()), strOut;
    ASSERT_EQ(0, RunUnix({ "convert", "-size", "1024x768", "-seed", "9", "plasma:fractal", strPng }, &strOut)) << strOut;
    ASSERT_EQ(0, RunUnix({ PorticoCdUnix(), "picture", strPng, strCd + "/IMAGE.BMP" }, &strOut)) << strOut;
    ASSERT_EQ(0, RunUnix({ PorticoCdUnix(), "master", strCd, strIso }, &strOut)) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("autorun.inf for the disc")) << strOut;

    // The image read back: its files by name, and the autorun.inf.
    ASSERT_EQ(0, RunUnix({ "xorriso", "-indev", strIso, "-find", "/", "-type", "f" }, &strOut)) << strOut;
    for (const char* pszName : { "'/SETUP.EXE'", "'/SETUP.CD'", "'/IMAGE.BMP'", "'/PROBE.EXE'", "'/autorun.inf'" })
        EXPECT_NE(std::string::npos, strOut.find(pszName)) << pszName << " missing from\n" << strOut;
    CdFolder extracted;
    ASSERT_TRUE(extracted.Ok());
    std::string strExtracted = ToUnixPath(extracted.Dir());
    ASSERT_EQ(0, RunUnix({ "osirrox", "-indev", strIso, "-extract", "/", strExtracted }, &strOut)) << strOut;
    // Files come out read-only, as on the disc; the next run must be able to clear them.
    ASSERT_EQ(0, RunUnix({ "chmod", "-R", "u+w", strExtracted }));
    std::string strAutorun;
    ASSERT_TRUE(ReadFileBytes(extracted.Path("autorun.inf"), &strAutorun));
    EXPECT_EQ(std::string("[autorun]\r\nopen=SETUP.EXE\r\nicon=SETUP.EXE\r\nlabel=") + kCaption + "\r\n", strAutorun);

    Process launcher;
    SetCursorPos(0, 0);
    ASSERT_TRUE(launcher.Start(extracted.ExePath()));
    HWND hwnd = launcher.WaitForWindowTitled(kCaption);
    ASSERT_NE(nullptr, hwnd) << "the launcher from the disc shows no window";
    BringToFront(hwnd);
    EXPECT_NE("#32770", Inspect(hwnd).className) << "the chooser instead of the bitmap face";
    EXPECT_EQ(2u, Children(hwnd).size());
    std::vector<COLORREF> decoded;
    ASSERT_TRUE(DecodeWithImageMagick(extracted.Path("IMAGE.BMP"), 639, 439, &decoded));
    ExpectImageAt(hwnd, SettledShot(hwnd), { 0, 0, 639, 439 }, decoded);
}

}  // namespace
