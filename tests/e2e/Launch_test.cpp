// Product launch through the real launcher, with the probe as setup program
// and as document program: the exact command line and show command that the
// setup program gets, Setup before Open, the document opened in the CD's
// folder, the errors 1002 and 1003 over the chooser, and the exit code.
#include <gtest/gtest.h>
#include "res/Products.h"
#include "res/resource.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {


const char kNoStart[] = "No program (SETUP=) or file (OPEN=) defined in CD information file.";
const char kStartFailed[] = "Unable to start setup program.";

std::string NoTrailingBackslash(std::string s)
{
    if (s.size() > 3 && s.back() == '\\')
        s.pop_back();
    return s;
}

// The probe's records once nExpected have arrived (or the time is up).
std::vector<ProbeRecord> WaitForRecords(const CdFolder& cd, size_t nExpected,
                                        const std::string& strSubDir = "")
{
    std::vector<ProbeRecord> r;
    WaitUntil([&] {
        r = cd.ProbeRecords(strSubDir);
        return r.size() >= nExpected;
    }, 10000);
    return r;
}

// Starts the launcher for its chooser, clicks button nId, and expects the
// launcher to end cleanly after the one start the probe in strSubDir records.
void ClickForOneStart(const CdFolder& cd, int nId, ProbeRecord* pRecord,
                      const StartOptions& opt = StartOptions(), const std::string& strSubDir = "")
{
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher, opt);
    ASSERT_NE(nullptr, hDlg);
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, nId)));
    ExpectCleanExit(launcher);
    std::vector<ProbeRecord> r = WaitForRecords(cd, 1, strSubDir);
    ASSERT_EQ(1u, r.size());
    *pRecord = r[0];
}

// A two-product CD whose first product's setup is the probe.
std::string SetupInfo(const std::string& strSetupKeys)
{
    return "[Products]\r\nCount=2\r\nProduct1=First\r\nProduct2=Second\r\n"
           "[First]\r\nButton=First\r\n" + strSetupKeys +
           "[Second]\r\nButton=Second\r\nSetup=PROBE.EXE second\r\n";
}

// ---- The command line the setup program gets --------------------------------

struct CommandCase
{
    const char* name;
    const char* args;            // after the launcher's quoted path; null: the path alone
    const char* setup;
    const char* expected;        // the probe's whole command line
};

const CommandCase kCommands[] = {
    { "NoArguments", nullptr, "PROBE.EXE", "PROBE.EXE " },
    { "SlashSSlashV", " /s /v", "PROBE.EXE", "PROBE.EXE /s /v" },
    // A quoted program name, two blanks, -x and a trailing blank: the
    // launcher's command line is "-x " and goes on unchanged.
    { "QuotedTwoBlanksTrailing", "  -x ", "PROBE.EXE", "PROBE.EXE -x " },
    { "SetupArguments", " /s", "PROBE.EXE  -q", "PROBE.EXE  -q /s" },
    { "SetupInSubFolder", " a", "DISK1\\PROBE.EXE", "DISK1\\PROBE.EXE a" },
};

class LaunchCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(LaunchCommandLine, Passed)
{
    const CommandCase& c = GetParam();
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(SetupInfo(std::string("Setup=") + c.setup + "\r\n")));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.AddProbe("DISK1\\PROBE.EXE"));
    // A current folder other than the CD's: the setup program inherits it,
    // and WinExec still finds the program in the launcher's own folder.
    ASSERT_TRUE(cd.WriteFile("WORK\\keep.txt", "x"));
    StartOptions opt;
    opt.curDir = cd.Path("WORK\\");
    if (c.args)
        opt.cmdLine = "\"" + cd.ExePath() + "\"" + c.args;
    std::string strSub = std::string(c.setup).rfind("DISK1", 0) == 0 ? "DISK1" : "";
    ProbeRecord r;
    ASSERT_NO_FATAL_FAILURE(ClickForOneStart(cd, IDC_PRODUCT1, &r, opt, strSub));
    EXPECT_EQ(c.expected, r.cmdline);
    EXPECT_NE(0u, r.flags & STARTF_USESHOWWINDOW);
    EXPECT_EQ(SW_SHOWNORMAL, r.show);
    EXPECT_EQ(NoTrailingBackslash(cd.Path("WORK")), r.cwd);
    EXPECT_TRUE(cd.ProbeRecords(strSub.empty() ? "DISK1" : "").empty()) << "one start only";
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchCommandLine, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& i) { return i.param.name; });

