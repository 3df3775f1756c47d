// The product button's painting, done into a memory bitmap: the black face
// and its frame, the caption's colour and place for each owner-draw state,
// wrapping and ampersands, and the device context left as it was found.
#include <algorithm>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "classlib/FrameWnd.h"
#include "launcher/ProductButton.h"
#include "res/Products.h"
#include "tests/MemorySurface.h"

namespace {

// Calls the button's DrawItem directly with a hand-made DRAWITEMSTRUCT and then checks the pixels
// it left in a memory surface. Paint fills the surface with a sentinel colour, sets the caption,
// draws and flushes. Count, CaptionBox and Lines then read the inner pixels, using the height that
// the last Paint stored in m_nHeight, so they describe that paint only. The tests compare colours,
// boxes and whole pixel blocks between paints.
const int kWidth = 198;
const int kHeight = 73;
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kMagenta = RGB(255, 0, 255);
// Close to black but not equal to it, so an unpainted inner pixel counts as caption in CaptionBox
// and Lines.
const COLORREF kSentinel = RGB(1, 2, 3);

// A hidden parent with one product button, and a 24-bit bitmap to paint in.
class ProductButtonPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pParent = new CFrameWnd;
        ASSERT_TRUE(m_pParent);
        RECT rc = { 0, 0, 400, 300 };
        ASSERT_TRUE(m_pParent->Create(nullptr, "parent", WS_POPUP, rc));
        RECT rcButton = { 10, 10, 10 + kWidth, 10 + kHeight };
        ASSERT_TRUE(m_button.Create("Product", BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, rcButton,
                                    m_pParent, ProductButtonId(1)));

        ASSERT_TRUE(m_surface.Ok());
        m_hDC = m_surface.Dc();
    }

    void TearDown() override
    {
        // The button is a member of the fixture, not a heap object like the parent. Its window
        // goes first, as destroying the parent would destroy its child windows too.
        m_button.DestroyWindow();
        if (m_pParent && m_pParent->m_hWnd)
            m_pParent->DestroyWindow();   // deletes the object
    }

    // Paints the button with the given caption and state over a sentinel fill.
    void Paint(const char* pszCaption, UINT nState, int nHeight = kHeight)
    {
        m_nHeight = nHeight;
        m_surface.Fill(kSentinel);
        m_button.SetWindowText(pszCaption);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = ProductButtonId(1);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = m_button.m_hWnd;
        dis.hDC = m_hDC;
        // With a smaller nHeight the rows below the rectangle stay on the surface, but the helpers
        // stop at m_nHeight and never read them.
        SetRect(&dis.rcItem, 0, 0, kWidth, nHeight);
        m_button.DrawItem(&dis);
        // GDI may hold drawing calls back in a batch; this completes them before pixels are read.
        GdiFlush();
    }

    COLORREF At(int x, int y) const { return m_surface.At(x, y); }

    bool IsFrame(int x, int y) const
    {
        return x == 0 || y == 0 || x == kWidth - 1 || y == m_nHeight - 1;
    }

    // How many inner pixels have colour cr.
    int Count(COLORREF cr) const
    {
        int n = 0;
        for (int y = 1; y < m_nHeight - 1; ++y)
            for (int x = 1; x < kWidth - 1; ++x)
                n += At(x, y) == cr;
        return n;
    }

    // The box around inner pixels that are not black.
    RECT CaptionBox() const
    {
        // Starts inside out, and right and bottom are exclusive. With no caption pixel, bottom
        // stays at -1 below top, which is what the ASSERT_GT checks in the tests catch.
        RECT box = { kWidth, kHeight, -1, -1 };
        for (int y = 1; y < m_nHeight - 1; ++y)
            for (int x = 1; x < kWidth - 1; ++x)
                if (At(x, y) != kBlack) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    // Rows holding caption pixels, counted as runs.
    int Lines() const
    {
        int nRuns = 0;
        bool bIn = false;
        // A run starts where a row with text follows one without: blank, text, text, blank, text
        // counts 2. Lines of text that touch would count as one.
        for (int y = 1; y < m_nHeight - 1; ++y) {
            bool bText = false;
            for (int x = 1; x < kWidth - 1 && !bText; ++x)
                bText = At(x, y) != kBlack;
            nRuns += bText && !bIn;
            bIn = bText;
        }
        return nRuns;
    }

    CFrameWnd* m_pParent = nullptr;
    CProductButton m_button;
    HDC m_hDC = nullptr;
    MemorySurface m_surface{ kWidth, kHeight };
    int m_nHeight = kHeight;
};

