// The backdrop window in-process: where LoadImageFile puts the image, what
// the erase-background paint leaves in a memory bitmap for full, partial and
// empty clip boxes, and the palette handlers on a 256-colour display.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "launcher/BitmapWnd.h"
#include "tests/BitmapBytes.h"
#include "tests/MemorySurface.h"
#include "tests/TempFiles.h"

namespace {

const int kClientWidth = 639;
const int kClientHeight = 439;
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kSentinel = RGB(1, 2, 3);

class CTestBitmapWnd : public CBitmapWnd
{
public:
    using CBitmapWnd::LoadImageFile;
};

std::vector<uint32_t> RichTable()
{
    std::vector<uint32_t> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(RGB(i, (i * 37) & 0xFF, 255 - ((i * 11) & 0xFF)));
    return table;
}

uint32_t RichIndex(int x, int y)
{
    return (x * 7 + y * 13) & 0xFF;
}

std::string RichBitmap(int nWidth, int nHeight, bool bTopDown = false)
{
    return BitmapFile(nWidth, nHeight, 8, RichTable(), RichIndex, bTopDown).Str();
}

std::string RedBitmap24(int nWidth, int nHeight)
{
    return SolidBitmapFile(nWidth, nHeight, RGB(255, 0, 0)).Str();
}

// A hidden backdrop window with a 639 x 439 client area, and a memory
// bitmap of that size to paint into.
class BitmapWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWnd = new CTestBitmapWnd;
        ASSERT_TRUE(m_pWnd);
        RECT rc = { 0, 0, kClientWidth, kClientHeight };
        ASSERT_TRUE(m_pWnd->Create(nullptr, "backdrop", WS_POPUP, rc));
        RECT rcClient;
        m_pWnd->GetClientRect(&rcClient);
        SetWindowPos(m_pWnd->m_hWnd, nullptr, 0, 0, 2 * kClientWidth - rcClient.right,
                     2 * kClientHeight - rcClient.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pWnd->GetClientRect(&rcClient);
        ASSERT_EQ(kClientWidth, rcClient.right);
        ASSERT_EQ(kClientHeight, rcClient.bottom);

        ASSERT_TRUE(m_surface.Ok());
        m_hDC = m_surface.Dc();
    }

    void TearDown() override
    {
        if (m_pWnd && m_pWnd->m_hWnd)
            m_pWnd->DestroyWindow();      // deletes the object
        for (const std::string& s : m_files)
            DeleteFileA(s.c_str());
    }

    void Load(const char* pszName, const std::string& strBytes)
    {
        std::string strPath = TempPath(pszName);
        if (!strBytes.empty()) {
            ASSERT_TRUE(WriteFileBytes(strPath, strBytes));
            m_files.push_back(strPath);
        } else {
            DeleteFileA(strPath.c_str());
        }
        m_pWnd->LoadImageFile(strPath.c_str());
    }

    // Sends the erase-background message with the memory context after
    // filling the bitmap with the sentinel; returns the handler's answer.
    LRESULT Erase()
    {
        m_surface.Fill(kSentinel);
        LRESULT r = SendMessageA(m_pWnd->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC), 0);
        GdiFlush();
        return r;
    }

    COLORREF At(int x, int y) const { return m_surface.At(x, y); }

    // Counts the pixels that differ from want(x, y) inside rcArea.
    int CountWrong(const RECT& rcArea, const std::function<COLORREF(int, int)>& want) const
    {
        int nWrong = 0;
        for (int y = rcArea.top; y < rcArea.bottom; ++y)
            for (int x = rcArea.left; x < rcArea.right; ++x)
                if (At(x, y) != want(x, y) && ++nWrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << At(x, y)
                                  << ", want 0x" << want(x, y);
        return nWrong;
    }

    CTestBitmapWnd* m_pWnd = nullptr;
    HDC m_hDC = nullptr;
    MemorySurface m_surface{ kClientWidth, kClientHeight };
    std::vector<std::string> m_files;
};

std::string RectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ")-("
        + std::to_string(rc.right) + ", " + std::to_string(rc.bottom) + ")";
}

TEST_F(BitmapWndTest, ImageCenteredInTheClientArea)
{
    EXPECT_EQ("(0, 0)-(640, 480)", RectText(m_pWnd->ImageRect())) << "before any load";
    struct Case { const char* name; std::string bytes; const char* rc; } cases[] = {
        { "small.bmp", RichBitmap(300, 201), "(169, 119)-(469, 320)" },
        { "exact.bmp", RichBitmap(639, 439), "(0, 0)-(639, 439)" },
        { "wide.bmp", RichBitmap(643, 20), "(-2, 209)-(641, 229)" },
        { "rgb24.bmp", RedBitmap24(100, 50),
          "(269, 194)-(369, 244)" },
        // A file that does not load counts as 640 x 480: the one place in
        // these tests where that size's overhang is asserted.
        { "missing.bmp", "", "(0, -20)-(640, 460)" },
    };
    for (const Case& c : cases) {
        Load(c.name, c.bytes);
        EXPECT_EQ(c.rc, RectText(m_pWnd->ImageRect())) << c.name;
    }
}

