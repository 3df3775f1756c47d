// The bitmap face seen from outside: the launcher window's frame and title;
// the product column for every count in both looks, with gaps; the
// too-many report; the Tab ring and the focus following the mouse; clicks;
// and, from screenshots, where the image lies and how it and the buttons are
// painted, checked against ImageMagick's decode of the same files.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <stdlib.h>
#include <string>
#include <vector>
#include "res/Products.h"
#include "res/resource.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/TestBitmaps.h"

using namespace e2e;

namespace {

const DWORD kExitMs = 10000;
const char kCaption[] = "Portico Test CD";
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kMagenta = RGB(255, 0, 255);

// ---- Bitmap files made for the tests ------------------------------------------

// Only the 16 VGA colours, which a 256-colour display shows exactly.
std::string VgaBitmap(int nWidth, int nHeight)
{
    const std::vector<uint32_t> vga = {
        RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
        RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128),
        RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255),
        RGB(0, 255, 255), RGB(255, 255, 255),
    };
    return Bitmap8File(nWidth, nHeight, vga,
                       [](int x, int y) { return (x / 5 + (y / 3) * 3 + x * y) % 16; });
}

// ---- Information files ----------------------------------------------------------

struct Product
{
    std::string strKey;          // the section name under ProductN; empty: no key
    std::string strButton2;      // empty: no Button2
    std::string strSetup = "PROBE.EXE";
    bool bSection = true;        // false: the key names a section that is not there
};

std::string InfoText(int nCount, const std::vector<Product>& products, const std::string& strExtra = "",
                     const std::string& strBitmap = "IMAGE.BMP")
{
    std::string s = "[Products]\r\nCount=" + std::to_string(nCount) + "\r\nBitmap=" + strBitmap
        + "\r\nCaption=" + kCaption + "\r\n" + strExtra;
    for (size_t i = 0; i < products.size(); ++i)
        if (!products[i].strKey.empty())
            s += "Product" + std::to_string(i + 1) + "=" + products[i].strKey + "\r\n";
    for (const Product& p : products) {
        if (p.strKey.empty() || !p.bSection)
            continue;
        s += "[" + p.strKey + "]\r\nButton=" + p.strKey + "\r\nSetup=" + p.strSetup + "\r\n";
        if (!p.strButton2.empty())
            s += "Button2=" + p.strButton2 + "\r\n";
    }
    return s;
}

std::vector<Product> FullProducts(int n)
{
    std::vector<Product> v;
    for (int i = 1; i <= n; ++i)
        v.push_back({ "Prod" + std::to_string(i), "Product " + std::to_string(i) });
    return v;
}

// ---- Running the launcher ----------------------------------------------------------

// The pointer goes to the screen's corner, away from the launcher, so that
// no mouse move changes the focus behind a test's back.
void ParkMouse()
{
    SetCursorPos(0, 0);
    Sleep(60);
}

HWND FindLauncherWindow(const Process& launcher, DWORD nMs = 15000)
{
    return launcher.WaitForWindowTitled(kCaption, nMs);
}

// Writes the CD (with a probe and the image), starts the launcher and waits
// for its window, in front.
HWND StartCd(const CdFolder& cd, Process& launcher, const std::string& strInfo,
             const std::string& strImage, const std::string& strVersion = "")
{
    ParkMouse();
    if (!cd.Ok() || !cd.WriteInfo(strInfo) || !cd.AddProbe())
        return nullptr;
    if (!strImage.empty() && !cd.WriteFile("IMAGE.BMP", strImage))
        return nullptr;
    StartOptions opt;
    opt.version = strVersion;
    if (!launcher.Start(cd, opt))
        return nullptr;
    HWND hwnd = FindLauncherWindow(launcher);
    if (hwnd)
        BringToFront(hwnd);
    return hwnd;
}

// A child's rectangle in its parent's client coordinates.
RECT ClientRectOf(const WindowInfo& parent, const WindowInfo& child)
{
    RECT rc = child.window;
    OffsetRect(&rc, -parent.client.left, -parent.client.top);
    return rc;
}

