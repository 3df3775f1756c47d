// The Wine sessions of portico-cd preview: one launcher start each, in a rig
// of its own (an Xvfb, a prefix copied from a template, its wineserver),
// all of them side by side.
#pragma once
#include "launcher/DpiScale.h"
#include <filesystem>
#include <string>
#include <vector>
#include "cdtool/shell/ExternalTool.h"
#include "model/CdModel.h"

// The displays preview shows, from the one table of them: true colour, and
// the palette display, on which Wine draws a picture with its static colours.
const CommonDisplay& TrueColorDisplay();
const CommonDisplay& PaletteDisplay();

// Wine's default metrics (SM_CXBORDER, SM_CYBORDER, SM_CYCAPTION), which
// the launcher sizes its window from, and the frame Wine draws around the
// client area: 3 pixels, and the client edge's 2 more in the new look.
inline constexpr int kWineBorder = 1;
inline constexpr int kWineCaption = 19;

// Wine's caption at another DPI (28 at 144, 37 at 192); its borders do not grow.
inline int WineCaptionAt(int nDpi)
{
    return MulDivRound(kWineCaption - 1, nDpi, 96) + 1;
}
inline constexpr int kWineFrame = 3;
inline constexpr int kWineClientEdge = 2;

// What preview runs.
struct PreviewTools
{
    std::string strRig;                   // with-wine.sh
    std::string strShots;                 // preview-shots.sh
    std::string strLauncher;              // the built launcher, for a CD without one
    std::string strConvert;               // ImageMagick's convert
    std::string strMontage;               // ImageMagick's montage; "" for no contact sheet
    std::string strWineRoot;              // where the rig keeps its prefix template
};

// Says what preview is doing when it takes more than a moment: on a
// terminal one line, rewritten at each step; elsewhere (CI logs) one plain
// line per step.
class CPreviewProgress
{
public:
    explicit CPreviewProgress(bool bTerminal) : m_bTerminal(bTerminal) {}
    ~CPreviewProgress() { Done(); }
    void Step(const std::string& strText);
    void Done();                          // clears the terminal's line

private:
    bool m_bTerminal;
    bool m_bShown = false;
};

// One start of the launcher and the pictures it gives.
struct PreviewSession
{
    std::string strName;                  // its first picture: "truecolour-new"
    std::string strTab;                   // the picture after Tab, or ""
    const CommonDisplay* pDisplay;
    const WindowLook* pLook;
    std::string strDir;                   // on drive D:: "cd" or "chooser"
    std::string strLocale;                // the Unix locale Wine runs in ("ja_JP.UTF-8"); "" for the rig's
    int nDpi = 96;                        // Wine's LogPixels: 144 and 192 show 150 and 200 %
    std::filesystem::path out;            // its pictures and their manifest
    std::filesystem::path log;            // what the rig printed
    std::string strScript;                // what the rig runs: "" for preview-shots.sh
    int nTimeout = 300;                   // seconds the rig lets it run
    ToolProcess process;                  // the rig
    bool bFinished = false;               // the pictures are there
    bool bReaped = false;                 // the rig has ended
    int nExit = -1;
};

// Starts the session's rig, running the launcher strExe from D:\DIR with
// drive as D:, its pictures going to s.out. The prefix comes from a
// template, made once, with the look's Windows version added.
void StartPreviewSession(const PreviewTools& tools, const std::string& strExe, const std::filesystem::path& drive,
                         const std::filesystem::path& stage, const std::string& strRunName, PreviewSession* pSession);

// Until every session has written its pictures (its rig may still be
// stopping Wine) or ended, saying how many are done.
void AwaitPictures(std::vector<PreviewSession>* pSessions, const std::string& strWhat, CPreviewProgress* pProgress);

// Until every session's rig has ended.
void AwaitRigs(std::vector<PreviewSession>* pSessions);

// SIGINT, SIGTERM and SIGHUP stop the sessions (their rigs clean up after
// themselves) instead of killing preview outright, so that it can remove
// its stage too. Interrupted() gives the signal that came, or 0.
void CatchPreviewSignals();
int Interrupted();

// A process of preview's own (the contact sheet's montage) that a signal
// stops too, from WatchChild until UnwatchChild.
void WatchChild(int nPid);
void UnwatchChild(int nPid);
