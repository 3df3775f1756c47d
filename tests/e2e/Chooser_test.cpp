// The chooser dialog of the real launcher, read from outside: which rows a
// count keeps, where Cancel goes and how high the dialog gets, measured
// against the template in dialog units; the texts from the information file
// and the placeholders where it has none; the ways to close it; its look.
#include <gtest/gtest.h>
#include "res/Products.h"
#include "res/resource.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {


INT_PTR CALLBACK PassiveProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Dialog units of a template to pixels, as the launcher's dialog converts
// them: a hidden dialog of the same template (this program carries the
// launcher's resources) with MapDialogRect, plus its frame.
class TemplateUnits
{
public:
    explicit TemplateUnits(WORD nIdd)
    {
        HRSRC hRes = FindResourceA(nullptr, MAKEINTRESOURCEA(nIdd), RT_DIALOG);
        HGLOBAL hGlobal = hRes ? LoadResource(nullptr, hRes) : nullptr;
        const BYTE* p = hGlobal ? static_cast<const BYTE*>(LockResource(hGlobal)) : nullptr;
        if (!p)
            return;
        std::vector<BYTE> copy(p, p + SizeofResource(nullptr, hRes));
        reinterpret_cast<DLGTEMPLATE*>(copy.data())->style &= ~WS_VISIBLE;
        m_hDlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                            reinterpret_cast<DLGTEMPLATE*>(copy.data()), nullptr,
                                            PassiveProc, 0);
        if (!m_hDlg)
            return;
        RECT rcWindow, rcClient;
        GetWindowRect(m_hDlg, &rcWindow);
        GetClientRect(m_hDlg, &rcClient);
        m_cyFrame = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    }
    ~TemplateUnits()
    {
        if (m_hDlg)
            DestroyWindow(m_hDlg);
    }
    bool Ok() const { return m_hDlg != nullptr; }
    // x, y, width, height in dialog units to a client rectangle in pixels.
    // The dialog manager converts a control's position and size apart, so
    // its right edge is not always the converted x + width.
    RECT Map(int x, int y, int cx, int cy) const
    {
        RECT pos = { x, y, cx, cy };
        MapDialogRect(m_hDlg, &pos);
        return { pos.left, pos.top, pos.left + pos.right, pos.top + pos.bottom };
    }
    int Y(int y) const { return Map(0, y, 0, 0).top; }
    int FrameHeight() const { return m_cyFrame; }

private:
    HWND m_hDlg = nullptr;
    int m_cyFrame = 0;
};

// A control's window rectangle in the dialog's client coordinates.
RECT ItemRect(HWND hDlg, int nId)
{
    WindowInfo dlg = Inspect(hDlg);
    WindowInfo w = Inspect(GetDlgItem(hDlg, nId));
    return { w.window.left - dlg.client.left, w.window.top - dlg.client.top,
             w.window.right - dlg.client.left, w.window.bottom - dlg.client.top };
}

std::string Rect(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom);
}

// ---- Geometry for the count ------------------------------------------------------

struct GeometryCase
{
    const char* name;
    const char* count;           // the Count line's value; null: no Count key
    int rowsKept;                // rows Cancel stands under: 0 to 6
    int visible[6];              // 1 where row n shows
    bool bFilled;                // whether the texts were filled in
};

// Every product key is present, except in MissingProduct2.
std::string GeometryInfo(const GeometryCase& c)
{
    std::string info = "[Products]\r\n";
    if (c.count)
        info += std::string("Count=") + c.count + "\r\n";
    for (int n = 1; n <= 7; ++n)
        if (!(std::string(c.name) == "MissingProduct2" && n == 2))
            info += "Product" + std::to_string(n) + "=P" + std::to_string(n) + "\r\n";
    for (int n = 1; n <= 7; ++n)
        info += "[P" + std::to_string(n) + "]\r\nButton=Go " + std::to_string(n) +
                "\r\nDescription=Product number " + std::to_string(n) + "\r\nSetup=PROBE.EXE\r\n";
    return info;
}

