// The checker's verdict on names against the real launcher: how a setup
// program's name is searched, names from the current folder, a launcher's
// name with a double-byte trail byte that reads as "\" or with an accent,
// and a picture named with a folder beside a launcher that is not at the
// CD's top. portico-cd check reads each CD in the system's code page; the
// launcher is then started on it, from the folders the verdict names.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "res/resource.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

// portico-cd check --json of the CD, in the system's code page.
std::string CheckJson(const CdFolder& cd)
{
    std::string strOut;
    int nExit = RunUnix({ PorticoCdUnix(), "check", "--json", "--code-page", std::to_string(GetACP()),
                          ToUnixPath(cd.Dir()) }, &strOut);
    EXPECT_TRUE(nExit == 0 || nExit == 1) << strOut;
    return strOut;
}

bool HasRule(const std::string& strJson, const std::string& strRule)
{
    return strJson.find("\"rule\": \"" + strRule + "\"") != std::string::npos;
}

// A chooser CD of two products; product 1 runs strSetup.
std::string ChooserInfo(const std::string& strSetup)
{
    return "[Products]\r\nCount=2\r\nCaption=Names\r\nProduct1=A\r\nProduct2=B\r\n"
           "[A]\r\nButton=&One\r\nSetup=" + strSetup + " one\r\n"
           "[B]\r\nButton=&Two\r\nSetup=PROBE.EXE two\r\n";
}

// Starts the launcher from its current folder strCurDir ("" for its own),
// clicks product 1 in the chooser, and tells what followed: "started" when
// a probe in strProbeDir recorded a start, else the message box's text.
std::string ClickProductOne(const CdFolder& cd, const std::string& strCurDir, const std::string& strProbeDir)
{
    Process launcher;
    StartOptions opt;
    opt.curDir = strCurDir;
    HWND hDlg = StartForDialog(cd, launcher, opt);
    if (!hDlg)
        return "(no chooser)";
    if (TextOf(hDlg) != "Names")
        return "(a message box first: " + TextOf(GetDlgItem(hDlg, IDC_MSG_TEXT)) + ")";
    size_t nBefore = cd.ProbeRecords(strProbeDir).size();
    if (!ClickCenter(GetDlgItem(hDlg, IDC_PRODUCT1)))
        return "(no click)";
    std::string strWhat;
    WaitUntil([&] {
        if (cd.ProbeRecords(strProbeDir).size() > nBefore)
            strWhat = "started";
        else if (HWND hBox = FindWindowA(nullptr, "Internal Error"))
            strWhat = TextOf(GetDlgItem(hBox, IDC_MSG_TEXT));
        return !strWhat.empty();
    }, 10000);
    if (strWhat == "started") {
        ExpectCleanExit(launcher);
    } else if (HWND hBox = launcher.WaitForWindowTitled("Internal Error", 2000)) {
        ClickCenter(GetDlgItem(hBox, IDOK));
        ClickCenter(GetDlgItem(hDlg, IDCANCEL));
        ExpectCleanExit(launcher);
    }
    return strWhat;
}

const char kStartFailed[] = "Unable to start setup program.";

}  // namespace

// ".exe" is added only to a name without any dot: DISK.1\PROBE is looked
// for as it stands, DISK1\PROBE as DISK1\PROBE.EXE.
TEST(CheckNames, ProgramSearchNameAddsExeOnlyWithoutADot)
{
    struct Case { const char* setup; const char* folder; } cases[] = {
        { "DISK.1\\PROBE", "DISK.1" },
        { "DISK1\\PROBE", "DISK1" },
    };
    for (const Case& c : cases) {
        CdFolder cd;
        ASSERT_TRUE(cd.Ok());
        ASSERT_TRUE(cd.WriteInfo(ChooserInfo(c.setup)));
        ASSERT_TRUE(cd.AddProbe());
        ASSERT_TRUE(cd.AddProbe(std::string(c.folder) + "\\PROBE.EXE"));
        bool bMissing = HasRule(CheckJson(cd), "start.setup-not-on-cd");
        EXPECT_EQ(bMissing ? kStartFailed : "started", ClickProductOne(cd, "", c.folder)) << c.setup;
    }
}

// ".\" is the current folder's: the verdict names the folder from which the
// program starts, and from any other the click fails.
TEST(CheckNames, DotBackslashIsFromTheCurrentFolder)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(ChooserInfo(".\\PROBE.EXE")));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.WriteFile("WORK\\keep.txt", "x"));
    std::string strJson = CheckJson(cd);
    ASSERT_TRUE(HasRule(strJson, "start.setup-current-folder")) << strJson;
    EXPECT_NE(std::string::npos, strJson.find("another folder than the CD's top")) << strJson;
    EXPECT_EQ("started", ClickProductOne(cd, cd.Dir(), ""));
    EXPECT_EQ(kStartFailed, ClickProductOne(cd, cd.Path("WORK\\"), ""));
}