TEST_F(ProductButtonPaint, BlackFaceInAShadowFrame)
{
    Paint("Product", 0);
    COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    // Mismatches are totalled, so a bad paint gives one failure rather than up to 198 * 73 =
    // 14454.
    int nFrameWrong = 0, nOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            COLORREF cr = At(x, y);
            if (IsFrame(x, y))
                nFrameWrong += cr != crShadow;
            nOutside += cr == kSentinel;
        }
    EXPECT_EQ(0, nFrameWrong);
    EXPECT_EQ(0, nOutside) << "pixels left unpainted";
    EXPECT_EQ(kBlack, At(1, 1));
    EXPECT_EQ(kBlack, At(kWidth - 2, kHeight - 2));
}

TEST_F(ProductButtonPaint, CaptionColorByState)
{
    const COLORREF crFocus = RGB(44, 128, 0);
    struct Case { UINT nState; COLORREF crSet; COLORREF crText; } cases[] = {
        { 0, crFocus, kWhite },
        { ODS_FOCUS, crFocus, crFocus },
        { ODS_FOCUS, 0, kMagenta },           // 0 stands for "not set"
        { ODS_FOCUS | ODS_SELECTED, crFocus, kWhite },
        { ODS_SELECTED, crFocus, kWhite },
        { ODS_FOCUS | ODS_DEFAULT, crFocus, kWhite },   // not exactly "focused"
    };
    for (const Case& c : cases) {
        m_button.SetFocusTextColor(c.crSet);
        Paint("Product", c.nState);
        EXPECT_GT(Count(c.crText), 0) << std::hex << "state 0x" << c.nState;
        for (COLORREF crOther : { kWhite, crFocus, kMagenta }) {
            if (crOther != c.crText) {
                EXPECT_EQ(0, Count(crOther)) << std::hex << "state 0x" << c.nState
                                             << " shows colour 0x" << crOther;
            }
        }
    }
}

TEST_F(ProductButtonPaint, PressedCaptionMovesOnePixelRightAndDown)
{
    Paint("Product", 0);
    std::vector<COLORREF> plain;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            plain.push_back(At(x, y));
    RECT rcPlain = CaptionBox();

    // ODS_FOCUS is added here, yet the caption stays white as in the plain paint, so the pixels
    // can be compared directly.
    Paint("Product", ODS_SELECTED | ODS_FOCUS);
    RECT rcPressed = CaptionBox();
    EXPECT_EQ(rcPlain.left + 1, rcPressed.left);
    EXPECT_EQ(rcPlain.top + 1, rcPressed.top);
    EXPECT_EQ(rcPlain.right + 1, rcPressed.right);
    EXPECT_EQ(rcPlain.bottom + 1, rcPressed.bottom);
    int nWrong = 0;
    // Pixel (x, y) should equal plain (x - 1, y - 1): (2, 2) is checked against index 1 * 198 + 1
    // = 199. Starting at 1 would compare against the frame.
    for (int y = 2; y < kHeight - 1; ++y)
        for (int x = 2; x < kWidth - 1; ++x)
            nWrong += At(x, y) != plain[(y - 1) * kWidth + (x - 1)];
    EXPECT_EQ(0, nWrong);
}

