// The message box run for real from its template under Wine: layout, fonts,
// growth, icons, captions, focus and default button for a table of styles;
// the result of each button, Escape, Enter and Close; and the owner of the
// error reports.
#include <functional>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/MessageLayout.h"
#include "res/resource.h"

namespace {

const int kIds[3] = { IDOK, IDC_MSG_BUTTON2, IDCANCEL };   // buttons 1 to 3

// Template 3000 in dialog units (x, y, width, height), as the box must
// start out.
struct TplItem { int x, y, cx, cy; };
const TplItem kTplButton[3] = { { 15, 45, 45, 14 }, { 65, 45, 45, 14 }, { 115, 45, 45, 14 } };
const TplItem kTplText = { 32, 7, 136, 25 };
const TplItem kTplIcon = { 7, 7, 18, 20 };
const TplItem kTplClient = { 0, 0, 175, 65 };

// What the button sets show and answer, written out as the box's contract.
struct SetRow
{
    const char* caption[3];               // null: hidden
    int result[3];
};
const SetRow kSets[] = {
    { { "OK", nullptr, nullptr },         { IDOK, IDCANCEL, IDOK } },
    { { "OK", nullptr, "Cancel" },        { IDOK, IDCANCEL, IDCANCEL } },
    { { "&Abort", "&Retry", "&Ignore" },  { IDABORT, IDRETRY, IDIGNORE } },
    { { "&Yes", "&No", "Cancel" },        { IDYES, IDNO, IDCANCEL } },
    { { "&Yes", nullptr, "&No" },         { IDYES, IDCANCEL, IDNO } },
    { { "&Retry", nullptr, "Cancel" },    { IDRETRY, IDCANCEL, IDCANCEL } },
};
const SetRow kTemplateSet = { { "OK", "Abort", "Cancel" }, { IDOK, IDCANCEL, IDCANCEL } };

const SetRow& RowOf(UINT nStyle)
{
    UINT n = nStyle & 0xF;
    return n < 6 ? kSets[n] : kTemplateSet;
}

int ShownCount(const SetRow& row)
{
    return (row.caption[0] != nullptr) + (row.caption[1] != nullptr) + (row.caption[2] != nullptr);
}

// What a box showed while it ran, read once it was up.
struct BoxView
{
    bool bSeen = false;
    std::string strTitle, strText;
    RECT rcWindow = {}, rcClient = {}, rcWorkArea = {};
    RECT rcButton[3] = {};                // client coordinates
    bool bVisible[3] = {};
    std::string strCaption[3];
    DWORD dwStyle[3] = {};
    RECT rcText = {}, rcIcon = {};
    bool bIconVisible = false;
    HICON hIcon = nullptr;
    int nDefId = 0;                       // DM_GETDEFID, 0 when none
    int nFocusId = 0;
    HFONT hDlgFont = nullptr, hButtonFont[3] = {}, hTextFont = nullptr, hIconFont = nullptr;
    LOGFONTA lfDlg = {}, lfText = {};
    HWND hOwner = nullptr;
    bool bOwnerEnabled = true;
    // The template mapped to pixels with the box's own dialog units.
    RECT rcTplButton[3] = {}, rcTplText = {}, rcTplIcon = {}, rcTplClient = {};
    // The growth measurement redone in the window's own context (system font).
    int nMeasured = 0, nLineHeight = 0, nDescent = 0;
    // Height the text needs in the font that the text control draws with.
    int nNeeded = 0;
};

enum Action { kClick1, kClick2, kClick3, kEscape, kEnter, kClose, kSysClose };
const char* const kActionNames[] = { "button 1", "button 2", "button 3", "Escape", "Enter",
                                     "WM_CLOSE", "SC_CLOSE" };
const int kStuck = 99;                    // the box did not end after the action

RECT ItemRect(HWND hBox, int nId)
{
    RECT rc;
    ::GetWindowRect(::GetDlgItem(hBox, nId), &rc);
    ::MapWindowPoints(nullptr, hBox, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Pixels as the dialog manager makes them: position and size converted
// separately.
RECT Mapped(HWND hBox, const TplItem& t)
{
    RECT rcPos = { t.x, t.y, 0, 0 }, rcSize = { 0, 0, t.cx, t.cy };
    ::MapDialogRect(hBox, &rcPos);
    ::MapDialogRect(hBox, &rcSize);
    return { rcPos.left, rcPos.top, rcPos.left + rcSize.right, rcPos.top + rcSize.bottom };
}

std::string TextOf(HWND h)
{
    char sz[512] = "";
    ::GetWindowTextA(h, sz, sizeof sz);
    return sz;
}

void Record(HWND hBox, BoxView* v)
{
    v->bSeen = true;
    v->strTitle = TextOf(hBox);
    v->strText = TextOf(::GetDlgItem(hBox, IDC_MSG_TEXT));
    ::GetWindowRect(hBox, &v->rcWindow);
    ::GetClientRect(hBox, &v->rcClient);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &v->rcWorkArea, 0);
    for (int i = 0; i < 3; ++i) {
        HWND h = ::GetDlgItem(hBox, kIds[i]);
        v->rcButton[i] = ItemRect(hBox, kIds[i]);
        v->bVisible[i] = ::IsWindowVisible(h) != FALSE;
        v->strCaption[i] = TextOf(h);
        v->dwStyle[i] = static_cast<DWORD>(::GetWindowLongA(h, GWL_STYLE));
        v->hButtonFont[i] = reinterpret_cast<HFONT>(::SendMessageA(h, WM_GETFONT, 0, 0));
        v->rcTplButton[i] = Mapped(hBox, kTplButton[i]);
    }
    HWND hText = ::GetDlgItem(hBox, IDC_MSG_TEXT);
    HWND hIcon = ::GetDlgItem(hBox, IDC_MSG_ICON);
    v->rcText = ItemRect(hBox, IDC_MSG_TEXT);
    v->rcIcon = ItemRect(hBox, IDC_MSG_ICON);
    v->bIconVisible = ::IsWindowVisible(hIcon) != FALSE;
    v->hIcon = reinterpret_cast<HICON>(::SendMessageA(hIcon, STM_GETICON, 0, 0));
    LRESULT nDef = ::SendMessageA(hBox, DM_GETDEFID, 0, 0);
    v->nDefId = HIWORD(nDef) == DC_HASDEFID ? LOWORD(nDef) : 0;
    HWND hFocus = ::GetFocus();
    v->nFocusId = hFocus && ::IsChild(hBox, hFocus) ? ::GetDlgCtrlID(hFocus) : 0;
    v->hDlgFont = reinterpret_cast<HFONT>(::SendMessageA(hBox, WM_GETFONT, 0, 0));
    v->hTextFont = reinterpret_cast<HFONT>(::SendMessageA(hText, WM_GETFONT, 0, 0));
    v->hIconFont = reinterpret_cast<HFONT>(::SendMessageA(hIcon, WM_GETFONT, 0, 0));
    ::GetObjectA(v->hDlgFont, sizeof v->lfDlg, &v->lfDlg);
    ::GetObjectA(v->hTextFont, sizeof v->lfText, &v->lfText);
    v->hOwner = ::GetWindow(hBox, GW_OWNER);
    v->bOwnerEnabled = v->hOwner && ::IsWindowEnabled(v->hOwner);
    v->rcTplText = Mapped(hBox, kTplText);
    v->rcTplIcon = Mapped(hBox, kTplIcon);
    v->rcTplClient = Mapped(hBox, kTplClient);

    HDC hDC = ::GetDC(hBox);
    RECT rc = v->rcTplText;
    ::DrawTextA(hDC, v->strText.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK);
    v->nMeasured = rc.bottom - rc.top;
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    v->nLineHeight = tm.tmHeight;
    v->nDescent = tm.tmDescent;
    // The static control draws its text word-wrapped with tabs expanded.
    HGDIOBJ hOld = ::SelectObject(hDC, v->hTextFont);
    rc = v->rcText;
    ::DrawTextA(hDC, v->strText.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    v->nNeeded = rc.bottom - rc.top;
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hBox, hDC);
}

void Act(HWND hBox, Action action)
{
    HWND hFocus = ::GetFocus();
    if (!hFocus || !::IsChild(hBox, hFocus))
        hFocus = hBox;
    switch (action) {
    case kClick1:
    case kClick2:
    case kClick3: {
        int nId = kIds[action - kClick1];
        HWND h = ::GetDlgItem(hBox, nId);
        // A hidden button cannot be clicked; its command is what a click sends.
        if (::IsWindowVisible(h))
            ::PostMessageA(h, BM_CLICK, 0, 0);
        else
            ::PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(h));
        break;
    }
    case kEscape: ::PostMessageA(hFocus, WM_KEYDOWN, VK_ESCAPE, 0x00010001); break;
    case kEnter: ::PostMessageA(hFocus, WM_KEYDOWN, VK_RETURN, 0x001C0001); break;
    case kClose: ::PostMessageA(hBox, WM_CLOSE, 0, 0); break;
    case kSysClose: ::PostMessageA(hBox, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
}

// The script of one run: the box is found from a thread timer, which the
// box's own modal loop dispatches, read, and then driven.
struct Script
{
    Action action;
    BoxView* pView;
    int nTicks;
};
Script* s_pScript;

BOOL CALLBACK FindBoxProc(HWND hWnd, LPARAM lParam)
{
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::string(szClass) == "#32770" && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (!s_pScript)
        return;
    HWND hBox = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBoxProc, reinterpret_cast<LPARAM>(&hBox));
    if (!hBox)
        return;
    if (!s_pScript->pView->bSeen) {
        Record(hBox, s_pScript->pView);
        Act(hBox, s_pScript->action);
        return;
    }
    // Still there two seconds after the action: end it so the test fails
    // instead of hanging.
    if (++s_pScript->nTicks > 100)
        ::EndDialog(hBox, kStuck);
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

// Runs a box through run(), reads it once it is up and then acts on it.
int RunScripted(const std::function<int()>& run, Action action, BoxView* pView)
{
    Script script = { action, pView, 0 };
    s_pScript = &script;
    UINT_PTR nTimer = ::SetTimer(nullptr, 0, 20, OnTick);
    int nResult = run();
    ::KillTimer(nullptr, nTimer);
    s_pScript = nullptr;
    PumpPending();
    return nResult;
}

int RunBox(UINT nStyle, const char* pszText, const char* pszCaption, Action action, BoxView* pView,
           HFONT* phFont = nullptr)
{
    CMessageDlg dlg(nullptr);
    dlg.m_strText = pszText;
    dlg.m_strCaption = pszCaption;
    dlg.m_nStyle = nStyle;
    return RunScripted([&] {
        int nResult = static_cast<int>(dlg.DoModal());
        if (phFont)
            *phFont = static_cast<HFONT>(dlg.m_font);
        return nResult;
    }, action, pView);
}

int Growth(const BoxView& v)
{
    return (v.rcClient.bottom - v.rcClient.top) - (v.rcTplClient.bottom - v.rcTplClient.top);
}

std::string Describe(UINT nStyle)
{
    char sz[32];
    snprintf(sz, sizeof sz, "style 0x%03X", nStyle);
    return sz;
}

const char kShortText[] = "Short.";
const char kLongText[] =
    "This message is long enough to need several lines in the message box, so the box grows "
    "downwards to make room for it, and the buttons move down with the bottom edge of the text.";
// Line breaks give exactly three measured lines whatever the font.
const char kThreeLines[] = "One\nTwo\nThree";

// Everything about the buttons, icon and text position that follows from the
// style, whatever the growth.
void ExpectStyleLayout(UINT nStyle, const BoxView& v)
{
    const SetRow& row = RowOf(nStyle);
    int nShown = ShownCount(row);
    int g = Growth(v);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("button " + std::to_string(i + 1));
        EXPECT_EQ(row.caption[i] != nullptr, v.bVisible[i]);
        if (row.caption[i]) {
            EXPECT_EQ(row.caption[i], v.strCaption[i]);
        }
        EXPECT_EQ(v.rcTplButton[i].top + g, v.rcButton[i].top);
        EXPECT_EQ(v.rcTplButton[i].bottom + g, v.rcButton[i].bottom);
    }
    int bw = v.rcTplButton[0].right - v.rcTplButton[0].left;
    const RECT& b1 = v.rcButton[0];
    const RECT& b3 = v.rcButton[2];
    int nClientWidth = v.rcClient.right;
    // Centred across the outer window, whose side frames are equal: the
    // client area's margins match within the halving's rounding.
    if (nShown == 1) {
        EXPECT_EQ(bw, b1.right - b1.left);
        EXPECT_LE(abs(b1.left - (nClientWidth - b1.right)), 1) << b1.left << ".." << b1.right;
    } else if (nShown == 2) {
        int nTplGap = (v.rcTplButton[1].right - v.rcTplButton[0].left) - 2 * bw;
        EXPECT_EQ(bw, b1.right - b1.left);
        EXPECT_EQ(bw, b3.right - b3.left);
        EXPECT_EQ(nTplGap, b3.left - b1.right) << "the pair keeps the template's gap";
        EXPECT_LE(abs(b1.left - (nClientWidth - b3.right)), 1) << b1.left << ".." << b3.right;
        EXPECT_EQ(b1.top, b3.top);
    } else {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v.rcTplButton[i].left, v.rcButton[i].left) << "button " << i + 1;
            EXPECT_EQ(v.rcTplButton[i].right, v.rcButton[i].right) << "button " << i + 1;
        }
    }

