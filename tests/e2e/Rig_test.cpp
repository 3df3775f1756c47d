// Checks of the end-to-end rig itself: what the probe records, the display
// and code page each suite name asks for, the Windows version and document
// settings, input and screenshots. If these fail, the launcher's own
// end-to-end results mean nothing.
#include <gtest/gtest.h>
#include <shellapi.h>
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

// The start-up checks put the probe into a CdFolder, start it through Process, wait for it to end
// and then compare its records with what the start asked for. Runs in one folder add to one log,
// and each ends before the next begins, so records are indexed in the order of the starts. The
// last test makes its own window, whose procedure stores input in g_seen, and must pump messages
// between sending input and checking it.
const DWORD kExitMs = 10000;

// Makes a folder comparable with the current directory a process reports, which ends in a
// backslash only at a drive's root. "C:\cd\" becomes "C:\cd", while "D:\" has three characters and
// is kept.
std::string NoTrailingBackslash(std::string s)
{
    if (s.size() > 3 && s.back() == '\\')
        s.pop_back();
    return s;
}

TEST(Rig, ProbeLogParsing)
{
    // Blanks at a line's end belong to the value; a record without its
    // closing blank line is incomplete and left out.
    std::vector<ProbeRecord> r = ParseProbeLog(
        "cmdline=\"a b\\p.exe\"  -x \nexe=C:\\p.exe\nflags=0x81\nshow=7\ncwd=C:\\\n"
        "version=0x33030a28\nacp=932\n\ncmdline=cut");
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("\"a b\\p.exe\"  -x ", r[0].cmdline);
    EXPECT_EQ("C:\\p.exe", r[0].exe);
    EXPECT_EQ(0x81u, r[0].flags);
    EXPECT_EQ(7, r[0].show);
    EXPECT_EQ("C:\\", r[0].cwd);
    EXPECT_EQ(0x33030a28u, r[0].version);
    EXPECT_EQ(932u, r[0].acp);
}

TEST(Rig, ProbeRecordsHowItWasStarted)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.AddProbe("DISK1\\SETUP.EXE"));
    const std::string exe = cd.Path("DISK1\\SETUP.EXE");
    {
        StartOptions opt;
        opt.cmdLine = "\"" + exe + "\"  -x  ";
        opt.showCmd = SW_SHOWMINNOACTIVE;
        // Differs from the probe's own folder DISK1, so r[0].cwd shows that the option took
        // effect; the second run leaves it out and lands in DISK1.
        opt.curDir = cd.Dir();
        Process p;
        ASSERT_TRUE(p.Start(exe, opt));
        // Starts at 1, so a wait that does not fill it in fails the check for 0.
        DWORD nCode = 1;
        ASSERT_TRUE(p.WaitForExit(kExitMs, &nCode));
        EXPECT_EQ(0u, nCode);
    }
    {
        StartOptions opt;
        opt.cmdLine = "SETUP.EXE";
        Process p;
        ASSERT_TRUE(p.Start(exe, opt));
        ASSERT_TRUE(p.WaitForExit(kExitMs));
    }
    std::vector<ProbeRecord> r = cd.ProbeRecords("DISK1");
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ("\"" + exe + "\"  -x  ", r[0].cmdline);
    EXPECT_EQ(exe, r[0].exe);
    EXPECT_NE(0u, r[0].flags & STARTF_USESHOWWINDOW);
    EXPECT_EQ(SW_SHOWMINNOACTIVE, r[0].show);
    EXPECT_EQ(NoTrailingBackslash(cd.Dir()), r[0].cwd);
    EXPECT_EQ("SETUP.EXE", r[1].cmdline);
    EXPECT_EQ(0u, r[1].flags & STARTF_USESHOWWINDOW);
    EXPECT_EQ(NoTrailingBackslash(cd.Path("DISK1")), r[1].cwd);
}

