// The bitmap face, the chooser and the message box at 120, 144 and 192 DPI
// (Wine's LogPixels, which every process sees): the client area, the column
// and each button's rectangle, and the picture made for the scale drawn 1:1.
// Each suite's name gives the rig its DPI.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "res/Products.h"
#include "res/resource.h"
#include "tests/e2e/Harness.h"
#include "tests/e2e/TestBitmaps.h"

using namespace e2e;

namespace {

const char kCaption[] = "Portico DPI CD";

// What the launcher must lay out at each DPI, written out rather than
// computed: 639 x 439, the 198-pixel column and the rows of three products
// (tops 0, 146, 292; the last to 438 in the new look) scaled with MulDiv's
// rounding.
struct DpiLayout
{
    int nDpi;
    int cxClient, cyClient;
    int nColumnLeft, nColumnRight;
    int aRowEdges[4];                     // top of each row, then the last bottom
    const char* pszPicture;               // drawn 1:1, or null when scaled
};

const DpiLayout kLayouts[] = {
    { 120, 799, 549, 551, 798, { 0, 183, 365, 548 }, nullptr },
    { 144, 959, 659, 662, 957, { 0, 219, 438, 657 }, "BACK150.BMP" },
    { 192, 1278, 878, 882, 1276, { 0, 292, 584, 876 }, "BACK200.BMP" },
};

const DpiLayout& LayoutFor(int nDpi)
{
    for (const DpiLayout& l : kLayouts)
        if (l.nDpi == nDpi)
            return l;
    return kLayouts[0];
}

int ScreenDpi()
{
    HDC hdc = GetDC(nullptr);
    int n = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(nullptr, hdc);
    return n;
}

// One colour: where it shows, the 100 % picture was drawn.
std::string SolidBitmap(int cx, int cy, COLORREF cr)
{
    return Bitmap8File(cx, cy, { cr }, [](int, int) { return 0; });
}

std::string PictureSetInfo()
{
    std::string s = std::string("[Products]\r\nCount=3\r\nBitmap=BACK.BMP\r\nBitmap150=BACK150.BMP\r\n"
                                "Bitmap200=BACK200.BMP\r\nCaption=") + kCaption + "\r\n";
    for (int n = 1; n <= 3; ++n)
        s += "Product" + std::to_string(n) + "=P" + std::to_string(n) + "\r\n";
    for (int n = 1; n <= 3; ++n)
        s += "[P" + std::to_string(n) + "]\r\nButton2=Product " + std::to_string(n) + "\r\nSetup=PROBE.EXE\r\n";
    return s;
}

const COLORREF kSolid = RGB(0, 128, 128);

void CheckBitmapFaceAt(int nDpi)
{
    ASSERT_EQ(nDpi, ScreenDpi()) << "the rig did not set LogPixels";
    const DpiLayout& l = LayoutFor(nDpi);
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(PictureSetInfo()));
    ASSERT_TRUE(cd.AddProbe());
    ASSERT_TRUE(cd.WriteFile("BACK.BMP", SolidBitmap(639, 439, kSolid)));
    ASSERT_TRUE(cd.WriteFile("BACK150.BMP", RichBitmap(959, 659)));
    ASSERT_TRUE(cd.WriteFile("BACK200.BMP", RichBitmap(1278, 878)));
    SetCursorPos(0, 0);
    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hwnd = launcher.WaitForWindowTitled(kCaption);
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(WaitUntil([&] { return GetDlgItem(hwnd, IDC_PRODUCT3) != nullptr; }));
    BringToFront(hwnd);

