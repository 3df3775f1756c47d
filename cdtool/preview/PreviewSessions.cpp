// The Wine sessions of portico-cd preview (see PreviewSessions.h).
#include "cdtool/preview/PreviewSessions.h"
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <system_error>
#include "model/Startup.h"
#include "cdtool/preview/PreviewStage.h"
#include "cdtool/shell/Findings.h"

namespace fs = std::filesystem;

namespace {

volatile sig_atomic_t g_nSignal = 0;
// The sessions running now, which a signal stops.
const int kMaxChildren = 16;
volatile sig_atomic_t g_anChildren[kMaxChildren];
volatile sig_atomic_t g_nChildren = 0;

void OnSignal(int nSignal)
{
    g_nSignal = nSignal;
    for (int i = 0; i < g_nChildren; ++i)
        if (g_anChildren[i] > 0)
            kill(g_anChildren[i], SIGTERM);
}

}  // namespace

void WatchChild(int nPid)
{
    if (nPid > 0 && g_nChildren < kMaxChildren) {
        g_anChildren[g_nChildren] = nPid;
        g_nChildren = g_nChildren + 1;
    }
    if (g_nSignal && nPid > 0)
        kill(nPid, SIGTERM);
}

void UnwatchChild(int nPid)
{
    for (int i = 0; i < g_nChildren; ++i)
        if (g_anChildren[i] == nPid)
            g_anChildren[i] = 0;
}

const CommonDisplay& TrueColorDisplay()
{
    for (const CommonDisplay& d : kCommonDisplayTable)
        if (!d.bPalette && d.nBits >= 24 && d.pszXvfbDepth)
            return d;
    return kCommonDisplayTable[0];
}

const CommonDisplay& PaletteDisplay()
{
    for (const CommonDisplay& d : kCommonDisplayTable)
        if (d.bPalette && d.pszXvfbDepth)
            return d;
    return kCommonDisplayTable[0];
}

namespace {

std::string LookRegistry(const WindowLook& look)
{
    // Wine reports the version to every program of the prefix; the launcher's
    // dialogs get the keyboard focus as they do from a desktop; and Wine
    // starts no device drivers or Plug and Play service, which the launcher
    // does not use (a third of a second at each start).
    return std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine]\r\n\"Version\"=\"")
        + look.pszWineVersion + "\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"
          "\"UseTakeFocus\"=\"N\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]\r\n"
          "\"winedevice.exe\"=\"\"\r\n\"plugplay.exe\"=\"\"\r\n";
}

}  // namespace

void StartPreviewSession(const PreviewTools& tools, const std::string& strExe, const fs::path& drive,
                         const fs::path& stage, const std::string& strRunName, PreviewSession* pSession)
{
    PreviewSession& s = *pSession;
    std::error_code ec;
    fs::create_directories(s.out, ec);
    const fs::path reg = stage / (std::string("look-") + s.pLook->pszTag + ".reg");
    if (!fs::exists(reg, ec))
        WriteTextFile(reg.string(), LookRegistry(*s.pLook));
    WindowSize size = LauncherWindowSize(IsNewLook(s.pLook->dwVersion), kWineBorder, kWineBorder,
                                         WineCaptionAt(s.nDpi), s.nDpi);
    std::vector<std::string> args = {
        "--depth", s.pDisplay->pszXvfbDepth, "--one-server", "--no-host-drives", "--reg", reg.string(), "--root", tools.strWineRoot,
        "--drive-d", drive.string(), "--name", strRunName, "--timeout", std::to_string(s.nTimeout), "--",
        s.strScript.empty() ? tools.strShots : s.strScript, s.out.string(), strExe, s.strDir, s.strName,
        std::to_string(size.cx) + "x" + std::to_string(size.cy),
    };
    if (!s.strTab.empty())
        args.push_back(s.strTab);
    if (!s.strLocale.empty())
        args.insert(args.begin(), { "--locale", s.strLocale });
    // A screen that holds the window at 200 %.
    if (s.nDpi != 96)
        args.insert(args.begin(), { "--dpi", std::to_string(s.nDpi), "--screen", "2560x1600" });
    s.process = StartTool(tools.strRig, args, s.log.string());
    WatchChild(s.process.nPid);
}

void AwaitPictures(std::vector<PreviewSession>* pSessions, const std::string& strWhat, CPreviewProgress* pProgress)
{
    size_t nDone = 0, nShown = static_cast<size_t>(-1);
    while (nDone < pSessions->size()) {
        nDone = 0;
        for (PreviewSession& s : *pSessions) {
            if (s.process.nPid <= 0) {
                s.bReaped = true;                 // it never started
            } else if (!s.bFinished && !s.bReaped) {
                int nStatus = 0;
                if (waitpid(s.process.nPid, &nStatus, WNOHANG) == s.process.nPid) {
                    s.bReaped = true;
                    s.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
                    UnwatchChild(s.process.nPid);
                }
            }
            std::error_code ec;
            s.bFinished = s.bFinished || s.bReaped || fs::exists(s.out / "done", ec);
            nDone += s.bFinished;
        }
        if (nDone != nShown)
            pProgress->Step(strWhat + ": " + std::to_string(nDone) + " of " + std::to_string(pSessions->size())
                            + " Wine runs done");
        nShown = nDone;
        if (nDone < pSessions->size())
            usleep(20000);
    }
}

void AwaitRigs(std::vector<PreviewSession>* pSessions)
{
    for (PreviewSession& s : *pSessions) {
        if (!s.bReaped) {
            s.nExit = WaitTool(s.process);
            s.bReaped = true;
            UnwatchChild(s.process.nPid);
        }
    }
}

void CPreviewProgress::Step(const std::string& strText)
{
    // The CD's names are in the text: none may move the cursor or end the line.
    const std::string strShown = EscapeControls(strText);
    if (m_bTerminal)
        fprintf(stderr, "\r\033[K%s", strShown.c_str());
    else
        fprintf(stderr, "portico-cd preview: %s\n", strShown.c_str());
    m_bShown = true;
}

void CPreviewProgress::Done()
{
    if (m_bTerminal && m_bShown)
        fprintf(stderr, "\r\033[K");
    m_bShown = false;
}

void CatchPreviewSignals()
{
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int nSignal : { SIGINT, SIGTERM, SIGHUP })
        sigaction(nSignal, &sa, nullptr);
}

int Interrupted()
{
    return g_nSignal;
}