struct VersionCase
{
    const char* name;
    int major, minor;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class RigVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(RigVersion, ReportedPerExeName)
{
    CdFolder cd;
    ASSERT_TRUE(cd.AddProbe("SETUP.EXE"));
    ASSERT_TRUE(cd.AddProbe("OTHER.EXE"));
    StartOptions opt;
    opt.version = GetParam().name;
    Process p;
    ASSERT_TRUE(p.Start(cd, opt));
    ASSERT_TRUE(p.WaitForExit(kExitMs));
    // Another program name keeps the prefix's own version.
    Process other;
    ASSERT_TRUE(other.Start(cd.Path("OTHER.EXE")));
    ASSERT_TRUE(other.WaitForExit(kExitMs));
    // The version goes by program name, and other tests start a SETUP.EXE too, so it is emptied
    // here once both runs are over.
    EXPECT_TRUE(SetWindowsVersion("SETUP.EXE", ""));

    std::vector<ProbeRecord> r = cd.ProbeRecords();
    ASSERT_EQ(2u, r.size());
    // GetVersion puts the major version in the low byte and the minor in the next: 3.51 has the
    // low word 0x3303, which gives 3 and 0x33, or 51.
    EXPECT_EQ(GetParam().major, LOBYTE(LOWORD(r[0].version)));
    EXPECT_EQ(GetParam().minor, HIBYTE(LOWORD(r[0].version)));
    EXPECT_EQ(GetVersion() & 0xFFFF, r[1].version & 0xFFFF);
}

// Windows 10 answers GetVersion with 6.2 to a program whose manifest does not name it, hence 6, 2
// for win10.
INSTANTIATE_TEST_SUITE_P(Versions, RigVersion,
                         ::testing::Values(VersionCase{ "win95", 4, 0 }, VersionCase{ "nt351", 3, 51 },
                                           VersionCase{ "winxp", 5, 1 }, VersionCase{ "win7", 6, 1 },
                                           VersionCase{ "win10", 6, 2 }),
                         [](const ::testing::TestParamInfo<VersionCase>& i) { return i.param.name; });

// The code page of this process and of the programs it starts.
void ExpectCodePage(UINT nCodePage)
{
    EXPECT_EQ(nCodePage, GetACP());
    CdFolder cd;
    ASSERT_TRUE(cd.AddProbe());
    Process p;
    ASSERT_TRUE(p.Start(cd.Path("PROBE.EXE")));
    ASSERT_TRUE(p.WaitForExit(kExitMs));
    std::vector<ProbeRecord> r = cd.ProbeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(nCodePage, r[0].acp);
}

TEST(Rig, CodePage1252) { ExpectCodePage(1252); }
TEST(RigCp932, CodePage932) { ExpectCodePage(932); }
TEST(RigCp1250, CodePage1250) { ExpectCodePage(1250); }

TEST(Rig, TrueColorDisplay)
{
    HDC hdc = GetDC(nullptr);
    EXPECT_EQ(32, GetDeviceCaps(hdc, BITSPIXEL));
    EXPECT_EQ(0, GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE);
    ReleaseDC(nullptr, hdc);
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(768, GetSystemMetrics(SM_CYSCREEN));
}

// A 32-bit prefix is 32-bit Windows; one of a "Win64" suite is 64-bit
// Windows, where this program and the launcher run under WoW64.
TEST(Rig, ThirtyTwoBitWindows)
{
    BOOL bWow64 = TRUE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &bWow64));
    EXPECT_FALSE(bWow64);
}

TEST(RigWin64, SixtyFourBitWindows)
{
    BOOL bWow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &bWow64));
    EXPECT_TRUE(bWow64);
}