const GeometryCase kGeometries[] = {
    { "NoCount", nullptr, 6, { 1, 1, 1, 1, 1, 1 }, true },
    { "Zero", "0", 0, { 0, 0, 0, 0, 0, 0 }, true },
    { "Three", "3", 3, { 1, 1, 1, 0, 0, 0 }, true },
    { "Six", "6", 6, { 1, 1, 1, 1, 1, 1 }, true },
    { "Seven", "7", 6, { 1, 1, 1, 1, 1, 1 }, true },
    // The integer read gives -1: nothing is moved, hidden or filled in.
    { "MinusOne", "-1", 6, { 1, 1, 1, 1, 1, 1 }, false },
    // A missing product key hides its row and leaves its band empty.
    { "MissingProduct2", "3", 3, { 1, 0, 1, 0, 0, 0 }, true },
};

void ExpectGeometry(const GeometryCase& c, WORD nIdd, const char* pszShot = nullptr)
{
    TemplateUnits units(nIdd);
    ASSERT_TRUE(units.Ok());
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(GeometryInfo(c)));
    ASSERT_TRUE(cd.AddProbe());
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher);
    ASSERT_NE(nullptr, hDlg);
    ASSERT_EQ("Velmar Setup", TextOf(hDlg)) << TextOf(GetDlgItem(hDlg, IDC_MSG_TEXT));

    for (int n = 1; n <= 6; ++n) {
        int nButton = ProductButtonId(n);
        std::string row = "row " + std::to_string(n);
        EXPECT_EQ(c.visible[n - 1] != 0, IsWindowVisible(GetDlgItem(hDlg, nButton)) != FALSE) << row;
        EXPECT_EQ(c.visible[n - 1] != 0, IsWindowVisible(GetDlgItem(hDlg, nButton + 1)) != FALSE) << row;
        // Rows stay where the template puts them, shown or not.
        EXPECT_EQ(Rect(units.Map(7, 7 + 18 * (n - 1), 50, 14)), Rect(ItemRect(hDlg, nButton))) << row;
        EXPECT_EQ(Rect(units.Map(61, 10 + 18 * (n - 1), 167, 8)), Rect(ItemRect(hDlg, nButton + 1))) << row;
        std::string button = c.bFilled ? "Go " + std::to_string(n) : "??";
        std::string desc = c.bFilled ? "Product number " + std::to_string(n)
                                     : "<< missing product " + std::to_string(n) + " >>";
        if (c.visible[n - 1]) {
            EXPECT_EQ(button, TextOf(GetDlgItem(hDlg, nButton))) << row;
            EXPECT_EQ(desc, TextOf(GetDlgItem(hDlg, nButton + 1))) << row;
        }
    }

    // Cancel stands in the row past the count, with its own x and size, and
    // the dialog loses what Cancel moved up, so 7 units stay below it.
    const int nUp = units.Y(115) - units.Y(7 + 18 * c.rowsKept);
    RECT rcTemplate = units.Map(178, 115, 50, 14);
    RECT rcExpected = { rcTemplate.left, rcTemplate.top - nUp, rcTemplate.right, rcTemplate.bottom - nUp };
    EXPECT_EQ(Rect(rcExpected), Rect(ItemRect(hDlg, IDCANCEL)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hDlg, IDCANCEL)));
    WindowInfo dlg = Inspect(hDlg);
    RECT rcDialog = units.Map(0, 0, 235, 136);
    EXPECT_EQ(rcDialog.right, dlg.ClientWidth());
    EXPECT_EQ(rcDialog.bottom - nUp, dlg.ClientHeight());
    EXPECT_EQ(rcDialog.bottom - nUp + units.FrameHeight(), dlg.Height());

    // Centred on the screen (the work area is the whole screen here).
    EXPECT_LE(std::abs((dlg.window.left + dlg.window.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2), 1);
    EXPECT_LE(std::abs((dlg.window.top + dlg.window.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2), 1);

    Screenshot shot;
    if (pszShot && shot.Take())
        shot.Save(pszShot);
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDCANCEL)));
    ExpectCleanExit(launcher);
    EXPECT_TRUE(cd.ProbeRecords().empty());
}

class ChooserGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ChooserGeometry, Layout)
{
    ExpectGeometry(GetParam(), IDD_PRODUCTS);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChooserGeometry, ::testing::ValuesIn(kGeometries),
                         [](const ::testing::TestParamInfo<GeometryCase>& i) { return i.param.name; });

