// End-to-end test harness: prepares a scratch CD folder, starts the real
// launcher under Wine, inspects and drives its windows from outside, reads
// what the probe recorded and takes screenshots. Everything waits by polling
// with a bounded timeout, so a hung launcher fails the test instead of the run.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "tests/BitmapBytes.h"
#include "tests/TempFiles.h"

namespace e2e {

// ---- Where things are ----------------------------------------------------

std::string ToWindowsPath(const std::string& strUnixPath);  // "/a/b" -> "Z:\a\b"
// The Unix path of a file on any drive (D: too), for Unix programs; "" if none.
std::string ToUnixPath(const std::string& strWindowsPath);
std::string LauncherExe();       // the built launcher, or $PORTICO_E2E_LAUNCHER
std::string ProbeExe();          // the built probe
std::string WorkDir();           // build-dir scratch space (screenshots), trailing backslash
std::string CurrentTestName();   // "Suite.Test" of the running test, '/' replaced

// ---- What the probe recorded ---------------------------------------------

struct ProbeRecord
{
    std::map<std::string, std::string> fields;   // every key=value of the record
    std::string cmdline;         // raw GetCommandLineA, trailing blanks kept
    std::string exe;             // the probe's own path
    std::string cwd;             // current folder
    DWORD flags = 0;             // STARTUPINFO.dwFlags
    int show = -1;               // STARTUPINFO.wShowWindow
    DWORD version = 0;           // GetVersion
    UINT acp = 0;                // GetACP
};
std::vector<ProbeRecord> ParseProbeLog(const std::string& strText);

// ---- Files ---------------------------------------------------------------

// Whole files are read and written with ReadFileBytes and WriteFileBytes.
bool MakeDirs(const std::string& strDir);          // every missing level
bool RemoveTree(const std::string& strDir);        // the folder and all in it
// Takes every permission off a file (chmod 000) and waits until opening it
// for reading is refused. Wine run by root reads such a file all the same,
// so this holds only in a suite whose name asks for "Unprivileged".
bool MakeUnreadable(const std::string& strPath);

// A fresh folder standing for the CD, on a short path: under with-wine.sh a
// folder of drive D: named after the test ("D:\03-Suite_Test\"), else under
// WorkDir(). With kDriveD it is the root of D: itself, emptied first, so make
// that one before any other folder of the test.
class CdFolder
{
public:
    enum Location { kScratch, kDriveD };
    explicit CdFolder(const std::string& strExeName = "SETUP.EXE", Location where = kScratch);

    bool Ok() const { return m_bOk; }
    const std::string& Dir() const { return m_strDir; }         // trailing backslash
    const std::string& ExeName() const { return m_strExeName; }
    std::string Path(const std::string& strName) const { return m_strDir + strName; }
    std::string ExePath() const { return Path(m_strExeName); }
    std::string InfoName() const;                               // SETUP.EXE -> SETUP.CD

    // The launcher under ExeName() and its information file.
    bool WriteInfo(const std::string& strText) const;
    // Any file; names may have folders ("DISK1\\SETUP.EXE"), made as needed.
    bool WriteFile(const std::string& strName, const std::string& strContent) const;
    bool CopyIn(const std::string& strSource, const std::string& strName) const;
    bool AddProbe(const std::string& strName = "PROBE.EXE") const;
    // What probes in the folder (or in its sub-folder) recorded, oldest first.
    std::vector<ProbeRecord> ProbeRecords(const std::string& strSubDir = "") const;

private:
    std::string m_strExeName;
    std::string m_strDir;
    bool m_bOk = false;
};

// An information file for the bitmap face: IMAGE.BMP, the caption, and two
// products whose buttons start PROBE.EXE.
std::string TwoProductInfo(const std::string& strCaption);

// ---- Registry settings of the Wine prefix ---------------------------------

// The Windows version Wine reports to programs of this file name (win95,
// nt351, winxp, win7, win10...); empty removes the setting. Read at process
// start, so set it before starting.
bool SetWindowsVersion(const std::string& strExeName, const std::string& strVersion);
// Makes files ending in strExt (".ptd") open with strProgram "%1".
bool RegisterDocumentType(const std::string& strExt, const std::string& strProgram);

// ---- The launcher process --------------------------------------------------

struct StartOptions
{
    std::string cmdLine;         // the whole command line; empty: the exe path in quotes
    int showCmd = -1;            // with STARTF_USESHOWWINDOW when >= 0
    std::string version;         // Windows version for the exe's file name; empty: prefix default
    std::string curDir;          // empty: the exe's folder
};

class Process
{
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();                               // kills what is still running

    bool Start(const std::string& strExePath, const StartOptions& opt = StartOptions());
    bool Start(const CdFolder& cd, const StartOptions& opt = StartOptions());

    DWORD Id() const { return m_pi.dwProcessId; }
    bool Running() const;
    // TRUE when it ended within the time; its exit code then goes to *pCode.
    bool WaitForExit(DWORD nMs, DWORD* pCode = nullptr) const;
    void Kill();