TEST_F(ProductButtonPaint, CaptionBlockCenteredVertically)
{
    for (const char* psz : { "Product", "Line one\r\nLine two", "a b c d e f g h i j k l m n o p q r s t u "
                             "v w x y z a b c d e f g h i j k l m" }) {
        Paint(psz, 0);
        RECT box = CaptionBox();
        ASSERT_GT(box.bottom, box.top) << psz;
        // Glyph boxes sit inside their lines, so allow the font's leading.
        EXPECT_LE(abs(box.top - (kHeight - box.bottom)), 6) << psz;
    }
    Paint("Line one\r\nLine two", 0);
    EXPECT_EQ(2, Lines());
    Paint("a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m", 0);
    EXPECT_GE(Lines(), 2) << "a caption wider than the button wraps";
}

TEST_F(ProductButtonPaint, TallCaptionStartsAboveTheButton)
{
    // Five lines in a 20-pixel button: the block's top goes negative by two
    // lines, so the middle line shows where a lone line would.
    Paint("3", 0, 20);
    RECT rcAlone = CaptionBox();
    ASSERT_GT(rcAlone.bottom, rcAlone.top);
    std::vector<COLORREF> alone;
    for (int y = rcAlone.top; y < rcAlone.bottom; ++y)
        for (int x = rcAlone.left; x < rcAlone.right; ++x)
            alone.push_back(At(x, y));
    // One pixel of rounding: (20 - 5h) / 2 + 2h against (20 - h) / 2.
    int nBest = -1;
    Paint("1\r\n2\r\n3\r\n4\r\n5", 0, 20);
    // With h = 13 and division that truncates, the middle line starts at -22 + 26 = 4 and a lone
    // line at 3, so dy = 1 matches. The best of the three shifts must match in full.
    for (int dy : { 0, 1, -1 }) {
        int nWrong = 0;
        size_t i = 0;
        // Walks the box in the order alone was filled, so i has to advance for every pixel, even
        // one whose shifted row is out of range.
        for (int y = rcAlone.top; y < rcAlone.bottom; ++y)
            for (int x = rcAlone.left; x < rcAlone.right; ++x, ++i) {
                int yy = y + dy;
                // Rows outside 1 to 18 count as wrong, so a shift cannot win by moving pixels out
                // of view.
                nWrong += (yy < 1 || yy >= 19) ? 1 : At(x, yy) != alone[i];
            }
        if (nBest < 0 || nWrong < nBest)
            nBest = nWrong;
    }
    EXPECT_EQ(0, nBest) << "the middle line is not where a lone line would be";
}

TEST_F(ProductButtonPaint, AmpersandShownAsItself)
{
    Paint("AB", 0);
    RECT rcPlain = CaptionBox();
    Paint("A&B", 0);
    RECT rcAmp = CaptionBox();
    // A mnemonic would show "AB" underlined, no wider.
    EXPECT_GT(rcAmp.right - rcAmp.left, rcPlain.right - rcPlain.left + 3);
}

TEST_F(ProductButtonPaint, ContextLeftAsItWasFound)
{
    HGDIOBJ hBrush = GetStockObject(GRAY_BRUSH);
    // Set once, before the loop, so each state has to hand the context on unchanged to the next. A
    // stock brush needs no deleting.
    SelectObject(m_hDC, hBrush);
    SetTextColor(m_hDC, RGB(9, 8, 7));
    SetBkMode(m_hDC, OPAQUE);
    m_button.SetFocusTextColor(RGB(1, 200, 3));
    // The casts give the list a single element type, which the range-for needs to deduce it.
    for (UINT nState : { 0u, unsigned(ODS_FOCUS), unsigned(ODS_FOCUS | ODS_SELECTED) }) {
        Paint("Product", nState);
        EXPECT_EQ(hBrush, GetCurrentObject(m_hDC, OBJ_BRUSH)) << nState;
        EXPECT_EQ(RGB(9, 8, 7), GetTextColor(m_hDC)) << nState;
        EXPECT_EQ(OPAQUE, GetBkMode(m_hDC)) << nState;
    }
}

}  // namespace