// The Japanese template has other dialog units; the layout still follows them.
TEST(ChooserGeometryCp932, ThreeProducts)
{
    ASSERT_EQ(932u, GetACP());
    ExpectGeometry(kGeometries[2], IDD_PRODUCTS_JA, "ja");
}

// ---- Texts ------------------------------------------------------------------------

// The window menu's Close text before its tab, as this system words it.
std::string CloseText()
{
    HWND h = CreateWindowA("STATIC", "", WS_POPUP | WS_SYSMENU | WS_CAPTION, 0, 0, 10, 10, nullptr,
                           nullptr, nullptr, nullptr);
    char sz[256] = "";
    GetMenuStringA(GetSystemMenu(h, FALSE), SC_CLOSE, sz, sizeof sz, MF_BYCOMMAND);
    DestroyWindow(h);
    std::string s = sz;
    return s.substr(0, s.find('\t'));
}

struct TextCase
{
    const char* name;
    const char* products;        // lines of [Products] after Count
    const char* title;
    const char* cancel;          // null: the Close text
    const char* buttons[3];
    const char* descriptions[3];
};

const TextCase kTexts[] = {
    { "AllGiven", "Caption=Our CD\r\nCancel=Leave\r\nProduct1=A\r\nProduct2=B\r\nProduct3=C\r\n",
      "Our CD", "Leave", { "Alpha", "Beta", "Gamma" }, { "First one", "Second one", "Third one" } },
    // No Caption, no Cancel; B has no Button, C no Description.
    { "Placeholders", "Product1=A\r\nProduct2=B2\r\nProduct3=C2\r\n", "Velmar Setup", nullptr,
      { "Alpha", "??", "Gamma" }, { "First one", "Only text", "<< missing product 3 >>" } },
    // An empty value counts as absent.
    { "EmptyValues", "Caption=\r\nCancel=\r\nProduct1=A\r\nProduct2=B\r\nProduct3=E\r\n",
      "Velmar Setup", nullptr, { "Alpha", "Beta", "??" }, { "First one", "Second one", "<< missing product 3 >>" } },
};

class ChooserTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ChooserTexts, Shown)
{
    const TextCase& c = GetParam();
    std::string info = std::string("[Products]\r\nCount=3\r\n") + c.products +
        "[A]\r\nButton=Alpha\r\nDescription=First one\r\n"
        "[B]\r\nButton=Beta\r\nDescription=Second one\r\n"
        "[C]\r\nButton=Gamma\r\nDescription=Third one\r\n"
        "[B2]\r\nDescription=Only text\r\n"
        "[C2]\r\nButton=Gamma\r\n"
        "[E]\r\nButton=\r\nDescription=\r\n";
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo(info));
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ(c.title, TextOf(hDlg));
    std::string cancel = c.cancel ? c.cancel : CloseText();
    EXPECT_FALSE(cancel.empty());
    EXPECT_EQ(cancel, TextOf(GetDlgItem(hDlg, IDCANCEL)));
    EXPECT_EQ(std::string::npos, TextOf(GetDlgItem(hDlg, IDCANCEL)).find('\t'));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(c.buttons[n - 1], TextOf(GetDlgItem(hDlg, ProductButtonId(n)))) << n;
        EXPECT_EQ(c.descriptions[n - 1], TextOf(GetDlgItem(hDlg, IDC_DESC1 + 2 * (n - 1)))) << n;
    }
    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDCANCEL)));
    ExpectCleanExit(launcher);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooserTexts, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& i) { return i.param.name; });

// ---- Closing it ---------------------------------------------------------------------

enum Dismissal { kCancelButton, kEscapeKey, kCloseCommand, kCloseMessage };

class ChooserDismissed : public ::testing::TestWithParam<Dismissal> {};

TEST_P(ChooserDismissed, ExitsWithZero)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo("[Products]\r\nCount=2\r\nProduct1=A\r\nProduct2=A\r\n"
                             "[A]\r\nButton=Go\r\nSetup=PROBE.EXE\r\n"));
    ASSERT_TRUE(cd.AddProbe());
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher);
    ASSERT_NE(nullptr, hDlg);
    ASSERT_TRUE(BringToFront(hDlg));
    switch (GetParam()) {
    case kCancelButton: ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDCANCEL))); break;
    case kEscapeKey: Escape(); break;
    case kCloseCommand: PostSysClose(hDlg); break;
    case kCloseMessage: PostClose(hDlg); break;
    }
    ExpectCleanExit(launcher);
    Sleep(300);
    EXPECT_TRUE(cd.ProbeRecords().empty());
}

