// CLaunchWnd: creation, the product column, the Tab ring and the clicks.
#include "launcher/LaunchWnd.h"
#include "launcher/ProductButton.h"
#include "launcher/ProductColumn.h"
#include "res/resource.h"

BEGIN_MSG_TABLE(CLaunchWnd, CBitmapWnd)
    ON_WM_CREATE()                        // int OnCreate(LPCREATESTRUCT)
    ON_WM_MOUSEMOVE()                     // void OnMouseMove(UINT, CPoint)
    ON_BN_CLICKED_RANGE(IDC_PRODUCT1, IDC_PRODUCT6, OnProduct)   // void OnProduct(UINT)
END_MSG_TABLE()

static const DWORD kButtonStyle = BS_OWNERDRAW | WS_CHILD | WS_VISIBLE;

CLaunchWnd::CLaunchWnd(const BitmapFaceSettings& settings, const FaceCalls& calls)
    : m_settings(settings), m_calls(calls)
{
    for (CWnd*& pStop : m_pTabStops)
        pStop = nullptr;
}

BOOL CLaunchWnd::Create(LPCSTR pszClass, LPCSTR pszTitle, DWORD dwStyle, const RECT& rc,
                        HWND hParent, DWORD dwExStyle)
{
    int cx = rc.right - rc.left;
    int cy = rc.bottom - rc.top;
    POINT pt = CentredPlace(nullptr, cx, cy);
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

    LoadImageFile(m_settings.szBitmap);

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
    LayoutProductColumn(rcClient.right, m_settings.bNewLook, &column);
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
        m_pTabStops[i] = pButton;
    }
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