    UINT nIcon = (nStyle & 0xF0) >> 4;
    bool bIcon = nIcon >= 1 && nIcon <= 4;
    EXPECT_EQ(bIcon, v.bIconVisible);
    if (bIcon) {
        EXPECT_EQ(::LoadIconA(nullptr, MAKEINTRESOURCEA(32512 + nIcon)), v.hIcon);
        EXPECT_EQ(v.rcTplText.left, v.rcText.left);
        EXPECT_LE(v.rcIcon.right, v.rcText.left) << "the icon sits beside the text";
    } else {
        EXPECT_EQ(v.rcTplIcon.left, v.rcText.left) << "the text takes the icon's place";
    }
    EXPECT_EQ(v.rcTplText.top, v.rcText.top);
    EXPECT_EQ(v.rcTplText.right, v.rcText.right);

    // The default bits name buttons by position, shown or not.
    UINT nDef = (nStyle & 0xF00) >> 8;
    int nDefPos = nDef == 1 ? 2 : nDef == 2 ? 3 : 1;
    int nDefId = kIds[nDefPos - 1];
    EXPECT_EQ(nDefId, v.nDefId);
    EXPECT_EQ(nDefId, v.nFocusId);
    for (int i = 0; i < 3; ++i) {
        if (v.bVisible[i]) {
            EXPECT_EQ(kIds[i] == nDefId, (v.dwStyle[i] & 0xF) == BS_DEFPUSHBUTTON)
                << "default look of button " << i + 1;
        }
    }
}