std::string DismissalName(const ::testing::TestParamInfo<Dismissal>& i)
{
    static const char* const names[] = { "Cancel", "Escape", "CloseCommand", "CloseMessage" };
    return names[i.param];
}

INSTANTIATE_TEST_SUITE_P(Ways, ChooserDismissed,
                         ::testing::Values(kCancelButton, kEscapeKey, kCloseCommand, kCloseMessage),
                         DismissalName);

// ---- Its look --------------------------------------------------------------------------

// Grey background and texts that are not cut: each text's extent in the
// dialog's font fits its control. The screenshot is kept for people to see.
TEST(ChooserLook, GreyAndUnclipped)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    ASSERT_TRUE(cd.WriteInfo("[Products]\r\nCount=4\r\nCaption=Example products\r\n"
                             "Product1=A\r\nProduct2=B\r\nProduct3=C\r\nProduct4=D\r\n"
                             "[A]\r\nButton=&Install\r\nDescription=Installs the example program\r\n"
                             "[B]\r\nButton=&Tools\r\nDescription=Extra tools for the example program\r\n"
                             "[C]\r\nButton=&Read me\r\nDescription=Opens the notes about this CD\r\n"
                             "[D]\r\nButton=&Web\r\nDescription=Visits our pages\r\n"));
    Process launcher;
    HWND hDlg = StartForDialog(cd, launcher);
    ASSERT_NE(nullptr, hDlg);
    ASSERT_TRUE(BringToFront(hDlg));
    Sleep(300);
    Screenshot shot;
    ASSERT_TRUE(shot.Take());
    shot.Save("chooser");

    // The client area's gaps between the rows are the dialog grey.
    RECT rcDesc = ItemRect(hDlg, IDC_DESC1);
    RECT rcButton2 = ItemRect(hDlg, IDC_PRODUCT2);
    RECT rcCancel = ItemRect(hDlg, IDCANCEL);
    const POINT pts[] = {
        { 2, 2 }, { rcDesc.right + 2, rcDesc.top }, { rcButton2.left + 5, rcButton2.top - 2 },
        { rcCancel.left - 4, rcCancel.top + 4 }, { rcCancel.left, rcCancel.bottom + 3 },
    };
    for (const POINT& pt : pts)
        EXPECT_EQ(RGB(192, 192, 192), shot.ClientPixel(hDlg, pt.x, pt.y)) << pt.x << "," << pt.y;
    // A description's own background is grey too, left of where its text starts.
    EXPECT_EQ(RGB(192, 192, 192), shot.ClientPixel(hDlg, rcDesc.right - 2, rcDesc.bottom - 1));

    // Texts are measured in a font like the dialog's: the template's face
    // and size at this display's resolution, as the dialog manager makes it.
    HDC hdc = GetDC(nullptr);
    LOGFONTA lf = {};
    lf.lfHeight = -MulDiv(8, GetDeviceCaps(hdc, LOGPIXELSY), 72);
    lf.lfWeight = FW_NORMAL;
    lstrcpyA(lf.lfFaceName, "MS Sans Serif");
    HFONT hFont = CreateFontIndirectA(&lf);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    for (int nId = IDC_PRODUCT1; nId <= IDC_DESC4; ++nId) {
        std::string text = TextOf(GetDlgItem(hDlg, nId));
        std::string shown;
        for (char ch : text)
            if (ch != '&')
                shown += ch;
        SIZE ext = {};
        GetTextExtentPoint32A(hdc, shown.c_str(), static_cast<int>(shown.size()), &ext);
        RECT rc = ItemRect(hDlg, nId);
        EXPECT_LE(ext.cx, rc.right - rc.left - ((nId & 1) ? 4 : 0)) << text;
        EXPECT_LE(ext.cy, rc.bottom - rc.top) << text;
    }
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
    ReleaseDC(nullptr, hdc);

    ASSERT_TRUE(ClickCenter(GetDlgItem(hDlg, IDCANCEL)));
    ExpectCleanExit(launcher);
}

}  // namespace