std::string RectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-("
        + std::to_string(rc.right) + ", " + std::to_string(rc.bottom) + ")";
}

HWND FocusIn(HWND hwnd)
{
    return FocusOf(hwnd).focus;
}

// ---- The window -------------------------------------------------------------------------

TEST(LaunchWnd, FrameTitleAndPlace)
{
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(2, FullProducts(2)), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    WindowInfo w = Inspect(hwnd);
    EXPECT_EQ(Hex(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU), Hex(w.style & ~WS_CLIPSIBLINGS));
    EXPECT_TRUE(w.exStyle & WS_EX_CLIENTEDGE);
    EXPECT_EQ(nullptr, w.owner);
    EXPECT_EQ(639, w.ClientWidth());
    EXPECT_EQ(439, w.ClientHeight());
    EXPECT_EQ(kCaption, w.text);
    // The icons are checked in-process: Wine answers WM_GETICON from
    // another process with none.
    // Centred on the work area, which is the whole screen here.
    int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(cxScreen / 2 - w.Width() / 2, w.window.left);
    EXPECT_EQ(cyScreen / 2 - w.Height() / 2, w.window.top);
    EXPECT_EQ(hwnd, FocusIn(hwnd)) << "the window itself starts with the focus";
    EXPECT_EQ(1u, launcher.Windows().size());
}

TEST(LaunchWnd, DefaultTitleWithoutCaption)
{
    CdFolder cd;
    ASSERT_TRUE(cd.WriteInfo("[Products]\r\nCount=2\r\nBitmap=IMAGE.BMP\r\nCaption=\r\n"));
    ASSERT_TRUE(cd.WriteFile("IMAGE.BMP", RichBitmap(300, 201)));
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hwnd = launcher.WaitForWindowTitled("Velmar Setup");
    ASSERT_NE(nullptr, hwnd) << "the launcher shows no window titled Velmar Setup";
    EXPECT_TRUE(Children(hwnd).empty()) << "no product has a section";
}

// ---- The product column -------------------------------------------------------------------

struct ColumnCase
{
    int nCount;
    bool bNewLook;
};

// Top and bottom of every row, as the column of the bitmap face defines them.
const int kRowEdges[7][7] = {
    {}, {},
    { 0, 220, 439 },
    { 0, 146, 292, 439 },
    { 0, 110, 220, 330, 439 },
    { 0, 88, 176, 264, 352, 439 },
    { 0, 73, 146, 219, 292, 365, 439 },
};

RECT ExpectedRow(const WindowInfo& w, int nCount, int nRow, bool bNewLook)
{
    int cw = w.ClientWidth();
    RECT rc = { cw - 198, kRowEdges[nCount][nRow], bNewLook ? cw - 1 : cw,
                kRowEdges[nCount][nRow + 1] };
    if (bNewLook && nRow == nCount - 1)
        rc.bottom = 438;
    return rc;
}

void ExpectButtons(HWND hwnd, int nCount, const std::vector<int>& present, bool bNewLook)
{
    WindowInfo w = Inspect(hwnd);
    std::vector<WindowInfo> kids = Children(hwnd);
    ASSERT_EQ(present.size(), kids.size());
    for (size_t i = 0; i < present.size(); ++i) {
        int n = present[i];
        HWND hButton = GetDlgItem(hwnd, ProductButtonId(n));
        ASSERT_NE(nullptr, hButton) << "product " << n << " has no button";
        WindowInfo b = Inspect(hButton);
        EXPECT_EQ("Button", b.className);
        EXPECT_EQ(Hex(0x5000000B), Hex(b.style)) << "product " << n;
        EXPECT_EQ("Product " + std::to_string(n), b.text);
        EXPECT_EQ(RectText(ExpectedRow(w, nCount, n - 1, bNewLook)), RectText(ClientRectOf(w, b)))
            << nCount << " products, product " << n << (bNewLook ? ", new look" : ", old look");
    }
}

class LaunchWndColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(LaunchWndColumn, RowsForEachCount)
{
    const ColumnCase& c = GetParam();
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(c.nCount, FullProducts(c.nCount)),
                        RichBitmap(300, 201), c.bNewLook ? "" : "nt351");
    ASSERT_NE(nullptr, hwnd);
    WindowInfo w = Inspect(hwnd);
    // The old look asks for a window without the client edge, one vertical
    // border smaller (Wine then draws a frame of its own size).
    EXPECT_EQ(c.bNewLook, (w.exStyle & WS_EX_CLIENTEDGE) != 0);
    EXPECT_EQ(c.bNewLook ? 649 : 641, w.Width());
    EXPECT_EQ(c.bNewLook ? 468 : 459, w.Height());
    std::vector<int> all;
    for (int n = 1; n <= c.nCount; ++n)
        all.push_back(n);
    ExpectButtons(hwnd, c.nCount, all, c.bNewLook);
}

INSTANTIATE_TEST_SUITE_P(Counts, LaunchWndColumn,
    ::testing::Values(ColumnCase{ 2, true }, ColumnCase{ 3, true }, ColumnCase{ 4, true },
                      ColumnCase{ 5, true }, ColumnCase{ 6, true }, ColumnCase{ 2, false },
                      ColumnCase{ 3, false }, ColumnCase{ 4, false }, ColumnCase{ 5, false },
                      ColumnCase{ 6, false }),
    [](const ::testing::TestParamInfo<ColumnCase>& i) {
        return std::to_string(i.param.nCount) + (i.param.bNewLook ? "NewLook" : "OldLook");
    });

TEST(LaunchWnd, ProductsWithoutButtonLeaveTheirPlaceEmpty)
{
    std::vector<Product> products = FullProducts(6);
    products[2].strButton2.clear();       // a section without Button2
    products[4].strKey.clear();           // no Product5 key at all
    products[5].bSection = false;         // Product6 names a section that is not there
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(6, products), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    ExpectButtons(hwnd, 6, { 1, 2, 4 }, true);
}

TEST(LaunchWnd, CountAboveSixIsReportedBeforeTheWindow)
{
    CdFolder cd;
    ASSERT_TRUE(cd.WriteInfo(InfoText(7, FullProducts(7))));
    ASSERT_TRUE(cd.WriteFile("IMAGE.BMP", RichBitmap(300, 201)));
    ASSERT_TRUE(cd.AddProbe());
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));

    HWND hBox = launcher.WaitForWindow();
    ASSERT_NE(nullptr, hBox);
    WindowInfo box = Inspect(hBox);
    EXPECT_EQ("Internal Error", box.text);
    EXPECT_EQ("Too many products defined - 'Count=' is wrong.",
              TextOf(GetDlgItem(hBox, IDC_MSG_TEXT)));
    EXPECT_EQ(nullptr, box.owner) << "the launcher window does not own it yet";
    EXPECT_EQ(1u, launcher.Windows().size()) << "the launcher window is not shown yet";

    ASSERT_TRUE(ClickCenter(GetDlgItem(hBox, IDOK)));
    HWND hwnd = FindLauncherWindow(launcher);
    ASSERT_NE(nullptr, hwnd);
    ExpectButtons(hwnd, 6, { 1, 2, 3, 4, 5, 6 }, true);
}

TEST(LaunchWnd, CountZeroOrBelowShowsNoButtonsAndNoMessage)
{
    for (int nCount : { 0, -2 }) {
        CdFolder cd;
        Process launcher;
        HWND hwnd = StartCd(cd, launcher, InfoText(nCount, FullProducts(6)), RichBitmap(300, 201));
        ASSERT_NE(nullptr, hwnd) << nCount;
        EXPECT_TRUE(Children(hwnd).empty()) << nCount;
        EXPECT_EQ(1u, launcher.Windows().size()) << "no message for a count of " << nCount;
        Tab();
        EXPECT_EQ(hwnd, FocusIn(hwnd)) << "Tab keeps the focus on the window";
        ShiftTab();
        EXPECT_EQ(hwnd, FocusIn(hwnd));
    }
}