// Every button set (and two of the template's) with each default button,
// with and without an icon: the layout, and Enter gives the default's result.
TEST(MessageDlg, LayoutFocusAndDefaultForEveryStyle)
{
    const UINT kButtonSets[] = { 0, 1, 2, 3, 4, 5, 6, 15 };
    const UINT kDefaults[] = { 0x000, 0x100, 0x200 };
    const UINT kIcons[] = { 0x30, 0x00 };
    for (UINT nSet : kButtonSets)
        for (UINT nDef : kDefaults)
            for (UINT nIcon : kIcons) {
                UINT nStyle = nSet | nDef | nIcon;
                SCOPED_TRACE(Describe(nStyle));
                BoxView v;
                int nResult = RunBox(nStyle, kShortText, "", kEnter, &v);
                ASSERT_TRUE(v.bSeen) << "no box appeared";
                ExpectStyleLayout(nStyle, v);
                EXPECT_EQ(0, Growth(v)) << "a short text leaves the size";
                int nDefPos = nDef == 0x100 ? 2 : nDef == 0x200 ? 3 : 1;
                EXPECT_EQ(RowOf(nStyle).result[nDefPos - 1], nResult) << "Enter";
            }
}

TEST(MessageDlg, ResultOfEachButtonEscapeAndClose)
{
    const UINT kButtonSets[] = { 0, 1, 2, 3, 4, 5, 6, 15 };
    const Action kActions[] = { kClick1, kClick2, kClick3, kEscape, kClose, kSysClose };
    for (UINT nSet : kButtonSets)
        for (Action action : kActions) {
            // Escape and Close come as button 3's command, shown or hidden.
            int nButton = action <= kClick3 ? action - kClick1 : 2;
            int nExpected = RowOf(nSet).result[nButton];
            BoxView v;
            int nResult = RunBox(nSet | MB_ICONEXCLAMATION, kShortText, "", action, &v);
            ASSERT_TRUE(v.bSeen) << "no box for " << Describe(nSet);
            EXPECT_EQ(nExpected, nResult) << Describe(nSet) << ", " << kActionNames[action];
        }
}

