// CLaunchApp: start-up over the CD information file and the choice of face.
#include "app/LaunchApp.h"
#include "app/Launch.h"
#include "model/CdModel.h"
#include "model/FacePlans.h"
#include "model/InfoFile.h"
#include "model/Language.h"
#include "medium/MediumWin.h"
#include "model/Startup.h"
#include "app/UserLanguage.h"
#include "classlib/DC.h"
#include "classlib/Dialog.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/ProductDlg.h"
#include "launcher/LaunchWnd.h"
#include "res/resource.h"

CLaunchApp theApp;

BOOL CLaunchApp::InitInstance()
{
    m_bDialogFace = FALSE;
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    m_nCodePage = ::GetACP();
    ReadUserLanguage(m_nCodePage, m_szLanguage);

    BOOL bMeasured = FALSE;
    uint32_t nColors = MeasureDisplay(&bMeasured, &m_bPalette, &m_nScreenDpi);
    // High contrast: the chooser, which the system draws in the user's colours.
    HIGHCONTRASTA hc = { sizeof hc, 0, nullptr };
    bool bHighContrast = ::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0)
        && (hc.dwFlags & HCF_HIGHCONTRASTON);

    BOOL bFound = FindInfoFile(m_szInfoFile, 255);
    // One read of the section names spares every later read its variant
    // tries when the file has no variant. Static: larger than the stack
    // may grow at once without probes.
    static char s_szSections[2048];
    if (bFound && m_szLanguage[0]
        && !MayHoldVariants(s_szSections, ::GetPrivateProfileStringA(nullptr, nullptr, "", s_szSections,
                                                                      sizeof s_szSections, m_szInfoFile),
                            sizeof s_szSections))
        m_szLanguage[0] = '\0';
    // Count and Bitmap are read once here and handed to the face. The file
    // sits on read-only media; the reads still go through the platform's
    // profile calls, as every other read does.
    m_reads.nCount = 0;
    m_reads.bBitmap = false;
    if (bFound)
        ReadStartReads(Settings(), &m_reads);
    m_bNewLook = IsNewLook(::GetVersion());

    // The plan of this display, which the model plans for each common one.
    // It is larger than a page of stack, and the launcher is built without
    // stack probes: it lives in static storage. Without a colour count the
    // plain face is the safe choice.
    static DisplayModel s_display;
    PlanDisplay(Settings(), bFound != FALSE, m_reads, bMeasured ? nColors : 0, m_bNewLook != FALSE, m_nCodePage,
                StepCharNextA, &s_display, bHighContrast);
    switch (s_display.action) {
    case StartupAction::ShowBitmapFace:
        s_display.face.bPalette = m_bPalette;
        s_display.face.nDpi = ChooseDpi(0, m_nScreenDpi);
        CreateLauncherWindow(s_display.face);
        break;
    case StartupAction::ShowDialogFace:
        RunChooserDialog(s_display.chooser);
        break;
    default:
        ReportError(MessageOwner(), StartupMessage(s_display.action));
        break;
    }
    return TRUE;
}

uint32_t CLaunchApp::MeasureDisplay(BOOL* pbMeasured, bool* pbPalette, int* pnDpi)
{
    CClientDC dc(::GetDesktopWindow());
    HDC hDC = dc.Hdc();
    *pbMeasured = hDC != nullptr;
    *pbPalette = false;
    *pnDpi = 0;
    if (!hDC)
        return 0;
    *pbPalette = (::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE) != 0;
    *pnDpi = ::GetDeviceCaps(hDC, LOGPIXELSY);
    return CountDisplayColors(*pbPalette,
                              ::GetDeviceCaps(hDC, SIZEPALETTE), ::GetDeviceCaps(hDC, BITSPIXEL),
                              ::GetDeviceCaps(hDC, PLANES), ::GetDeviceCaps(hDC, NUMCOLORS));
}