// ---- Focus ---------------------------------------------------------------------------------

HWND Button(HWND hwnd, int n)
{
    return GetDlgItem(hwnd, ProductButtonId(n));
}

// Presses Tab (or Shift+Tab) once per expected stop and checks where the
// focus went; 0 stands for the window itself.
void ExpectTabWalk(HWND hwnd, bool bBackwards, const std::vector<int>& stops)
{
    for (size_t i = 0; i < stops.size(); ++i) {
        bBackwards ? ShiftTab() : Tab();
        HWND hWant = stops[i] ? Button(hwnd, stops[i]) : hwnd;
        EXPECT_EQ(hWant, FocusIn(hwnd)) << (bBackwards ? "Shift+Tab" : "Tab") << " step " << i + 1
                                        << " should reach " << (stops[i] ? "product " : "the window")
                                        << (stops[i] ? std::to_string(stops[i]) : "");
    }
}

TEST(LaunchWnd, TabRingWithAllSix)
{
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(6, FullProducts(6)), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    ASSERT_EQ(hwnd, FocusIn(hwnd));
    ExpectTabWalk(hwnd, false, { 1, 2, 3, 4, 5, 6, 0, 1 });
    ExpectTabWalk(hwnd, true, { 0, 6, 5, 4, 3, 2, 1, 0 });
}

TEST(LaunchWnd, TabRingSkipsMissingProducts)
{
    std::vector<Product> products = FullProducts(5);
    products[2].strButton2.clear();
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(5, products), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    ASSERT_EQ(hwnd, FocusIn(hwnd));
    ExpectTabWalk(hwnd, false, { 1, 2, 4, 5, 0, 1 });
    ExpectTabWalk(hwnd, true, { 0, 5, 4, 2, 1, 0 });
}

POINT CenterOf(HWND hwnd, HWND hChild)
{
    WindowInfo w = Inspect(hwnd);
    RECT rc = ClientRectOf(w, Inspect(hChild));
    return { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
}

void MouseButton(bool bDown)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
    Sleep(60);
}

TEST(LaunchWnd, FocusFollowsTheMouse)
{
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(6, FullProducts(6)), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(MoveMouse(hwnd, CenterOf(hwnd, Button(hwnd, 3))));
    EXPECT_EQ(Button(hwnd, 3), FocusIn(hwnd));
    ASSERT_TRUE(MoveMouse(hwnd, CenterOf(hwnd, Button(hwnd, 5))));
    EXPECT_EQ(Button(hwnd, 5), FocusIn(hwnd));
    ASSERT_TRUE(MoveMouse(hwnd, { 200, 200 }));
    EXPECT_EQ(hwnd, FocusIn(hwnd)) << "over the image no button keeps the focus";
    ASSERT_TRUE(MoveMouse(hwnd, { 5, 430 }));
    ASSERT_TRUE(MoveMouse(hwnd, CenterOf(hwnd, Button(hwnd, 1))));
    ASSERT_TRUE(MoveMouse(hwnd, { 300, 10 }));
    EXPECT_EQ(hwnd, FocusIn(hwnd));

    // With the left button held, moving onto a button does not move the focus.
    MouseButton(true);
    ASSERT_TRUE(MoveMouse(hwnd, CenterOf(hwnd, Button(hwnd, 2))));
    EXPECT_EQ(hwnd, FocusIn(hwnd)) << "the focus moved during a drag";
    MouseButton(false);
    EXPECT_TRUE(cd.ProbeRecords().empty()) << "a release without a press is no click";
}

// ---- Clicks ---------------------------------------------------------------------------------

TEST(LaunchWnd, ClickStartsTheProductAndTheLauncherEnds)
{
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(3, FullProducts(3)), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(ClickCenter(Button(hwnd, 2)));
    DWORD nCode = 0xFFFFFFFF;
    ASSERT_TRUE(launcher.WaitForExit(kExitMs, &nCode)) << "the launcher stayed open";
    EXPECT_EQ(0u, nCode);
    ASSERT_TRUE(WaitUntil([&] { return !cd.ProbeRecords().empty(); }));
    EXPECT_EQ(1u, cd.ProbeRecords().size());
}

