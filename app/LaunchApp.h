// CLaunchApp: the launcher's application object. Finds the CD information
// file, measures the display and chooses a face; launches products.
#pragma once
#include <stdint.h>
#include "model/FacePlans.h"
#include "model/LaunchFlow.h"
#include "model/Settings.h"
#include "classlib/WinApp.h"

class CWnd;

class CLaunchApp : public CWinApp
{
public:
    BOOL InitInstance() override;

    // Fills the buffer with the executable's path ending in ".CD"; TRUE when
    // that file exists and can be opened for reading. nCapacity counts
    // characters without the terminator.
    BOOL FindInfoFile(LPSTR pszBuffer, int nCapacity);
    static void StripExtension(LPSTR pszPath);

    // Reads a text value of the information file into a 256-byte buffer (at
    // most 254 characters); TRUE when it is present and not empty.
    BOOL ReadSetting(LPCSTR pszSection, LPCSTR pszKey, LPSTR pszValue);
    // An integer value, with its default for a missing key.
    int  ReadInteger(LPCSTR pszSection, LPCSTR pszKey, int nDefault);
    // The reads above for the plain decision code.
    static const SettingsSource& Settings();

    // The owner of every message box: none until the launcher window exists,
    // the launcher window afterwards; in the dialog face none, so that the
    // dialog's own rule makes the chooser the owner.
    CWnd* MessageOwner() const { return m_bDialogFace ? nullptr : m_pMainWnd; }

    // Starts or opens product n (1 to 6).
    void LaunchProduct(int nProduct);

    // The faces, from their plans, which stay in place while they run.
    void CreateLauncherWindow(const BitmapFaceSettings& face);
    void RunChooserDialog(const ChooserPlan& plan);

    char m_szInfoFile[256];
    StartReads m_reads;                   // what start-up read to choose the face
    BOOL m_bDialogFace;
    BOOL m_bNewLook;
    UINT m_nCodePage;
    char m_szLanguage[kMaxLanguageTag + 1];  // whose variants are read; "" for the plain sections

private:
    // The display's colours, whether it has a palette and its DPI
    // (LOGPIXELSY), from one device context of the screen.
    static uint32_t MeasureDisplay(BOOL* pbMeasured, bool* pbPalette, int* pnDpi);

    bool m_bPalette;
    int m_nScreenDpi;                     // 0 when not measured
};

extern CLaunchApp theApp;

// Every call a launch is given: the platform's (Launch.h), the error report
// and the closing of the launcher.
const LaunchCalls& PlatformLaunchCalls();