// ---- Minimised or normal ------------------------------------------------------

struct MinimizeCase
{
    const char* name;
    const char* value;
    int show;
};

const MinimizeCase kMinimizes[] = {
    { "yes", "yes", SW_SHOWMINIMIZED }, { "Yes", "Yes", SW_SHOWMINIMIZED },
    { "YES", "YES", SW_SHOWMINIMIZED }, { "One", "1", SW_SHOWNORMAL },
    { "TRUE", "TRUE", SW_SHOWNORMAL },
};

class LaunchMinimize : public ::testing::TestWithParam<MinimizeCase> {};

TEST_P(LaunchMinimize, Show)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(SetupInfo(std::string("Setup=PROBE.EXE\r\nMinimize=") +
                                       GetParam().value + "\r\n")));
    ASSERT_TRUE(cd.AddProbe());
    ProbeRecord r;
    ASSERT_NO_FATAL_FAILURE(ClickForOneStart(cd, IDC_PRODUCT1, &r));
    EXPECT_EQ(GetParam().show, r.show);
    EXPECT_NE(0u, r.flags & STARTF_USESHOWWINDOW);
}

INSTANTIATE_TEST_SUITE_P(Values, LaunchMinimize, ::testing::ValuesIn(kMinimizes),
                         [](const ::testing::TestParamInfo<MinimizeCase>& i) { return i.param.name; });

// ---- Documents --------------------------------------------------------------------

// The probe as the program of ".ptd" documents, in a folder of its own so
// its records are not taken for a setup program's.
bool RegisterViewer(const CdFolder& cd)
{
    return cd.AddProbe("VIEWER\\PROBE.EXE") && RegisterDocumentType(".ptd", cd.Path("VIEWER\\PROBE.EXE"));
}

TEST(LaunchOpen, SetupWins)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(SetupInfo("Setup=PROBE.EXE\r\nOpen=README.PTD\r\n")));
    ASSERT_TRUE(cd.WriteFile("README.PTD", "readme"));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(RegisterViewer(cd));
    ProbeRecord r;
    ASSERT_NO_FATAL_FAILURE(ClickForOneStart(cd, IDC_PRODUCT1, &r));
    EXPECT_EQ("PROBE.EXE ", r.cmdline);
    Sleep(500);
    EXPECT_TRUE(cd.ProbeRecords("VIEWER").empty()) << "the document was opened too";
}

// The information file at D:\SETUP.CD: the document opens with D:\ as its
// working folder, without the launcher's command line, and the launcher stays.
TEST(LaunchOpen, InCdFolder)
{
    CdFolder cd("SETUP.EXE", CdFolder::kDriveD);
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo("[Products]\r\nCount=2\r\nProduct1=Docs\r\nProduct2=Second\r\n"
                             "[Docs]\r\nButton=Read\r\nOpen=README.PTD\r\nMinimize=yes\r\n"
                             "[Second]\r\nButton=Second\r\nSetup=PROBE.EXE\r\n"));
    ASSERT_TRUE(cd.WriteFile("README.PTD", "readme"));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(RegisterViewer(cd));
    // Started from elsewhere, so only the working folder given makes D:\ current.
    ASSERT_TRUE(cd.WriteFile("WORK\\keep.txt", "x"));
    StartOptions opt;
    opt.cmdLine = "\"" + cd.ExePath() + "\" /s /v";
    opt.curDir = cd.Path("WORK\\");
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher, opt);
    ASSERT_NE(nullptr, hDlg);
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDC_PRODUCT1)));

    std::vector<ProbeRecord> r = WaitForRecords(cd, 1, "VIEWER");
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("\"D:\\VIEWER\\PROBE.EXE\" \"D:\\README.PTD\"", r[0].cmdline);
    EXPECT_EQ("D:\\", r[0].cwd);
    EXPECT_EQ(SW_SHOW, r[0].show);
    EXPECT_EQ(std::string::npos, r[0].cmdline.find("/s")) << "the launcher's arguments went along";

    EXPECT_TRUE(launcher.Running());
    EXPECT_TRUE(IsWindowVisible(hDlg));
    EXPECT_TRUE(IsWindowEnabled(hDlg));
    EXPECT_TRUE(cd.ProbeRecords().empty()) << "a setup program was started";
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDCANCEL)));
    ExpectCleanExit(launcher);
}

