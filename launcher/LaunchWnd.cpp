// CLaunchWnd: creation, the product column, the Tab ring and the clicks.
#include "launcher/LaunchWnd.h"
#include "launcher/ProductButton.h"
#include "launcher/ProductColumn.h"
#include "res/resource.h"

// Windows 8.1's message, past the version the headers are set to.
enum { kWmDpiChanged = 0x02E0 };

BEGIN_MSG_TABLE(CLaunchWnd, CBitmapWnd)
    ON_WM_CREATE()                        // int OnCreate(LPCREATESTRUCT)
    ON_WM_MOUSEMOVE()                     // void OnMouseMove(UINT, CPoint)
    ON_BN_CLICKED_RANGE(IDC_PRODUCT1, IDC_PRODUCT6, OnProduct)   // void OnProduct(UINT)
    ON_MESSAGE(kWmDpiChanged, OnDpiChanged)     // LRESULT OnDpiChanged(WPARAM, LPARAM)
END_MSG_TABLE()

static const DWORD kButtonStyle = BS_OWNERDRAW | WS_CHILD | WS_VISIBLE;

CLaunchWnd::CLaunchWnd(const BitmapFaceSettings& settings, const FaceCalls& calls)
    : m_settings(settings), m_calls(calls), m_nDpi(settings.nDpi), m_nPicture(-1)
{
    for (CWnd*& pStop : m_pTabStops)
        pStop = nullptr;
}

BOOL CLaunchWnd::Create(LPCSTR pszClass, LPCSTR pszTitle, DWORD dwStyle, const RECT& rc,
                        HWND hParent, DWORD dwExStyle)
{
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    POINT pt = CenteredPlace(nullptr, cx, cy);
    RECT rcPlaced = { pt.x, pt.y, pt.x + cx, pt.y + cy };
    return CBitmapWnd::Create(pszClass, pszTitle, dwStyle, rcPlaced, hParent, dwExStyle);
}

CLaunchWnd::~CLaunchWnd()
{
    // Entry 6 is this window itself.
    for (int i = 0; i < kRingWindow; ++i)
        delete m_pTabStops[i];
}

int CLaunchWnd::OnCreate(LPCREATESTRUCT pcs)
{
    if (CBitmapWnd::OnCreate(pcs) == -1)
        return -1;

    ShowPicture();
    MakeCaptionFont();
    CreateButtons();

    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    SetIcon(::LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_APP)), TRUE);
    SetIcon(::LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_APP)), FALSE);
    return 0;
}

void CLaunchWnd::CreateButtons()
{
    m_pTabStops[kRingWindow] = this;
    RECT rcClient;
    GetClientRect(&rcClient);
    ProductColumn& column = m_settings.column;
    LayoutProductColumn(rcClient.right, m_settings.bNewLook, &column, m_nDpi);
    // Shown during creation, so before the window is: it has no owner yet.
    if (column.bTooMany)
        m_calls.pfnReport(m_calls.pContext, IDS_TOO_MANY);

    for (int i = 0; i < column.nProducts; ++i) {
        const ProductPlace& place = column.places[i];
        if (!place.bButton)
            continue;                     // an empty place in the column
        CProductButton* pButton = new CProductButton;
        if (!pButton)
            continue;
        RECT rc = ToRECT(place.rc);
        // A button object without a control would take the focus to nowhere
        // on the Tab ring: leave its place empty instead.
        if (!pButton->Create(place.szCaption, kButtonStyle, rc, this, place.nId)) {
            delete pButton;
            continue;
        }
        pButton->SetFocusTextColor(column.crFocus);
        pButton->SetDpi(m_nDpi, m_fontCaption);
        m_pTabStops[i] = pButton;
    }
}

void CLaunchWnd::ShowPicture()
{
    const BitmapFaceSettings& s = m_settings;
    bool abNamed[kPictureScales] = { true, s.aszLarger[0][0] != '\0', s.aszLarger[1][0] != '\0' };
    int nPicture = ChoosePicture(m_nDpi, s.bPalette, abNamed);
    if (nPicture != m_nPicture) {
        // A larger picture that does not load leaves its place to Bitmap.
        if (!nPicture || !LoadImageFile(s.aszLarger[nPicture - 1])) {
            nPicture = 0;
            LoadImageFile(s.szBitmap);
        }
        m_nPicture = nPicture;
    }
    PlaceImage(m_nDpi, kPictureDpi[m_nPicture]);
}