TEST(LaunchWnd, FailedStartKeepsTheWindowAndBlocksItWhileReporting)
{
    std::vector<Product> products = FullProducts(3);
    products[0].strSetup = "NOSUCH.EXE";
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(3, products), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(ClickCenter(Button(hwnd, 1)));

    HWND hBox = launcher.WaitForOtherWindow(hwnd);
    ASSERT_NE(nullptr, hBox);
    WindowInfo box = Inspect(hBox);
    EXPECT_EQ("Internal Error", box.text);
    EXPECT_EQ("Unable to start setup program.", TextOf(GetDlgItem(hBox, IDC_MSG_TEXT)));
    EXPECT_EQ(hwnd, box.owner);
    EXPECT_FALSE(IsWindowEnabled(hwnd)) << "the window takes input behind its message box";

    // Neither the mouse nor a click reaches the window meanwhile.
    ASSERT_TRUE(MoveMouse(hwnd, CenterOf(hwnd, Button(hwnd, 2))));
    EXPECT_NE(Button(hwnd, 2), FocusIn(hwnd));
    Click(hwnd, CenterOf(hwnd, Button(hwnd, 3)));
    Sleep(300);
    EXPECT_TRUE(cd.ProbeRecords().empty()) << "a click went through the message box";

    ASSERT_TRUE(ClickCenter(GetDlgItem(hBox, IDOK)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hBox); }));
    EXPECT_TRUE(launcher.Running());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(3u, Children(hwnd).size());
}

// ---- Pixels ---------------------------------------------------------------------------------

// Where a 640 x 480 image lies, and so also the place of one that does not
// load, which counts as that size.
const RECT kFullScreenPlace = { 0, -20, 640, 460 };

struct ImageCase
{
    const char* name;
    int cx, cy;
    RECT rc;                     // where it must lie in the 639 x 439 client area
    bool bTopDown;               // rows stored top row first (a negative height)
};

// The picture is decoded from its bottom-up file, so a top-down file must
// show the same pixels at the same place.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class LaunchWndImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(LaunchWndImage, CenteredAndAsTheDecoderSeesIt)
{
    const ImageCase& c = GetParam();
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(2, FullProducts(2)), RichBitmap(c.cx, c.cy, c.bTopDown));
    ASSERT_NE(nullptr, hwnd);
    std::vector<COLORREF> decoded;
    ASSERT_TRUE(cd.WriteFile("DECODE.BMP", RichBitmap(c.cx, c.cy)));
    ASSERT_TRUE(DecodeWithImageMagick(cd.Path("DECODE.BMP"), c.cx, c.cy, &decoded));
    ExpectImageAt(hwnd, SettledShot(hwnd), c.rc, decoded);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LaunchWndImage,
    ::testing::Values(ImageCase{ "Small", 300, 201, { 169, 119, 469, 320 }, false },
                      ImageCase{ "FullScreen", 640, 480, kFullScreenPlace, false },
                      ImageCase{ "ClientSized", 639, 439, { 0, 0, 639, 439 }, false },
                      ImageCase{ "SmallTopDown", 300, 201, { 169, 119, 469, 320 }, true },
                      ImageCase{ "FullScreenTopDown", 640, 480, kFullScreenPlace, true }),
    [](const ::testing::TestParamInfo<ImageCase>& i) { return std::string(i.param.name); });