// ---- Errors over the chooser ----------------------------------------------------

struct ErrorCase
{
    const char* name;
    const char* keys;            // of product 1's section
    const char* message;
};

const ErrorCase kErrors[] = {
    { "Neither", "Description=nothing to start\r\n", kNoStart },
    { "BothEmpty", "Setup=\r\nOpen=\r\n", kNoStart },
    { "NoProgram", "Setup=NOSUCH.EXE\r\n", kStartFailed },
};

// The message box over the chooser: owned by it, the chooser disabled while
// it is up; after OK the chooser is back and a second click tries again.
void ExpectErrorOverChooser(const Process& launcher, HWND hDlg, const char* pszMessage)
{
    HWND hBox = launcher.WaitForWindowTitled("Internal Error");
    ASSERT_NE(nullptr, hBox) << "no message box appeared";
    EXPECT_EQ(pszMessage, TextOf(GetDlgItem(hBox, IDC_MSG_TEXT)));
    EXPECT_EQ(hDlg, Inspect(hBox).owner);
    EXPECT_FALSE(IsWindowEnabled(hDlg)) << "the chooser takes input under the box";
    ASSERT_TRUE(ClickCenter(GetDlgItem(hBox, IDOK)));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hBox); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(hDlg) != FALSE; }));
    EXPECT_TRUE(IsWindowVisible(hDlg));
    EXPECT_TRUE(launcher.Running());
}

class LaunchError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LaunchError, OverChooser)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(SetupInfo(GetParam().keys)));
    ASSERT_TRUE(cd.AddProbe());
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher);
    ASSERT_NE(nullptr, hDlg);
    for (int nClick = 0; nClick < 2; ++nClick) {
        ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDC_PRODUCT1)));
        ExpectErrorOverChooser(launcher, hDlg, GetParam().message);
    }
    EXPECT_TRUE(cd.ProbeRecords().empty());
    // The other product still starts afterwards.
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDC_PRODUCT2)));
    ExpectCleanExit(launcher);
    std::vector<ProbeRecord> r = WaitForRecords(cd, 1);
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("PROBE.EXE second ", r[0].cmdline);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchError, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<ErrorCase>& i) { return i.param.name; });

// A command longer than the system can start is refused with 1003, never
// cut short into another command.
TEST(LaunchTooLong, Reports1003)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(SetupInfo("Setup=PROBE.EXE " + std::string(200, 's') + "\r\n")));
    ASSERT_TRUE(cd.AddProbe());
    StartOptions opt;
    opt.cmdLine = "\"" + cd.ExePath() + "\" " + std::string(32700 - cd.ExePath().size(), 'a');
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher, opt);
    ASSERT_NE(nullptr, hDlg);
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDC_PRODUCT1)));
    ExpectErrorOverChooser(launcher, hDlg, kStartFailed);
    EXPECT_TRUE(cd.ProbeRecords().empty());
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDCANCEL)));
    ExpectCleanExit(launcher);
}

// ---- Each button starts its own product --------------------------------------------

class LaunchButton : public ::testing::TestWithParam<int> {};

// Without a Count all six rows show, and button n starts product n.
TEST_P(LaunchButton, Starts)
{
    std::string info = "[Products]\r\n";
    for (int n = 1; n <= 6; ++n)
        info += "Product" + std::to_string(n) + "=P" + std::to_string(n) + "\r\n";
    for (int n = 1; n <= 6; ++n)
        info += "[P" + std::to_string(n) + "]\r\nSetup=PROBE.EXE product" + std::to_string(n) + "\r\n";
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(info));
    ASSERT_TRUE(cd.AddProbe());
    ProbeRecord r;
    ASSERT_NO_FATAL_FAILURE(ClickForOneStart(cd, ProductButtonId(GetParam()), &r));
    EXPECT_EQ("PROBE.EXE product" + std::to_string(GetParam()) + " ", r.cmdline);
}