TEST(MessageDlg, TextAndCaption)
{
    BoxView v;
    RunBox(0x30, kShortText, "", kClick1, &v);
    EXPECT_EQ("Velmar Setup", v.strTitle) << "an empty caption keeps the template's title";
    EXPECT_EQ(kShortText, v.strText);

    BoxView v2;
    RunBox(0x30, "Another text.", "Custom Caption", kClick1, &v2);
    EXPECT_EQ("Custom Caption", v2.strTitle);
    EXPECT_EQ("Another text.", v2.strText);
}

TEST(MessageDlg, IconsOfEveryIconValue)
{
    for (UINT nIcon = 0; nIcon < 16; ++nIcon) {
        UINT nStyle = nIcon << 4;
        SCOPED_TRACE(Describe(nStyle));
        BoxView v;
        RunBox(nStyle, kShortText, "", kClick1, &v);
        ASSERT_TRUE(v.bSeen);
        ExpectStyleLayout(nStyle, v);
    }
}

// The buttons and the text get one normal-weight copy of the dialog's font,
// which the box owns; the icon is left alone (Wine's icon statics keep no
// font at all).
TEST(MessageDlg, NormalWeightCopyOfTheDialogFont)
{
    BoxView v;
    HFONT hOwned = nullptr;
    RunBox(3, kShortText, "", kClick1, &v, &hOwned);
    ASSERT_TRUE(v.bSeen);
    ASSERT_NE(nullptr, v.hDlgFont);
    ASSERT_NE(nullptr, hOwned);
    EXPECT_NE(v.hDlgFont, hOwned);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hOwned, v.hButtonFont[i]) << "button " << i + 1;
    EXPECT_EQ(hOwned, v.hTextFont);
    EXPECT_NE(hOwned, v.hIconFont) << "the icon keeps what the dialog manager gave it";
    printf("[ info     ] dialog font \"%s\" height %ld weight %ld; base units %ld x %ld\n",
           v.lfDlg.lfFaceName, v.lfDlg.lfHeight, v.lfDlg.lfWeight,
           v.rcTplClient.right * 4 / 175, v.rcTplClient.bottom * 8 / 65);
    EXPECT_EQ(FW_NORMAL, v.lfText.lfWeight);
    EXPECT_STREQ(v.lfDlg.lfFaceName, v.lfText.lfFaceName);
    EXPECT_EQ(v.lfDlg.lfHeight, v.lfText.lfHeight);
    EXPECT_EQ(v.lfDlg.lfItalic, v.lfText.lfItalic);
}

