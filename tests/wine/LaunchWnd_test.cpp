// The launcher window made in-process from an information file: what can
// only be read from inside (its icons: Wine answers WM_GETICON from another
// process with none) and its state right after creation.
#include <gtest/gtest.h>
#include "TempFiles.h"
#include <string>
#include "app/LaunchApp.h"
#include "launcher/LaunchWnd.h"
#include "res/resource.h"

namespace {

class LaunchWndInProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strInfo = TempPath("LAUNCHWND.CD");
        ASSERT_TRUE(WriteFileBytes(m_strInfo,
            "[Products]\r\nCount=2\r\nCaption=In Process\r\nProduct1=A\r\nProduct2=B\r\n"
            "[A]\r\nButton2=First\r\n[B]\r\nButton2=Second\r\n"));
        lstrcpyA(theApp.m_szInfoFile, m_strInfo.c_str());
        theApp.m_bNewLook = TRUE;
        theApp.m_nCodePage = GetACP();
        m_pWnd = new CLaunchWnd;
        ASSERT_TRUE(m_pWnd);
        RECT rc = { 0, 0, 649, 468 };
        ASSERT_TRUE(m_pWnd->Create(nullptr, "NOSUCH.BMP", WS_POPUP | WS_CAPTION | WS_SYSMENU, rc,
                                   GetDesktopWindow()));
    }

    void TearDown() override
    {
        if (m_pWnd && m_pWnd->m_hWnd)
            m_pWnd->DestroyWindow();      // deletes the object and its buttons
        DeleteFileA(m_strInfo.c_str());
    }

    std::string m_strInfo;
    CLaunchWnd* m_pWnd = nullptr;
};

TEST_F(LaunchWndInProcess, BigAndSmallIconAreTheApplicationIcon)
{
    HICON hApp = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP));
    ASSERT_NE(nullptr, hApp);
    EXPECT_EQ(hApp, reinterpret_cast<HICON>(m_pWnd->SendMessage(WM_GETICON, ICON_BIG)));
    EXPECT_EQ(hApp, reinterpret_cast<HICON>(m_pWnd->SendMessage(WM_GETICON, ICON_SMALL)));
}

TEST_F(LaunchWndInProcess, TitleButtonsAndImagePlace)
{
    char sz[64] = "";
    m_pWnd->GetWindowText(sz, sizeof sz);
    EXPECT_STREQ("In Process", sz);
    EXPECT_NE(nullptr, m_pWnd->GetDlgItem(IDC_PRODUCT1));
    EXPECT_NE(nullptr, m_pWnd->GetDlgItem(IDC_PRODUCT2));
    EXPECT_EQ(nullptr, m_pWnd->GetDlgItem(IDC_PRODUCT3));
    // The file did not load: a 640 x 480 place centred in the 639 x 439
    // client area, half the overhang rounded toward zero.
    RECT rcClient;
    m_pWnd->GetClientRect(&rcClient);
    ASSERT_EQ(639, rcClient.right);
    ASSERT_EQ(439, rcClient.bottom);
    const RECT& rc = m_pWnd->ImageRect();
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(-20, rc.top);
    EXPECT_EQ(640, rc.right);
    EXPECT_EQ(460, rc.bottom);
}

}  // namespace