// In an "Unprivileged" suite a file without permissions cannot be read.
TEST(RigUnprivileged, FileWithoutPermissionsIsUnreadable)
{
    CdFolder cd;
    ASSERT_TRUE(cd.WriteFile("SECRET.TXT", "text"));
    ASSERT_TRUE(MakeUnreadable(cd.Path("SECRET.TXT")));
    std::string strText;
    EXPECT_FALSE(ReadFileBytes(cd.Path("SECRET.TXT"), &strText));
    // Asking for attributes does not need read access to the contents, so this tells a denied file
    // from a missing one.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(cd.Path("SECRET.TXT").c_str()))
        << "the file is still there";
}

TEST(RigDepth8, PaletteDisplay)
{
    HDC hdc = GetDC(nullptr);
    EXPECT_NE(0, GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE);
    EXPECT_EQ(256, GetDeviceCaps(hdc, SIZEPALETTE));
    ReleaseDC(nullptr, hdc);
}

TEST(Rig, CdOnDriveD)
{
    CdFolder cd("SETUP.EXE", CdFolder::kDriveD);
    ASSERT_TRUE(cd.Ok());
    EXPECT_EQ("D:\\", cd.Dir());
    ASSERT_TRUE(cd.AddProbe("SETUP.EXE"));
    Process p;
    ASSERT_TRUE(p.Start(cd));
    ASSERT_TRUE(p.WaitForExit(kExitMs));
    std::vector<ProbeRecord> r = cd.ProbeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("D:\\SETUP.EXE", r[0].exe);
    EXPECT_EQ("D:\\", r[0].cwd);
    // The same file seen through its Unix path on Z:.
    std::string unixPath = ToUnixPath("D:\\probe.log");
    ASSERT_EQ('/', unixPath.empty() ? 0 : unixPath[0]) << unixPath;
    std::string viaD, viaZ;
    ASSERT_TRUE(ReadFileBytes("D:\\probe.log", &viaD));
    ASSERT_TRUE(ReadFileBytes(ToWindowsPath(unixPath), &viaZ));
    EXPECT_EQ(viaD, viaZ);
    // A second folder on D: starts empty.
    CdFolder again("SETUP.EXE", CdFolder::kDriveD);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("D:\\probe.log"));
}

TEST(Rig, DocumentOpensWithProbe)
{
    CdFolder cd;
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.WriteFile("DOCS\\README.PTD", "text"));
    ASSERT_TRUE(RegisterDocumentType(".ptd", cd.Path("PROBE.EXE")));
    HINSTANCE h = ShellExecuteA(nullptr, "open", cd.Path("DOCS\\README.PTD").c_str(), nullptr,
                                cd.Dir().c_str(), SW_SHOWNORMAL);
    ASSERT_GT(reinterpret_cast<INT_PTR>(h), 32);
    std::vector<ProbeRecord> r;
    // No Process object stands for the started program, so the log is polled; on a timeout r stays
    // empty and the next check fails.
    WaitUntil([&] { r = cd.ProbeRecords(); return !r.empty(); }, kExitMs);
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("\"" + cd.Path("PROBE.EXE") + "\" \"" + cd.Path("DOCS\\README.PTD") + "\"",
              r[0].cmdline);
}

TEST(Rig, LeftoverProcessIsKilled)
{
    HANDLE hWatch = nullptr;
    {
        Process p;
        StartOptions opt;
        opt.cmdLine = "notepad.exe";
        char szWin[MAX_PATH];
        GetWindowsDirectoryA(szWin, MAX_PATH);
        ASSERT_TRUE(p.Start(std::string(szWin) + "\\notepad.exe", opt));
        ASSERT_NE(nullptr, p.WaitForWindow());
        // A handle of the test's own keeps the process object valid after p is destroyed at the
        // end of the block.
        hWatch = OpenProcess(SYNCHRONIZE, FALSE, p.Id());
        ASSERT_NE(nullptr, hWatch);
    }
    // A timeout of 0 does not wait: the process must already have ended when p's destructor
    // returned.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hWatch, 0));
    CloseHandle(hWatch);
}