// The growth against the measurement redone here in the window's own
// context: the text control ends (measured lines) x (line height - descent)
// high, everything below it moves by the same amount, and the box stays
// centred.
TEST(MessageDlg, GrowsToTheMeasuredText)
{
    struct Case { const char* text; const char* what; } cases[] = {
        { kShortText, "short" },
        { "", "empty" },
        { kLongText, "long" },
        { kThreeLines, "three lines" },
    };
    for (UINT nIcon : { 0x30u, 0x00u })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (nIcon ? ", icon" : ", no icon"));
            BoxView v;
            RunBox(MB_OKCANCEL | nIcon, c.text, "", kClick1, &v);
            ASSERT_TRUE(v.bSeen);
            int h0 = v.rcTplText.bottom - v.rcTplText.top;
            int g = Growth(v);
            printf("[ info     ] %s%s: H0 %d, H1 %d, line %d, descent %d, g %d, text %d, needs %d\n",
                   c.what, nIcon ? "" : " (no icon)", h0, v.nMeasured, v.nLineHeight,
                   v.nDescent, g, static_cast<int>(v.rcText.bottom - v.rcText.top), v.nNeeded);
            if (v.nMeasured <= h0) {
                EXPECT_EQ(0, g);
            } else {
                ASSERT_GT(v.nLineHeight, 0);
                int nLines = v.nMeasured / v.nLineHeight;
                EXPECT_EQ(nLines * (v.nLineHeight - v.nDescent), v.rcText.bottom - v.rcText.top);
                // One descent off for every measured line.
                EXPECT_EQ((v.nMeasured - h0) - nLines * v.nDescent, g);
            }
            EXPECT_EQ(v.rcTplText.bottom + g, v.rcText.bottom);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(v.rcTplButton[i].top + g, v.rcButton[i].top) << "button " << i + 1;
            RECT wa = v.rcWorkArea, wr = v.rcWindow;
            EXPECT_LE(abs((wr.left - wa.left) - (wa.right - wr.right)), 1);
            EXPECT_LE(abs((wr.top - wa.top) - (wa.bottom - wr.bottom)), 1);
        }
}