    // Its top-level windows, in Z order.
    std::vector<HWND> Windows(bool bVisibleOnly = true) const;
    // The first visible top-level window for which pred holds (any when empty).
    HWND WaitForWindow(DWORD nMs = 15000, const std::function<bool(HWND)>& pred = {}) const;
    HWND WaitForWindowTitled(const std::string& strTitle, DWORD nMs = 15000) const;
    // The process's window at the top of the Z order changes away from hOld.
    HWND WaitForOtherWindow(HWND hOld, DWORD nMs = 15000) const;

private:
    PROCESS_INFORMATION m_pi = {};
};

// ---- Looking at windows ----------------------------------------------------

struct WindowInfo
{
    HWND hwnd = nullptr;
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;                  // GetDlgCtrlID
    RECT window = {};            // screen coordinates
    RECT client = {};            // client area in screen coordinates
    bool visible = false;
    bool enabled = false;
    HWND owner = nullptr;
    HWND parent = nullptr;
    int Width() const { return window.right - window.left; }
    int Height() const { return window.bottom - window.top; }
    int ClientWidth() const { return client.right - client.left; }
    int ClientHeight() const { return client.bottom - client.top; }
};
WindowInfo Inspect(HWND hwnd);
std::vector<WindowInfo> Children(HWND hwnd, bool bVisibleOnly = false);  // direct children
std::string TextOf(HWND hwnd);
int DefaultButtonId(HWND hDlg);             // DM_GETDEFID; 0 when none
HICON WindowIcon(HWND hwnd, WPARAM nType);  // WM_GETICON, ICON_BIG or ICON_SMALL
HICON StaticIcon(HWND hStatic);             // STM_GETICON

// The client size a dialog template of the launcher's resources gets in this
// process (same locale and fonts as the launcher): what a dialog made from it
// measures before it resizes itself.
SIZE TemplateClientSize(WORD nTemplateId);

struct ThreadFocus
{
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
};
ThreadFocus FocusOf(HWND hAnyWindowOfThread);

// Starts the launcher on the CD and waits for its first dialog: the chooser,
// or a message box.
HWND StartForDialog(const CdFolder& cd, Process& launcher, const StartOptions& opt = StartOptions());
// Expects the launcher to end by itself within nMs with exit code 0 and no
// window left.
void ExpectCleanExit(const Process& launcher, DWORD nMs = 10000);

// Polls f every 20 ms until it holds or nMs have passed.
bool WaitUntil(const std::function<bool()>& f, DWORD nMs = 5000);

// ---- Driving it --------------------------------------------------------------

bool BringToFront(HWND hwnd);
void PressKey(WORD vk, bool bShift = false);   // SendInput down and up
inline void Tab() { PressKey(VK_TAB); }
inline void ShiftTab() { PressKey(VK_TAB, true); }
inline void Enter() { PressKey(VK_RETURN); }
inline void Escape() { PressKey(VK_ESCAPE); }
inline void Space() { PressKey(VK_SPACE); }
// Absolute pointer moves and left clicks at client coordinates of hwnd;
// TRUE when the cursor is where it was sent.
bool MoveMouse(HWND hwnd, POINT ptClient);
bool Click(HWND hwnd, POINT ptClient);
bool ClickCenter(HWND hChild);                // the middle of a control
void PostClose(HWND hwnd);                    // WM_CLOSE
void PostSysClose(HWND hwnd);                 // WM_SYSCOMMAND SC_CLOSE

// ---- Screenshots ---------------------------------------------------------------

class Screenshot
{
public:
    bool Take();                              // the whole screen, BitBlt into a memory surface
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    COLORREF Pixel(int x, int y) const;       // screen coordinates; CLR_INVALID outside
    COLORREF ClientPixel(HWND hwnd, int x, int y) const;
    bool SaveBmp(const std::string& strPath) const;
    // Saves under WorkDir()\shots\ as <test>-<tag>.bmp; returns the path or "".
    std::string Save(const std::string& strTag) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<DWORD> m_bits;                // top-down rows, 0x00RRGGBB
};

// A screenshot read in a window's client coordinates. The window's place is
// asked for once: every question to another process's window is a round trip.
class ClientShot
{
public:
    ClientShot() = default;
    explicit ClientShot(HWND hwnd) : m_hwnd(hwnd)
    {
        ClientToScreen(hwnd, &m_ptOrigin);
        m_shot.Take();
    }
    COLORREF At(int x, int y) const { return m_shot.Pixel(x + m_ptOrigin.x, y + m_ptOrigin.y); }
    std::string Save(const std::string& strTag) const { return m_shot.Save(strTag); }
    HWND Window() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
    POINT m_ptOrigin = { 0, 0 };
    Screenshot m_shot;
};

// A screenshot once the window has stopped painting: two shots in a row with
// the same client pixels.
ClientShot SettledShot(HWND hwnd);

// ImageMagick's decode of a bitmap file, top row first.
bool DecodeWithImageMagick(const std::string& strBmp, int nWidth, int nHeight,
                           std::vector<COLORREF>* pPixels);

// Checks every client pixel of the launcher window left of the button column
// (cxColumn wide): the decoded image inside rcImage, the black backdrop outside.
void ExpectImageAt(HWND hwnd, const ClientShot& shot, const RECT& rcImage,
                   const std::vector<COLORREF>& decoded, int cxColumn = 198);

std::string Hex(DWORD n);                     // "0x00FF00FF"

// ---- Programs as files --------------------------------------------------------

// The DLLs (upper case) and functions ("DLL!Function") of a PE file's import table.
bool ReadImports(const std::string& strPath, std::set<std::string>* pDlls,
                 std::set<std::string>* pFunctions);

// ---- Unix programs -------------------------------------------------------------

// A fresh scratch folder of the running test under WorkDir(), as a Unix
// path for Unix programs; "" when it cannot be made.
std::string TestWorkDirUnix();

// The native portico-cd, from the native build beside this one.
std::string PorticoCdUnix();

// Runs a Unix program (args[0], a Unix path or a name on the usual PATH)
// with its arguments and waits for it: its exit status, or -1 when it could
// not be started or did not end within nMs. Its output, both streams, goes
// to *pOutput. Wine cannot wait for a Unix process itself, so a small shell
// script runs it and leaves the status in a file.
int RunUnix(const std::vector<std::string>& args, std::string* pOutput = nullptr, DWORD nMs = 60000);

}  // namespace e2e