INSTANTIATE_TEST_SUITE_P(Products, LaunchButton, ::testing::Range(1, 7));

// ---- Windows versions ------------------------------------------------------------------

// Both faces start, launch and end on the versions people run.
struct VersionCase
{
    const char* name;
    bool bBitmapFace;
};

const VersionCase kVersions[] = {
    { "winxp", false }, { "win7", false }, { "win10", false },
    { "winxp", true }, { "win7", true }, { "win10", true },
};

class LaunchVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(LaunchVersion, Runs)
{
    const VersionCase& v = GetParam();
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    std::string info = "[Products]\r\nCount=2\r\n";
    if (v.bBitmapFace)
        info += "Bitmap=LOGO.BMP\r\n";
    info += "Product1=First\r\nProduct2=Second\r\n"
            "[First]\r\nButton=First\r\nButton2=First\r\nSetup=PROBE.EXE /v\r\n"
            "[Second]\r\nButton=Second\r\nButton2=Second\r\nSetup=PROBE.EXE\r\n";
    ASSERT_TRUE(cd.WriteInfo(info));
    ASSERT_TRUE(cd.WriteFile("LOGO.BMP", SolidBitmapFile(640, 480, RGB(0, 0, 128)).Str()));
    ASSERT_TRUE(cd.AddProbe());
    StartOptions opt;
    opt.version = v.name;
    opt.cmdLine = "\"" + cd.ExePath() + "\" -x";
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd, opt));
    // The launcher window may show before its buttons are made.
    HWND hMain = launcher.WaitForWindow(15000, [](HWND h) { return GetDlgItem(h, IDC_PRODUCT1) != nullptr; });
    ASSERT_NE(nullptr, hMain);
    EXPECT_EQ(v.bBitmapFace, Inspect(hMain).className != "#32770");
    HWND hButton = GetDlgItem(hMain, IDC_PRODUCT1);
    ASSERT_TRUE(ClickCenter(hButton));
    ExpectCleanExit(launcher);
    std::vector<ProbeRecord> r = WaitForRecords(cd, 1);
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("PROBE.EXE /v -x", r[0].cmdline);
    EXPECT_TRUE(launcher.Windows(false).empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, LaunchVersion, ::testing::ValuesIn(kVersions),
                         [](const ::testing::TestParamInfo<VersionCase>& i) {
                             return std::string(i.param.bBitmapFace ? "Bitmap_" : "Dialog_") + i.param.name;
                         });

// The launcher carries its manifest as the one the process start reads
// (type 24, id 1): run as the invoking user, the supported versions up to
// Windows 10 and 11, per-monitor DPI awareness, and no visual styles.
TEST(LaunchManifest, AsInvokerWithSupportedVersionsOnly)
{
    HMODULE hExe = LoadLibraryExA(LauncherExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, hExe);
    HRSRC hRes = FindResourceA(hExe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(nullptr, hRes) << "no manifest";
    HGLOBAL hData = LoadResource(hExe, hRes);
    const char* p = static_cast<const char*>(LockResource(hData));
    ASSERT_NE(nullptr, p);
    std::string text(p, SizeofResource(hExe, hRes));
    FreeLibrary(hExe);

    EXPECT_NE(std::string::npos, text.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"));
    const char* const versions[] = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",   // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",   // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",   // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",   // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",   // 10 and 11
    };
    for (const char* pszId : versions)
        EXPECT_NE(std::string::npos, text.find(std::string("<supportedOS Id=\"") + pszId + "\"/>")) << pszId;
    EXPECT_NE(std::string::npos, text.find(">true/pm</dpiAware>"));
    EXPECT_NE(std::string::npos, text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"));
    for (const char* pszNot : { "Common-Controls", "requireAdministrator" })
        EXPECT_EQ(std::string::npos, text.find(pszNot)) << pszNot;
}

}  // namespace