// A launcher in BIN\ that autorun.inf starts from the CD's top: a picture
// named with a folder is looked for in the launcher's folder, then in the
// current folder, which then decides.
TEST(CheckNames, PictureOutsideTheLaunchersFolderIsFromTheCurrentFolder)
{
    const COLORREF crPicture = RGB(0, 0, 128);
    struct Case { const char* where; bool bFinding; bool bShownFromTop; bool bShownFromBin; } cases[] = {
        { "BIN\\PICS\\IMAGE.BMP", false, true, true },
        { "PICS\\IMAGE.BMP", true, true, false },
    };
    for (const Case& c : cases) {
        CdFolder cd("BIN\\SETUP.EXE");
        ASSERT_TRUE(cd.Ok());
        ASSERT_TRUE(cd.WriteInfo("[Products]\r\nCount=2\r\nBitmap=PICS\\IMAGE.BMP\r\nCaption=Names\r\n"
                                 "Product1=A\r\nProduct2=B\r\n[A]\r\nButton2=One\r\nSetup=PROBE.EXE one\r\n"
                                 "[B]\r\nButton2=Two\r\nSetup=PROBE.EXE two\r\n"));
        ASSERT_TRUE(cd.WriteFile(c.where, BitmapFile(100, 50, 8, { crPicture }, [](int, int) { return 0u; }).Str()));
        ASSERT_TRUE(cd.WriteFile("autorun.inf", "[autorun]\r\nopen=BIN\\SETUP.EXE\r\n"));
        ASSERT_TRUE(cd.AddProbe("BIN\\PROBE.EXE"));
        std::string strJson = CheckJson(cd);
        EXPECT_EQ(c.bFinding, HasRule(strJson, "bitmap.current-folder")) << c.where << strJson;
        EXPECT_FALSE(HasRule(strJson, "bitmap.not-on-cd")) << c.where << strJson;
        EXPECT_EQ(!c.bShownFromTop, strJson.find("\"shows\": \"grey\"") != std::string::npos)
            << c.where << ": the plan follows AutoPlay's start";

        // AutoPlay's start, from the CD's top, and the start from the launcher's own folder.
        struct Start { std::string curDir; bool bPicture; } starts[] = {
            { cd.Dir(), c.bShownFromTop }, { cd.Path("BIN\\"), c.bShownFromBin } };
        for (const Start& s : starts) {
            SetCursorPos(0, 0);
            Process launcher;
            StartOptions opt;
            opt.curDir = s.curDir;
            ASSERT_TRUE(launcher.Start(cd, opt));
            HWND hwnd = launcher.WaitForWindowTitled("Names");
            ASSERT_NE(nullptr, hwnd) << s.curDir;
            BringToFront(hwnd);
            // The 100 x 50 picture is centred in the 639 x 439 client area.
            COLORREF cr = SettledShot(hwnd).At(319, 219);
            EXPECT_EQ(Hex(s.bPicture ? crPicture : GetSysColor(COLOR_BTNFACE)), Hex(cr)) << c.where << " " << s.curDir;
            PostClose(hwnd);
            ExpectCleanExit(launcher);
        }
    }
}

// An accented launcher name finds its information file in small letters,
// as the file system folds the name.
TEST(CheckNames, AccentedLauncherNameFindsItsFileInAnyCase)
{
    CdFolder cd("INSTALL\xC9.EXE");
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.CopyIn(LauncherExe(), cd.ExeName()));
    ASSERT_TRUE(cd.WriteFile("install\xE9.cd", ChooserInfo("PROBE.EXE")));
    ASSERT_TRUE(cd.AddProbe());
    std::string strJson = CheckJson(cd);
    EXPECT_FALSE(HasRule(strJson, "cd.info-file-unread")) << strJson;
    EXPECT_FALSE(HasRule(strJson, "cd.no-info-file")) << strJson;
    EXPECT_EQ("started", ClickProductOne(cd, "", ""));
}

// In code page 932, 0x95 0x5C is one character whose trail byte reads as
// "\": the launcher 表示.EXE reads 表示.CD and starts 表示\PROBE.EXE.
TEST(CheckNamesCp932, TrailByteBackslashIsNoSeparator)
{
    const std::string strName = "\x95\x5C\x8E\xA6";
    CdFolder cd(strName + ".EXE");
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(ChooserInfo(strName + "\\PROBE.EXE")));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.AddProbe(strName + "\\PROBE.EXE"));
    std::string strJson = CheckJson(cd);
    EXPECT_FALSE(HasRule(strJson, "cd.no-info-file")) << strJson;
    EXPECT_FALSE(HasRule(strJson, "start.setup-not-on-cd")) << strJson;
    EXPECT_EQ("started", ClickProductOne(cd, "", strName));
}