    WindowInfo w = Inspect(hwnd);
    EXPECT_EQ(l.cxClient, w.client.right - w.client.left);
    EXPECT_EQ(l.cyClient, w.client.bottom - w.client.top);
    for (int i = 0; i < 3; ++i) {
        WindowInfo b = Inspect(GetDlgItem(hwnd, ProductButtonId(i + 1)));
        RECT rc = b.window;
        OffsetRect(&rc, -w.client.left, -w.client.top);
        EXPECT_EQ(l.nColumnLeft, rc.left) << "row " << i;
        EXPECT_EQ(l.nColumnRight, rc.right) << "row " << i;
        EXPECT_EQ(l.aRowEdges[i], rc.top) << "row " << i;
        EXPECT_EQ(l.aRowEdges[i + 1], rc.bottom) << "row " << i;
    }

    ClientShot shot = SettledShot(hwnd);
    int cxColumn = l.cxClient - l.nColumnLeft;
    if (l.pszPicture) {
        std::vector<COLORREF> decoded;
        ASSERT_TRUE(DecodeWithImageMagick(cd.Path(l.pszPicture), l.cxClient, l.cyClient, &decoded));
        ExpectImageAt(hwnd, shot, RECT{ 0, 0, l.cxClient, l.cyClient }, decoded, cxColumn);
    } else {
        // 125 %: the 150 % picture, shrunk to the window, not the 100 % one
        // stretched.
        int nSolid = 0;
        for (int y = 0; y < l.cyClient; y += 7)
            for (int x = 0; x < l.nColumnLeft; x += 7)
                nSolid += shot.At(x, y) == kSolid;
        EXPECT_LT(nSolid, 10) << "the 100 % picture shows; screenshot " << shot.Save("dpi");
        EXPECT_NE(RGB(0, 0, 0), shot.At(l.nColumnLeft - 1, l.cyClient - 1)) << "the picture fills the window";
    }
    PostClose(hwnd);
    ExpectCleanExit(launcher);
}

// The dialogs are laid out in dialog units, which follow the font and so
// the DPI: at 192 both are about twice their size at 96 (the chooser's
// template is 235 x 136 units; Wine's dialog font has base units of 6 x 12).
TEST(DialogsDpi192, ChooserAndMessageBoxGrowWithTheFont)
{
    ASSERT_EQ(192, ScreenDpi());
    CdFolder cd;
    ASSERT_TRUE(cd.WriteInfo("[Products]\r\nCount=2\r\nProduct1=A\r\nProduct2=B\r\n[A]\r\nButton=&A\r\n"
                             "Setup=PROBE.EXE\r\n[B]\r\nButton=&B\r\nSetup=PROBE.EXE\r\n"));
    Process chooser;
    HWND hDlg = StartForDialog(cd, chooser);
    ASSERT_NE(nullptr, hDlg);
    WindowInfo d = Inspect(hDlg);
    int cx = d.client.right - d.client.left;
    EXPECT_GE(cx, 2 * 235 * 6 / 4 * 9 / 10) << "the chooser did not grow";
    EXPECT_LE(cx, 2 * 235 * 6 / 4 * 11 / 10);
    EXPECT_EQ(TemplateClientSize(IDD_PRODUCTS).cx, cx) << "as the template's units give here";
    PostClose(hDlg);
    ExpectCleanExit(chooser);

    CdFolder one("ONE.EXE");
    ASSERT_TRUE(one.WriteInfo("[Products]\r\nCount=1\r\n"));
    Process box;
    HWND hBox = StartForDialog(one, box);
    ASSERT_NE(nullptr, hBox);
    WindowInfo b = Inspect(hBox);
    EXPECT_GE(b.client.right - b.client.left, 2 * 175 * 6 / 4 * 9 / 10) << "the message box did not grow";
    PostClose(hBox);
    ExpectCleanExit(box);
}

}  // namespace

TEST(LaunchWndDpi120, ClientColumnAndTheShrunkPicture)
{
    CheckBitmapFaceAt(120);
}

TEST(LaunchWndDpi144, ClientColumnAndThePictureFor150)
{
    CheckBitmapFaceAt(144);
}

TEST(LaunchWndDpi192, ClientColumnAndThePictureFor200)
{
    CheckBitmapFaceAt(192);
}