// A launcher deep in a folder tree, past the 127 characters that OpenFile
// takes, still shows the bitmap that lies beside it, whatever the current
// folder.
TEST(LaunchWndPixels, ImageFoundAtTheEndOfALongPath)
{
    std::string strDeep;
    for (int i = 0; i < 6; ++i)
        strDeep += "Installation media folder " + std::to_string(i) + "\\";
    CdFolder cd(strDeep + "SETUP.EXE");
    ASSERT_GT(cd.ExePath().size(), 140u);
    ParkMouse();
    ASSERT_TRUE(cd.WriteInfo(InfoText(2, FullProducts(2))));
    ASSERT_TRUE(cd.WriteFile(strDeep + "IMAGE.BMP", RichBitmap(300, 201)));
    Process launcher;
    StartOptions opt;
    opt.curDir = cd.Dir();
    ASSERT_TRUE(launcher.Start(cd, opt));
    HWND hwnd = FindLauncherWindow(launcher);
    ASSERT_NE(nullptr, hwnd);
    BringToFront(hwnd);
    std::vector<COLORREF> decoded;
    ASSERT_TRUE(cd.WriteFile("DECODE.BMP", RichBitmap(300, 201)));   // same bytes, short path
    ASSERT_TRUE(DecodeWithImageMagick(cd.Path("DECODE.BMP"), 300, 201, &decoded));
    ExpectImageAt(hwnd, SettledShot(hwnd), RECT{ 169, 119, 469, 320 }, decoded);
}

// A file that does not load, one without a colour table and one that loads
// but cannot be drawn show the button-face colour where the image would be,
// black around it.
TEST(LaunchWndPixels, UnshownImageLeavesButtonFace)
{
    struct Case { const char* name; std::string image; RECT rc; } cases[] = {
        { "missing", "", kFullScreenPlace },
        { "24-bit", SolidBitmapFile(100, 50, RGB(255, 0, 0)).Str(), { 269, 194, 369, 244 } },
        // Run-length data may not be stored top-down.
        { "top-down run-length", HeaderBitmapFile(100, -50, 8, BI_RLE8, 16, 64).Str(), { 269, 194, 369, 244 } },
    };
    COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases) {
        CdFolder cd;
        Process launcher;
        HWND hwnd = StartCd(cd, launcher, InfoText(2, FullProducts(2)), c.image);
        ASSERT_NE(nullptr, hwnd) << c.name;
        int cx = c.rc.right - c.rc.left, cy = c.rc.bottom - c.rc.top;
        ExpectImageAt(hwnd, SettledShot(hwnd), c.rc,
                      std::vector<COLORREF>(static_cast<size_t>(cx) * cy, crFace));
    }
}

// Colours met inside a button, its frame left out.
std::set<COLORREF> InnerColors(HWND hwnd, const ClientShot& shot, HWND hButton)
{
    RECT rc = ClientRectOf(Inspect(hwnd), Inspect(hButton));
    std::set<COLORREF> out;
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
        for (int x = rc.left + 1; x < rc.right - 1; ++x)
            out.insert(shot.At(x, y));
    return out;
}

// The black face framed one pixel wide in the shadow colour.
void ExpectFaceAndFrame(HWND hwnd, const ClientShot& shot, HWND hButton)
{
    RECT rc = ClientRectOf(Inspect(hwnd), Inspect(hButton));
    COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    int nWrong = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            bool bFrame = y == rc.top || y == rc.bottom - 1 || x == rc.left || x == rc.right - 1;
            COLORREF cr = shot.At(x, y);
            if (bFrame ? cr != crShadow : false)
                ++nWrong;
        }
    EXPECT_EQ(0, nWrong) << "frame pixels not in the shadow colour " << Hex(crShadow);
    // Near the corners, away from the caption, the face is black.
    EXPECT_EQ(Hex(kBlack), Hex(shot.At(rc.left + 2, rc.top + 2)));
    EXPECT_EQ(Hex(kBlack), Hex(shot.At(rc.right - 3, rc.bottom - 3)));
}