BOOL CLaunchApp::FindInfoFile(LPSTR pszBuffer, int nCapacity)
{
    if (!pszBuffer || nCapacity <= 0)
        return FALSE;
    pszBuffer[0] = '\0';
    DWORD nLen = ::GetModuleFileNameA(m_hInstance, pszBuffer, static_cast<DWORD>(nCapacity));
    // A path that filled the buffer may have been cut: treat it as not found.
    if (nLen == 0 || nLen >= static_cast<DWORD>(nCapacity)) {
        pszBuffer[0] = '\0';
        return FALSE;
    }
    StripExtension(pszBuffer);
    if (!AppendIfRoom(pszBuffer, nCapacity, ".CD"))
        return FALSE;
    // The file is found on the medium by the lookup the checker walks (a
    // folder of that name is none); whether it can be read is the open's
    // to say, as the lookup only asks for the entry.
    char* pszSlash = FindLastBackslash(pszBuffer);
    char szFound[MAX_PATH];
    *pszSlash = '\0';
    bool bThere = FindOnMedium(pszSlash + 1, pszBuffer, szFound, sizeof szFound);
    *pszSlash = '\\';
    if (!bThere)
        return FALSE;
    OFSTRUCT of;
    if (::OpenFile(pszBuffer, &of, OF_EXIST) != HFILE_ERROR)
        return TRUE;
    // Any other failure of OpenFile stands: no file, a folder, no right to
    // read it, another program holding it without sharing.
    if (!IsBeyondOpenFile(pszBuffer))
        return FALSE;
    // A launcher deep in a folder tree: the file must open the way the
    // profile reads will open it. A folder does not open this way.
    HANDLE hFile = ::CreateFileA(pszBuffer, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    ::CloseHandle(hFile);
    return TRUE;
}

void CLaunchApp::StripExtension(LPSTR pszPath)
{
    EndAtLastDot(pszPath, StepCharNextA);
}

BOOL CLaunchApp::ReadSetting(LPCSTR pszSection, LPCSTR pszKey, LPSTR pszValue)
{
    return ::GetPrivateProfileStringA(pszSection, pszKey, "", pszValue, 255, m_szInfoFile) > 0;
}

int CLaunchApp::ReadInteger(LPCSTR pszSection, LPCSTR pszKey, int nDefault)
{
    return static_cast<int>(::GetPrivateProfileIntA(pszSection, pszKey, nDefault, m_szInfoFile));
}

static bool ReadSettingCall(void* pContext, const char* pszSection, const char* pszKey, char* pszValue)
{
    return static_cast<CLaunchApp*>(pContext)->ReadSetting(pszSection, pszKey, pszValue) != FALSE;
}

static int ReadIntegerCall(void* pContext, const char* pszSection, const char* pszKey, int nDefault)
{
    return static_cast<CLaunchApp*>(pContext)->ReadInteger(pszSection, pszKey, nDefault);
}

static bool SameNoCaseCall(const char* psz1, const char* psz2)
{
    return ::lstrcmpiA(psz1, psz2) == 0;
}

const SettingsSource& CLaunchApp::Settings()
{
    static const SettingsSource s_settings = { &theApp, ReadSettingCall, ReadIntegerCall, SameNoCaseCall,
                                                   theApp.m_szLanguage };
    return s_settings;
}

// What the faces are given to start a product and to report an error.
static void LaunchProductCall(void* pContext, int nProduct)
{
    static_cast<CLaunchApp*>(pContext)->LaunchProduct(nProduct);
}

static void ReportErrorCall(void* pContext, unsigned nIdMessage)
{
    ReportError(static_cast<CLaunchApp*>(pContext)->MessageOwner(), nIdMessage);
}

static const FaceCalls s_faceCalls = { &theApp, LaunchProductCall, ReportErrorCall };

// Once a setup program runs the launcher is done: the dialog face ends its
// modal run, the bitmap face destroys its window (which posts the quit).
static void CloseLauncherCall(void* pContext)
{
    CLaunchApp& app = *static_cast<CLaunchApp*>(pContext);
    CWnd* pMain = app.m_pMainWnd;
    if (!pMain)
        return;
    if (app.m_bDialogFace) {
        static_cast<CDialog*>(pMain)->EndDialog(IDOK);
        app.m_pMainWnd = nullptr;
    } else {
        pMain->DestroyWindow();
    }
}

static const LaunchCalls s_launchCalls = {
    &theApp, PlatformWinExec, PlatformLastError, PlatformFindProgram,
    PlatformShellStart, PlatformShellOpen, ReportErrorCall, CloseLauncherCall,
};

const LaunchCalls& PlatformLaunchCalls()
{
    return s_launchCalls;
}

void CLaunchApp::LaunchProduct(int nProduct)
{
    LaunchFacts facts = { m_szInfoFile, m_lpCmdLine, StepCharNextA, kMaxProcessCommand };
    RunProductLaunch(nProduct, facts, Settings(), s_launchCalls);
}

void CLaunchApp::CreateLauncherWindow(const BitmapFaceSettings& face)
{
    WindowSize size = LauncherWindowSize(m_bNewLook != FALSE, ::GetSystemMetrics(SM_CXBORDER),
                                         ::GetSystemMetrics(SM_CYBORDER),
                                         ::GetSystemMetrics(SM_CYCAPTION), face.nDpi);
    RECT rc = { 0, 0, size.cx, size.cy };

    CLaunchWnd* pWnd = new CLaunchWnd(face, s_faceCalls);
    if (!pWnd)
        return;
    // A window that fails to be created deletes its object itself.
    if (!pWnd->Create(nullptr, face.szTitle, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, rc,
                      ::GetDesktopWindow()))
        return;
    m_pMainWnd = pWnd;
    pWnd->MatchMonitorDpi();
    pWnd->ShowWindow(m_nCmdShow);
}

void CLaunchApp::RunChooserDialog(const ChooserPlan& plan)
{
    CProductDlg* pDlg = new CProductDlg(static_cast<UINT>(ChooserTemplate(m_nCodePage)), plan,
                                        s_faceCalls);
    if (pDlg) {
        m_bDialogFace = TRUE;
        m_pMainWnd = pDlg;
        pDlg->DoModal();
        delete pDlg;
    }
    m_pMainWnd = nullptr;
}