// Top-down: placed by its real height, where the bottom-up file lies.
TEST_F(BitmapWndTest, TopDownImageLiesWhereTheBottomUpOneDoes)
{
    for (SIZE size : { SIZE{ 300, 201 }, SIZE{ 640, 480 } }) {
        Load("bottom-up.bmp", RichBitmap(size.cx, size.cy));
        std::string strBottomUp = RectText(m_pWnd->ImageRect());
        Load("top-down.bmp", RichBitmap(size.cx, size.cy, true));
        EXPECT_EQ(strBottomUp, RectText(m_pWnd->ImageRect())) << size.cx << " x " << size.cy;
    }
}

TEST_F(BitmapWndTest, EraseDrawsTheImageOnBlack)
{
    Load("small.bmp", RichBitmap(300, 201));
    ASSERT_EQ(TRUE, Erase());
    std::vector<uint32_t> table = RichTable();
    RECT rcAll = { 0, 0, kClientWidth, kClientHeight };
    RECT rcImage = m_pWnd->ImageRect();
    EXPECT_EQ(0, CountWrong(rcAll, [&](int x, int y) {
        POINT pt = { x, y };
        return PtInRect(&rcImage, pt) ? table[RichIndex(x - 169, y - 119)] : kBlack;
    }));
    // The exclusion of the image does not outlive the paint.
    HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(0, GetClipRgn(m_hDC, hRgn)) << "a clipping region was left in the context";
    DeleteObject(hRgn);
}

TEST_F(BitmapWndTest, EraseKeepsToTheClipBox)
{
    Load("full.bmp", RichBitmap(640, 480));
    std::vector<uint32_t> table = RichTable();
    RECT rcClip = { 100, 50, 260, 130 };
    HRGN hRgn = CreateRectRgnIndirect(&rcClip);
    SelectClipRgn(m_hDC, hRgn);
    DeleteObject(hRgn);
    ASSERT_EQ(TRUE, Erase());
    RECT rcAll = { 0, 0, kClientWidth, kClientHeight };
    EXPECT_EQ(0, CountWrong(rcAll, [&](int x, int y) {
        POINT pt = { x, y };
        if (!PtInRect(&rcClip, pt))
            return COLORREF(RGB(1, 2, 3));
        return COLORREF(table[RichIndex(x, y + 20)]);
    }));
}

TEST_F(BitmapWndTest, EmptyClipBoxPaintsNothing)
{
    Load("small.bmp", RichBitmap(300, 201));
    HRGN hEmpty = CreateRectRgn(0, 0, 0, 0);
    SelectClipRgn(m_hDC, hEmpty);
    DeleteObject(hEmpty);
    RECT rcBox;
    ASSERT_EQ(NULLREGION, GetClipBox(m_hDC, &rcBox));
    EXPECT_EQ(TRUE, Erase());
    RECT rcAll = { 0, 0, kClientWidth, kClientHeight };
    EXPECT_EQ(0, CountWrong(rcAll, [](int, int) { return COLORREF(RGB(1, 2, 3)); }));
}

TEST_F(BitmapWndTest, UnshownImageLeavesButtonFaceInItsPlace)
{
    COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    struct Case { const char* name; std::string bytes; } cases[] = {
        { "missing.bmp", "" },
        { "rgb24.bmp", RedBitmap24(100, 50) },
    };
    for (const Case& c : cases) {
        Load(c.name, c.bytes);
        ASSERT_EQ(TRUE, Erase());
        RECT rcImage = m_pWnd->ImageRect();
        RECT rcAll = { 0, 0, kClientWidth, kClientHeight };
        EXPECT_EQ(0, CountWrong(rcAll, [&](int x, int y) {
            POINT pt = { x, y };
            return PtInRect(&rcImage, pt) ? crFace : kBlack;
        })) << c.name;
        EXPECT_EQ(FALSE, SendMessageA(m_pWnd->m_hWnd, WM_QUERYNEWPALETTE, 0, 0))
            << c.name << ": no palette to realise";
    }
}