// The bounding box of the caption: pixels that are neither black nor frame.
RECT CaptionBox(HWND hwnd, const ClientShot& shot, HWND hButton)
{
    RECT rc = ClientRectOf(Inspect(hwnd), Inspect(hButton));
    RECT box = { 100000, 100000, -1, -1 };
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
        for (int x = rc.left + 1; x < rc.right - 1; ++x)
            if (shot.At(x, y) != kBlack) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST(LaunchWndPixels, ButtonLooksUnfocusedFocusedAndPressed)
{
    CdFolder cd;
    Process launcher;
    // r = 300 reaches the button as red 44.
    HWND hwnd = StartCd(cd, launcher, InfoText(2, FullProducts(2), "r=300\r\ng=128\r\nb=0\r\n"),
                        RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    const COLORREF crFocus = RGB(44, 128, 0);
    HWND h1 = Button(hwnd, 1), h2 = Button(hwnd, 2);

    ClientShot plain = SettledShot(hwnd);
    for (HWND h : { h1, h2 }) {
        ExpectFaceAndFrame(hwnd, plain, h);
        std::set<COLORREF> colors = InnerColors(hwnd, plain, h);
        EXPECT_TRUE(colors.count(kWhite)) << "an unfocused caption is white";
        EXPECT_FALSE(colors.count(crFocus));
    }
    RECT rcPlain2 = CaptionBox(hwnd, plain, h2);
    // The caption block sits in the middle of the button.
    RECT rc2 = ClientRectOf(Inspect(hwnd), Inspect(h2));
    EXPECT_LE(abs((rcPlain2.top - rc2.top) - (rc2.bottom - rcPlain2.bottom)), 4)
        << RectText(rcPlain2) << " in " << RectText(rc2);

    Tab();
    ASSERT_EQ(h1, FocusIn(hwnd));
    ClientShot focused = SettledShot(hwnd);
    ExpectFaceAndFrame(hwnd, focused, h1);
    std::set<COLORREF> colors1 = InnerColors(hwnd, focused, h1);
    EXPECT_TRUE(colors1.count(crFocus)) << "no caption pixel in the focus colour; "
                                         << focused.Save("focused");
    EXPECT_FALSE(colors1.count(kWhite));
    EXPECT_TRUE(InnerColors(hwnd, focused, h2).count(kWhite));

    // Held down: white again, and one pixel right and down.
    ASSERT_TRUE(MoveMouse(hwnd, CenterOf(hwnd, h2)));
    ASSERT_EQ(h2, FocusIn(hwnd));
    MouseButton(true);
    ClientShot pressed = SettledShot(hwnd);
    ExpectFaceAndFrame(hwnd, pressed, h2);
    EXPECT_TRUE(InnerColors(hwnd, pressed, h2).count(kWhite)) << pressed.Save("pressed");
    EXPECT_FALSE(InnerColors(hwnd, pressed, h2).count(crFocus));
    RECT rcPressed2 = CaptionBox(hwnd, pressed, h2);
    OffsetRect(&rcPlain2, 1, 1);
    EXPECT_EQ(RectText(rcPlain2), RectText(rcPressed2));
    int nWrong = 0;
    for (int y = rcPlain2.top; y < rcPlain2.bottom; ++y)
        for (int x = rcPlain2.left; x < rcPlain2.right; ++x)
            nWrong += pressed.At(x, y) != plain.At(x - 1, y - 1);
    EXPECT_EQ(0, nWrong) << "the pressed caption is not the plain one moved by (1, 1)";

    // Let go away from the button: no click.
    ASSERT_TRUE(MoveMouse(hwnd, { 100, 100 }));
    MouseButton(false);
    Sleep(200);
    EXPECT_TRUE(cd.ProbeRecords().empty());
}

TEST(LaunchWndPixels, UnsetFocusColorPaintsMagenta)
{
    for (const char* pszColor : { "r=0\r\ng=0\r\nb=0\r\n", "" }) {
        CdFolder cd;
        Process launcher;
        HWND hwnd = StartCd(cd, launcher, InfoText(2, FullProducts(2), pszColor),
                            RichBitmap(300, 201));
        ASSERT_NE(nullptr, hwnd);
        Tab();
        ASSERT_EQ(Button(hwnd, 1), FocusIn(hwnd));
        ClientShot shot = SettledShot(hwnd);
        std::set<COLORREF> colors = InnerColors(hwnd, shot, Button(hwnd, 1));
        EXPECT_TRUE(colors.count(kMagenta)) << (*pszColor ? "r, g, b all 0" : "no r, g, b");
        EXPECT_FALSE(colors.count(kWhite));
    }
}

// Rows of the button that hold caption pixels, as runs of consecutive rows.
int TextLines(HWND hwnd, const ClientShot& shot, HWND hButton)
{
    RECT rc = ClientRectOf(Inspect(hwnd), Inspect(hButton));
    int nRuns = 0;
    bool bInRun = false;
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y) {
        bool bText = false;
        for (int x = rc.left + 1; x < rc.right - 1 && !bText; ++x)
            bText = shot.At(x, y) != kBlack;
        if (bText && !bInRun)
            ++nRuns;
        bInRun = bText;
    }
    return nRuns;
}

// A Button2 of "Install\nTools": its caption and the lines it shows.
void ExpectCaptionBreak(bool bConverted)
{
    std::vector<Product> products = FullProducts(2);
    products[0].strButton2 = "Install\\nTools";
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(2, products), RichBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(bConverted ? "Install\r\nTools" : "Install\\nTools", TextOf(Button(hwnd, 1)));
    ClientShot shot = SettledShot(hwnd);
    EXPECT_EQ(bConverted ? 2 : 1, TextLines(hwnd, shot, Button(hwnd, 1))) << shot.Save("caption");
    EXPECT_EQ(1, TextLines(hwnd, shot, Button(hwnd, 2)));
}

TEST(LaunchWndPixels, CaptionLineBreakUnderCodePage1252)
{
    ExpectCaptionBreak(true);
}

TEST(LaunchWndCp1250, CaptionLineBreakConverted)
{
    ExpectCaptionBreak(true);
}

TEST(LaunchWndCp932, CaptionBackslashNKept)
{
    ExpectCaptionBreak(false);
}

// ---- A 256-colour palette display ---------------------------------------------------------

// A bitmap that portico-cd picture made from a PNG: the launcher shows it
// with the picture's area exactly left of the buttons, every pixel as the
// bitmap's own decode has it.
TEST(LaunchWndPixels, PorticoCdPictureLiesLeftOfTheButtons)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    std::string strPng = ToUnixPath(cd.Path("PHOTO.PNG")), strBmp = ToUnixPath(cd.Path("IMAGE.BMP"));
    std::string strOutput;
    ASSERT_EQ(0, RunUnix({ "convert", "-size", "800x600", "-seed", "5", "plasma:fractal", strPng }, &strOutput))
        << strOutput;
    ASSERT_EQ(0, RunUnix({ PorticoCdUnix(), "picture", strPng, strBmp, "--fill" }, &strOutput)) << strOutput;
    std::string strImage;
    ASSERT_TRUE(ReadFileBytes(cd.Path("IMAGE.BMP"), &strImage));
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(2, FullProducts(2)), strImage);
    ASSERT_NE(nullptr, hwnd);
    std::vector<COLORREF> decoded;
    ASSERT_TRUE(DecodeWithImageMagick(cd.Path("IMAGE.BMP"), 639, 439, &decoded));
    ClientShot shot = SettledShot(hwnd);
    ExpectImageAt(hwnd, shot, { 0, 0, 639, 439 }, decoded);
    // The picture itself reaches the column: --fill left no margin.
    EXPECT_NE(Hex(RGB(0, 0, 0)), Hex(shot.At(440, 200)));
}

TEST(LaunchWndDepth8, BitmapFaceInTheImagesOwnColors)
{
    CdFolder cd;
    Process launcher;
    HWND hwnd = StartCd(cd, launcher, InfoText(2, FullProducts(2)), VgaBitmap(300, 201));
    ASSERT_NE(nullptr, hwnd) << "no bitmap face on a 256-colour display";
    EXPECT_NE("#32770", Inspect(hwnd).className);
    EXPECT_EQ(2u, Children(hwnd).size());
    std::vector<COLORREF> decoded;
    ASSERT_TRUE(DecodeWithImageMagick(cd.Path("IMAGE.BMP"), 300, 201, &decoded));
    ExpectImageAt(hwnd, SettledShot(hwnd), { 169, 119, 469, 320 }, decoded);
}

}  // namespace
