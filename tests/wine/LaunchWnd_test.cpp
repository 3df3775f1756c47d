// The launcher window made in-process from an information file: what can
// only be read from inside (its icons: Wine answers WM_GETICON from another
// process with none) and its state right after creation.
#include <gtest/gtest.h>
#include <string>
#include "model/FacePlans.h"
#include "app/LaunchApp.h"
#include "launcher/LaunchWnd.h"
#include "res/resource.h"
#include "tests/TempFiles.h"
#include "tests/wine/LaunchWndOnFile.h"

namespace {

// Faces whose clicks and reports go nowhere.

class LaunchWndInProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strInfo = TempPath("LAUNCHWND.CD");
        ASSERT_TRUE(WriteFileBytes(m_strInfo,
            "[Products]\r\nCount=2\r\nCaption=In Process\r\nBitmap=NOSUCH.BMP\r\n"
            "Product1=A\r\nProduct2=B\r\n[A]\r\nButton2=First\r\n[B]\r\nButton2=Second\r\n"));
        ASSERT_TRUE(CreateLaunchWndOn(m_strInfo, &m_face, &m_pWnd));
    }

    void TearDown() override
    {
        if (m_pWnd && m_pWnd->m_hWnd)
            m_pWnd->DestroyWindow();      // deletes the object and its buttons
        DeleteFileA(m_strInfo.c_str());
    }

    std::string m_strInfo;
    BitmapFaceSettings m_face;
    CLaunchWnd* m_pWnd = nullptr;
};

TEST_F(LaunchWndInProcess, BigAndSmallIconAreTheApplicationIcon)
{
    HICON hApp = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP));
    ASSERT_NE(nullptr, hApp);
    EXPECT_EQ(hApp, reinterpret_cast<HICON>(m_pWnd->SendMessage(WM_GETICON, ICON_BIG)));
    EXPECT_EQ(hApp, reinterpret_cast<HICON>(m_pWnd->SendMessage(WM_GETICON, ICON_SMALL)));
}

// Where the image lies is the backdrop window's (tests/wine/BitmapWnd_test.cpp).
TEST_F(LaunchWndInProcess, TitleAndButtons)
{
    char sz[64] = "";
    m_pWnd->GetWindowText(sz, sizeof sz);
    EXPECT_STREQ("In Process", sz);
    EXPECT_NE(nullptr, m_pWnd->GetDlgItem(IDC_PRODUCT1));
    EXPECT_NE(nullptr, m_pWnd->GetDlgItem(IDC_PRODUCT2));
    EXPECT_EQ(nullptr, m_pWnd->GetDlgItem(IDC_PRODUCT3));
}

}  // namespace
