// The chooser dialog in this process: the font each template gives it (a
// font cannot be read from another process), and that OnInitDialog leaves
// it laid out for the count before it is first shown.
#include <gtest/gtest.h>
#include <string>
#include "model/FacePlans.h"
#include "app/LaunchApp.h"
#include "dialogs/ProductDlg.h"
#include "res/resource.h"
#include "tests/TempFiles.h"

namespace {

// Faces whose clicks and reports go nowhere.
const FaceCalls kNoCalls = { nullptr, [](void*, int) {}, [](void*, unsigned) {} };

// Records what the dialog looks like once OnInitDialog is done, then ends it
// before it is shown.
class CInspectedDlg : public CProductDlg
{
public:
    CInspectedDlg(UINT nIdTemplate, const ChooserPlan& plan)
        : CProductDlg(nIdTemplate, plan, kNoCalls) {}

    std::string m_strFace;
    LONG m_nFontHeight = 0;
    BOOL m_bVisibleDuringInit = TRUE;
    BOOL m_bCancelShown = FALSE;
    BOOL m_bRow4Shown = TRUE;
    int m_nCountRead = -100;
    RECT m_rcCancel = {};
    RECT m_rcCancelExpected = {};

protected:
    BOOL OnInitDialog() override
    {
        BOOL bResult = CProductDlg::OnInitDialog();
        LOGFONTA lf = {};
        HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        if (hFont && GetObjectA(hFont, sizeof lf, &lf))
            m_strFace = lf.lfFaceName;
        m_nFontHeight = lf.lfHeight;
        m_bVisibleDuringInit = IsWindowVisible(m_hWnd);
        m_bCancelShown = (GetWindowLongA(GetDlgItem(IDCANCEL), GWL_STYLE) & WS_VISIBLE) != 0;
        m_bRow4Shown = (GetWindowLongA(GetDlgItem(IDC_PRODUCT4), GWL_STYLE) & WS_VISIBLE) != 0;
        m_nCountRead = m_pPlan->nCount;
        ::GetWindowRect(GetDlgItem(IDCANCEL), &m_rcCancel);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&m_rcCancel), 2);
        m_rcCancelExpected = { 178, 61, 228, 75 };   // row 4's top, for a count of 3
        MapDialogRect(m_hWnd, &m_rcCancelExpected);
        EndDialog(IDCANCEL);
        return bResult;
    }
};

class ProductDlgFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strFile = TempPath("portico-productdlg-test.cd");
        ASSERT_TRUE(WriteFileBytes(m_strFile, "[Products]\r\nCount=3\r\nProduct1=A\r\nProduct2=A\r\n"
                                              "Product3=A\r\n[A]\r\nButton=Go\r\n"));
        lstrcpynA(theApp.m_szInfoFile, m_strFile.c_str(), sizeof theApp.m_szInfoFile);
        theApp.m_pMainWnd = nullptr;
    }
    void TearDown() override
    {
        theApp.m_szInfoFile[0] = '\0';
        DeleteFileA(m_strFile.c_str());
    }

    // The chooser's plan, read as the launcher reads it, by the platform's
    // profile calls.
    const ChooserPlan& Plan()
    {
        PlanChooser(CLaunchApp::Settings(), ReadProductCount(CLaunchApp::Settings()), &m_plan);
        return m_plan;
    }

    // Runs the dialog on a template; its state after OnInitDialog.
    void Run(CInspectedDlg& dlg)
    {
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_FALSE(dlg.m_bVisibleDuringInit) << "shown before it was laid out";
        EXPECT_EQ(3, dlg.m_nCountRead);
        EXPECT_TRUE(dlg.m_bCancelShown);
        EXPECT_FALSE(dlg.m_bRow4Shown);
        EXPECT_EQ(dlg.m_rcCancelExpected.top, dlg.m_rcCancel.top);
        EXPECT_EQ(dlg.m_rcCancelExpected.left, dlg.m_rcCancel.left);
    }

    std::string m_strFile;
    ChooserPlan m_plan;
};

std::string Hex(const std::string& s)
{
    std::string out;
    char sz[4];
    for (unsigned char c : s) {
        wsprintfA(sz, "%02X ", c);
        out += sz;
    }
    return out;
}

using ProductDlg = ProductDlgFixture;
using ProductDlgCp932 = ProductDlgFixture;

TEST_F(ProductDlg, WesternTemplateUsesMsSansSerif8)
{
    CInspectedDlg dlg(CProductDlg::IDD, Plan());
    Run(dlg);
    EXPECT_EQ("MS Sans Serif", dlg.m_strFace);
    HDC hdc = GetDC(nullptr);
    EXPECT_EQ(-MulDiv(8, GetDeviceCaps(hdc, LOGPIXELSY), 72), dlg.m_nFontHeight);
    ReleaseDC(nullptr, hdc);
}

// Under code page 932 the Japanese template's face reads back as its nine
// code-page-932 bytes.
TEST_F(ProductDlgCp932, JapaneseTemplateUsesItsJapaneseFace)
{
    ASSERT_EQ(932u, GetACP());
    CInspectedDlg dlg(CProductDlg::IDD_JA, Plan());
    Run(dlg);
    EXPECT_EQ("82 6C 82 72 20 96 BE 92 A9 ", Hex(dlg.m_strFace));
    HDC hdc = GetDC(nullptr);
    EXPECT_EQ(-MulDiv(9, GetDeviceCaps(hdc, LOGPIXELSY), 72), dlg.m_nFontHeight);
    ReleaseDC(nullptr, hdc);
}

}  // namespace