void CLaunchWnd::MakeCaptionFont()
{
    m_fontCaption.DeleteObject();
    // The default font is the system font, made for the screen's DPI.
    LOGFONTA lf;
    if (m_nDpi == m_settings.nDpi || !::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof lf, &lf))
        return;
    lf.lfHeight = MulDivRound(lf.lfHeight, m_nDpi, m_settings.nDpi);
    lf.lfWidth = MulDivRound(lf.lfWidth, m_nDpi, m_settings.nDpi);
    m_fontCaption.CreateFontIndirect(&lf);
}

void CLaunchWnd::ApplyDpi(int nDpi)
{
    m_nDpi = nDpi;
    ShowPicture();
    MakeCaptionFont();
    RECT rcClient;
    GetClientRect(&rcClient);
    ProductColumn& column = m_settings.column;
    LayoutProductColumn(rcClient.right, m_settings.bNewLook, &column, nDpi);
    for (int i = 0; i < kRingWindow; ++i) {
        if (CProductButton* pButton = static_cast<CProductButton*>(m_pTabStops[i])) {
            pButton->SetDpi(nDpi, m_fontCaption);
            RECT rc = ToRECT(column.places[i].rc);
            pButton->MoveWindow(&rc);
        }
    }
    InvalidateRect(nullptr, TRUE);
}

void CLaunchWnd::MatchMonitorDpi()
{
    typedef UINT(WINAPI * PFNGETDPIFORWINDOW)(HWND);
    PFNGETDPIFORWINDOW pfnGetDpiForWindow = reinterpret_cast<PFNGETDPIFORWINDOW>(
        ::GetProcAddress(::GetModuleHandleA("USER32"), "GetDpiForWindow"));
    int nDpi = ChooseDpi(pfnGetDpiForWindow ? static_cast<int>(pfnGetDpiForWindow(m_hWnd)) : 0, m_nDpi);
    // At 96 DPI the window stays as it always was, whatever its frame.
    if (nDpi == kBaseDpi && m_nDpi == kBaseDpi)
        return;
    RECT rcWindow;
    RECT rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    int cx = rcWindow.right - rcWindow.left - rcClient.right + ScaleToDpi(kLauncherClientWidth, nDpi);
    int cy = rcWindow.bottom - rcWindow.top - rcClient.bottom + ScaleToDpi(kLauncherClientHeight, nDpi);
    if (nDpi == m_nDpi && cx == rcWindow.right - rcWindow.left && cy == rcWindow.bottom - rcWindow.top)
        return;
    POINT pt = CenteredPlace(nullptr, cx, cy);
    RECT rc = { pt.x, pt.y, pt.x + cx, pt.y + cy };
    MoveForDpi(rc, nDpi);
}

LRESULT CLaunchWnd::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    // The system suggests the rectangle (per-monitor V2 has scaled the frame
    // already); both halves of wParam hold the new DPI.
    MoveForDpi(*reinterpret_cast<const RECT*>(lParam), LOWORD(wParam));
    return 0;
}

void CLaunchWnd::MoveForDpi(const RECT& rc, int nDpi)
{
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(nDpi);
}

BOOL CLaunchWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_TAB)
        return CBitmapWnd::PreTranslateMessage(pMsg);

    HWND hFocus = ::GetFocus();
    int nPlace = RingPlaceOf(hFocus == m_hWnd, hFocus ? ::GetDlgCtrlID(hFocus) : 0);
    bool abPresent[kRingSize];
    for (int i = 0; i < kRingSize; ++i)
        abPresent[i] = m_pTabStops[i] != nullptr;
    int nNext = NextRingPlace(nPlace, ::GetKeyState(VK_SHIFT) < 0, abPresent);
    // Entry 6, the window itself, is set by CreateButtons, which runs before
    // any key can arrive, so the ring always has a place to go.
    m_pTabStops[nNext]->SetFocus();
    return TRUE;
}

void CLaunchWnd::OnMouseMove(UINT nFlags, CPoint pt)
{
    CBitmapWnd::OnMouseMove(nFlags, pt);
    // Over the image or the backdrop no button stays lit.
    if (::GetActiveWindow() == m_hWnd)
        SetFocus();
}

void CLaunchWnd::OnProduct(UINT nId)
{
    // The range holds the descriptions too.
    if (int nProduct = ProductOfButtonId(nId))
        m_calls.pfnLaunch(m_calls.pContext, nProduct);
}
