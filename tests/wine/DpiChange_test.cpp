// WM_DPICHANGED sent by hand to the launcher window made in-process, as
// Windows sends it when the window moves to a monitor of another scale: the
// window takes the suggested rectangle, lays its column out for the new DPI,
// draws the picture made for it and makes the captions' font for it.
#include <gtest/gtest.h>
#include <string>
#include "model/FacePlans.h"
#include "app/LaunchApp.h"
#include "launcher/LaunchWnd.h"
#include "launcher/ProductButton.h"
#include "res/resource.h"
#include "tests/BitmapBytes.h"
#include "tests/TempFiles.h"
#include "tests/wine/LaunchWndOnFile.h"

namespace {

const UINT kWmDpiChanged = 0x02E0;

// A small 8-bit picture of its own size, so that which one is drawn shows
// in the image rectangle.
std::string Picture(int cx, int cy)
{
    return BitmapFile(cx, cy, 8, { 0x000080 }, [](int, int) { return 0u; }).Str();
}

class DpiChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strInfo = TempPath("DPICHANGE.CD");
        m_strBack = TempPath("DPIBACK.BMP");
        m_strBack200 = TempPath("DPIBACK200.BMP");
        ASSERT_TRUE(WriteFileBytes(m_strBack, Picture(300, 200)));
        ASSERT_TRUE(WriteFileBytes(m_strBack200, Picture(1000, 600)));
        ASSERT_TRUE(WriteFileBytes(m_strInfo,
            "[Products]\r\nCount=2\r\nCaption=DPI\r\nBitmap=" + m_strBack + "\r\nBitmap200=" + m_strBack200 +
            "\r\nProduct1=A\r\nProduct2=B\r\n[A]\r\nButton2=First\r\n[B]\r\nButton2=Second\r\n"));
        ASSERT_TRUE(CreateLaunchWndOn(m_strInfo, &m_face, &m_pWnd));
    }

    void TearDown() override
    {
        if (m_pWnd && m_pWnd->m_hWnd)
            m_pWnd->DestroyWindow();
        DeleteFileA(m_strInfo.c_str());
        DeleteFileA(m_strBack.c_str());
        DeleteFileA(m_strBack200.c_str());
    }

    CProductButton* Button(int n) const
    {
        return static_cast<CProductButton*>(CWnd::ObjectOf(m_pWnd->GetDlgItem(ProductButtonId(n))));
    }

    RECT ButtonRect(int n) const
    {
        RECT rc;
        HWND hButton = m_pWnd->GetDlgItem(ProductButtonId(n));
        GetWindowRect(hButton, &rc);
        MapWindowPoints(nullptr, m_pWnd->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    void SendDpiChanged(int nDpi, const RECT& rcSuggested)
    {
        m_pWnd->SendMessage(kWmDpiChanged, MAKEWPARAM(nDpi, nDpi), reinterpret_cast<LPARAM>(&rcSuggested));
    }

    std::string m_strInfo, m_strBack, m_strBack200;
    BitmapFaceSettings m_face;
    CLaunchWnd* m_pWnd = nullptr;
};

LONG FontHeight(HFONT hFont)
{
    LOGFONTA lf = {};
    return GetObjectA(hFont, sizeof lf, &lf) ? lf.lfHeight : 0;
}

TEST_F(DpiChange, SuggestedRectColumnPictureAndFont)
{
    ASSERT_EQ(96, m_face.nDpi);
    EXPECT_EQ(nullptr, Button(1)->CaptionFont()) << "at the screen's DPI the default font";

    const RECT rcSuggested = { 20, 30, 20 + 1300, 30 + 940 };
    SendDpiChanged(192, rcSuggested);
    EXPECT_EQ(192, m_pWnd->Dpi());
    RECT rcWindow;
    m_pWnd->GetWindowRect(&rcWindow);
    EXPECT_EQ(rcSuggested.left, rcWindow.left);
    EXPECT_EQ(rcSuggested.top, rcWindow.top);
    EXPECT_EQ(rcSuggested.right, rcWindow.right);
    EXPECT_EQ(rcSuggested.bottom, rcWindow.bottom);

    RECT rcClient;
    m_pWnd->GetClientRect(&rcClient);
    // Two products: rows of 220 at 96 DPI, the last to 438; doubled, with
    // the new look's one-pixel margins at two.
    RECT rc1 = ButtonRect(1), rc2 = ButtonRect(2);
    EXPECT_EQ(rcClient.right - 396, rc1.left);
    EXPECT_EQ(rcClient.right - 2, rc1.right);
    EXPECT_EQ(0, rc1.top);
    EXPECT_EQ(440, rc1.bottom);
    EXPECT_EQ(440, rc2.top);
    EXPECT_EQ(876, rc2.bottom);

    // The 200 % picture, drawn at its own size, centred.
    const RECT& rcImage = m_pWnd->ImageRect();
    EXPECT_EQ(1000, rcImage.right - rcImage.left);
    EXPECT_EQ(600, rcImage.bottom - rcImage.top);
    EXPECT_EQ((rcClient.right - 1000) / 2, rcImage.left);

    // The captions' font: the system font scaled from the screen's DPI.
    LOGFONTA lfSystem = {};
    ASSERT_TRUE(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lfSystem, &lfSystem));
    ASSERT_NE(nullptr, Button(1)->CaptionFont());
    EXPECT_EQ(Button(1)->CaptionFont(), Button(2)->CaptionFont());
    EXPECT_EQ(MulDiv(lfSystem.lfHeight, 192, 96), FontHeight(Button(1)->CaptionFont()));
    HDC hdc = GetDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, Button(1)->CaptionFont());
    TEXTMETRICA tmScaled;
    GetTextMetricsA(hdc, &tmScaled);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tmSystem;
    GetTextMetricsA(hdc, &tmSystem);
    SelectObject(hdc, hOld);
    ReleaseDC(nullptr, hdc);
    EXPECT_NEAR(2 * tmSystem.tmHeight, tmScaled.tmHeight, 1) << "the font drawn is twice as tall";

    // 150 %: no picture made for it but the 200 % one, shrunk by 3/4.
    SendDpiChanged(144, RECT{ 0, 0, 980, 710 });
    EXPECT_EQ(750, m_pWnd->ImageRect().right - m_pWnd->ImageRect().left);
    EXPECT_EQ(450, m_pWnd->ImageRect().bottom - m_pWnd->ImageRect().top);
    EXPECT_EQ(MulDiv(lfSystem.lfHeight, 144, 96), FontHeight(Button(1)->CaptionFont()));

    // Back at the screen's DPI: Bitmap at its size, the default font, the
    // rows of 96 DPI.
    SendDpiChanged(96, RECT{ 0, 0, 649, 468 });
    EXPECT_EQ(300, m_pWnd->ImageRect().right - m_pWnd->ImageRect().left);
    EXPECT_EQ(nullptr, Button(1)->CaptionFont());
    EXPECT_EQ(220, ButtonRect(1).bottom);
    EXPECT_EQ(438, ButtonRect(2).bottom);
}

}  // namespace