// A window of this test's own, to check input and screenshots against what
// it receives and paints.
struct Seen
{
    // -1 stands for no click yet, as a click inside the client area has coordinates of 0 or more.
    POINT click = { -1, -1 };
    std::vector<WPARAM> keys;
    // Runs parallel to keys: shifted[i] belongs to keys[i], so both are filled and cleared
    // together.
    std::vector<bool> shifted;
};
Seen g_seen;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        // LOWORD and HIWORD are unsigned; without the cast to short a coordinate of -1 would read
        // as 65535.
        g_seen.click = { static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)) };
        return 0;
    case WM_KEYDOWN:
        // Shift's own key-down is left out, or Shift+Tab would count as two keys and the wait for
        // exactly three could miss.
        if (wp != VK_SHIFT) {
            g_seen.keys.push_back(wp);
            // GetKeyState answers for the moment of the message being handled, not of the pumping,
            // so keys queued earlier keep their right Shift state. A negative value means held
            // down.
            g_seen.shifted.push_back(GetKeyState(VK_SHIFT) < 0);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Empties this thread's message queue before each test of f, since a window gets its posted
// messages only when its thread fetches them. With an f that is never true it simply pumps for
// nMs.
bool PumpUntil(const std::function<bool()>& f, DWORD nMs = 3000)
{
    return WaitUntil([&] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return f();
    }, nMs);
}

TEST(Rig, InputAndScreenshotOfOwnWindow)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.lpszClassName = "RigTarget";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    // A popup without border or caption is all client area, so client pixels run from 0 to 199
    // across and 0 to 99 down, and client (0, 0) lies at screen (100, 120).
    HWND hwnd = CreateWindowExA(0, "RigTarget", "Rig target", WS_POPUP | WS_VISIBLE,
                                100, 120, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hwnd);
    UpdateWindow(hwnd);
    PumpUntil([] { return false; }, 200);   // let it paint
    ASSERT_TRUE(BringToFront(hwnd));
    EXPECT_EQ(hwnd, FocusOf(hwnd).active);

    Screenshot shot;
    ASSERT_TRUE(shot.Take());
    EXPECT_NE("", shot.Save("red"));
    EXPECT_EQ(RGB(255, 0, 0), shot.ClientPixel(hwnd, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), shot.ClientPixel(hwnd, 199, 99));
    EXPECT_NE(RGB(255, 0, 0), shot.ClientPixel(hwnd, 200, 50));
    EXPECT_NE(RGB(255, 0, 0), shot.ClientPixel(hwnd, -1, 50));

    const POINT corners[] = { { 37, 21 }, { 0, 0 }, { 199, 99 } };
    for (POINT pt : corners) {
        // Reset each time, or the previous click would satisfy the wait at once and be compared
        // with the new point.
        g_seen.click = { -1, -1 };
        EXPECT_TRUE(Click(hwnd, pt));
        EXPECT_TRUE(PumpUntil([] { return g_seen.click.x >= 0; }));
        EXPECT_EQ(pt.x, g_seen.click.x);
        EXPECT_EQ(pt.y, g_seen.click.y);
    }

    g_seen.keys.clear();
    g_seen.shifted.clear();
    Tab();
    ShiftTab();
    Escape();
    EXPECT_TRUE(PumpUntil([] { return g_seen.keys.size() == 3; }));
    ASSERT_EQ(3u, g_seen.keys.size());
    EXPECT_EQ(static_cast<WPARAM>(VK_TAB), g_seen.keys[0]);
    EXPECT_FALSE(g_seen.shifted[0]);
    EXPECT_EQ(static_cast<WPARAM>(VK_TAB), g_seen.keys[1]);
    EXPECT_TRUE(g_seen.shifted[1]);
    EXPECT_EQ(static_cast<WPARAM>(VK_ESCAPE), g_seen.keys[2]);

    DestroyWindow(hwnd);
    DeleteObject(wc.hbrBackground);
}

}  // namespace