// The text control is tall enough for the text in the font it draws with.
TEST(MessageDlg, TextIsNotClipped)
{
    for (const char* pszText : { kShortText, kLongText, kThreeLines,
                                 "Unable to find CD information file (xxx.CD).",
                                 "Only 1 product defined.  Portico is not needed.",
                                 "No program (SETUP=) or file (OPEN=) defined in CD information file." })
        for (UINT nIcon : { 0x30u, 0x00u }) {
            BoxView v;
            RunBox(nIcon, pszText, "", kClick1, &v);
            ASSERT_TRUE(v.bSeen);
            EXPECT_LE(v.nNeeded, v.rcText.bottom - v.rcText.top)
                << "\"" << pszText << "\"" << (nIcon ? "" : " without icon");
        }
}

// ---- The error reports ----------------------------------------------------

class ErrorReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetApp()->m_pMainWnd = nullptr;
    }
    void TearDown() override
    {
        GetApp()->m_pMainWnd = nullptr;
        PumpPending();
    }
    static CFrameWnd* NewFrame(const char* pszTitle)
    {
        auto* pFrame = new CFrameWnd;
        RECT rc = { 20, 20, 420, 320 };
        if (pFrame && !pFrame->Create(nullptr, pszTitle, WS_POPUP | WS_CAPTION | WS_VISIBLE, rc))
            return nullptr;                 // a failed frame deletes itself
        return pFrame;
    }
};

TEST_F(ErrorReport, StartupErrorHasNoOwner)
{
    struct Case { UINT nId; const char* text; } cases[] = {
        { IDS_NO_INFO_FILE, "Unable to find CD information file (xxx.CD)." },
        { IDS_ONE_PRODUCT, "Only 1 product defined.  Portico is not needed." },
        { IDS_TOO_MANY, "Too many products defined - 'Count=' is wrong." },
        { 999, "" },                          // no such entry: an empty box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        BoxView v;
        RunScripted([&] { ReportError(nullptr, c.nId); return 0; }, kEscape, &v);
        ASSERT_TRUE(v.bSeen);
        EXPECT_EQ("Internal Error", v.strTitle);
        EXPECT_EQ(c.text, v.strText);
        EXPECT_EQ(nullptr, v.hOwner);
        ExpectStyleLayout(MB_OK | MB_ICONEXCLAMATION, v);
    }
}

TEST_F(ErrorReport, OwnedByTheMessageOwnerWhichTakesNoInput)
{
    CFrameWnd* pOwner = NewFrame("owner");
    ASSERT_NE(nullptr, pOwner);
    HWND hOwner = pOwner->m_hWnd;

    BoxView v;
    RunScripted([&] { ReportError(pOwner, IDS_START_FAILED); return 0; }, kClick1, &v);
    ASSERT_TRUE(v.bSeen);
    EXPECT_EQ(hOwner, v.hOwner);
    EXPECT_FALSE(v.bOwnerEnabled) << "the owner must be disabled while the box runs";
    EXPECT_TRUE(::IsWindowEnabled(hOwner)) << "and enabled again afterwards";
    EXPECT_EQ("Unable to start setup program.", v.strText);

    // ShowMessage passes the box's answer through.
    BoxView v2;
    int nResult = RunScripted(
        [&] { return ShowMessage(pOwner, "Sure?", "Question", MB_YESNO | MB_ICONQUESTION); },
        kClick3, &v2);
    EXPECT_EQ(IDNO, nResult);
    EXPECT_EQ(hOwner, v2.hOwner);
    EXPECT_EQ("Question", v2.strTitle);
    ::DestroyWindow(hOwner);
}

// With no message owner, the dialog's rule: the main window (its last active
// pop-up), as in the chooser dialog's face.
TEST_F(ErrorReport, WithoutMessageOwnerTheMainWindowOwns)
{
    CFrameWnd* pMain = NewFrame("main");
    ASSERT_NE(nullptr, pMain);
    HWND hMain = pMain->m_hWnd;
    GetApp()->m_pMainWnd = pMain;

    BoxView v;
    RunScripted([] { ReportError(nullptr, IDS_NO_START); return 0; }, kSysClose, &v);
    ASSERT_TRUE(v.bSeen);
    EXPECT_EQ(hMain, v.hOwner);
    EXPECT_FALSE(v.bOwnerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(hMain));
    GetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(hMain);
}

}  // namespace