// Files that load but cannot be drawn leave no part of the surface as it
// was: their place gets the button-face colour, as an unshown image's does.
TEST_F(BitmapWndTest, UndrawableImageIsFilledWithButtonFace)
{
    COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    struct Case { const char* name; std::string bytes; const char* rc; } cases[] = {
        // A negative width reports its low 16 bits: 65,409 wide, past both sides.
        { "width-127.bmp", HeaderBitmapFile(-127, 40, 8, BI_RGB, 16, 128 * 40).Str(), "(-32385, 199)-(33024, 239)" },
        { "width65536.bmp", HeaderBitmapFile(65536, 40, 1, BI_RGB, 2, 8192 * 40).Str(), "(319, 199)-(319, 239)" },
        { "height-65536.bmp", HeaderBitmapFile(40, -65536, 1, BI_RGB, 2, 8 * 65536).Str(), "(299, 219)-(339, 219)" },
        { "2bits.bmp", HeaderBitmapFile(40, 30, 2, BI_RGB, 4, 12 * 30).Str(), "(299, 204)-(339, 234)" },
        { "30000bits.bmp", HeaderBitmapFile(40, 30, 30000, BI_RGB, 16, 1024).Str(), "(299, 204)-(339, 234)" },
        { "rle8-topdown.bmp", HeaderBitmapFile(40, -30, 8, BI_RLE8, 16, 64).Str(), "(299, 204)-(339, 234)" },
        { "rle4-topdown.bmp", HeaderBitmapFile(40, -30, 4, BI_RLE4, 16, 64).Str(), "(299, 204)-(339, 234)" },
    };
    RECT rcAll = { 0, 0, kClientWidth, kClientHeight };
    for (const Case& c : cases) {
        Load(c.name, c.bytes);
        EXPECT_EQ(c.rc, RectText(m_pWnd->ImageRect())) << c.name;
        ASSERT_EQ(TRUE, Erase());
        int nMarked = 0;
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x)
                nMarked += At(x, y) == kSentinel;
        EXPECT_EQ(0, nMarked) << c.name << ": pixels left unpainted";
        RECT rcImage = m_pWnd->ImageRect();
        EXPECT_EQ(0, CountWrong(rcAll, [&](int x, int y) {
            POINT pt = { x, y };
            return PtInRect(&rcImage, pt) ? crFace : kBlack;
        })) << c.name;
    }
}

// On a palette display the image's palette is realised when the window is
// asked to, and when another window changed the system palette, but not
// when the window itself did. Wine maps a palette's entries only the first
// time it is realised, so each case starts from a freshly loaded image on a
// window that has not painted yet.
class BitmapWndDepth8 : public BitmapWndTest
{
protected:
    void SetUp() override
    {
        BitmapWndTest::SetUp();
        HDC hScreen = GetDC(nullptr);
        bool bPalette = (GetDeviceCaps(hScreen, RASTERCAPS) & RC_PALETTE) != 0;
        ReleaseDC(nullptr, hScreen);
        ASSERT_TRUE(bPalette) << "this suite runs on a 256-colour palette display";
        Load("small.bmp", RichBitmap(300, 201));
        // Shown, so that it keeps an update region, but without a paint.
        SetWindowPos(m_pWnd->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER
                     | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW);
        ValidateRect(m_pWnd->m_hWnd, nullptr);
    }

    // The part of the client area waiting to be repainted, validated after.
    std::string TakeUpdate()
    {
        RECT rc = {};
        GetUpdateRect(m_pWnd->m_hWnd, &rc, FALSE);
        ValidateRect(m_pWnd->m_hWnd, nullptr);
        return RectText(rc);
    }
};

TEST_F(BitmapWndDepth8, QueryNewPaletteRealisesAndRepaints)
{
    HWND hwnd = m_pWnd->m_hWnd;
    EXPECT_EQ(TRUE, SendMessageA(hwnd, WM_QUERYNEWPALETTE, 0, 0));
    EXPECT_EQ("(0, 0)-(639, 439)", TakeUpdate());
    // Realised already: nothing is remapped and nothing repainted.
    EXPECT_EQ(FALSE, SendMessageA(hwnd, WM_QUERYNEWPALETTE, 0, 0));
    EXPECT_EQ("(0, 0)-(0, 0)", TakeUpdate());
}

TEST_F(BitmapWndDepth8, PaletteChangedBySomeoneElseOnly)
{
    HWND hwnd = m_pWnd->m_hWnd;
    SendMessageA(hwnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(hwnd), 0);
    EXPECT_EQ("(0, 0)-(0, 0)", TakeUpdate()) << "answered its own palette change";
    SendMessageA(hwnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(GetDesktopWindow()), 0);
    EXPECT_EQ("(0, 0)-(639, 439)", TakeUpdate()) << "ignored another window's palette change";
}

}  // namespace
