// The core of portico-cd preview: the Wine sessions that run the launcher,
// the pictures they take, the computed 256-colour pictures and the contact
// sheet, placed into the output folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "cdtool/PreviewStage.h"

// What preview runs.
struct PreviewTools
{
    std::string strRig;                   // with-wine.sh
    std::string strShots;                 // preview-shots.sh
    std::string strLauncher;              // the built launcher, for a CD without one
    std::string strConvert;               // ImageMagick's convert
    std::string strMontage;               // ImageMagick's montage; "" for no contact sheet
    std::string strWineRoot;              // where the rig keeps its prefix templates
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

// SIGINT, SIGTERM and SIGHUP stop the sessions (their rigs clean up after
// themselves) instead of killing preview outright, so that it can remove
// its stage too. Interrupted() gives the signal that came, or 0.
void CatchPreviewSignals();
int Interrupted();

// Runs the sessions of one launcher side by side in stage and puts their
// pictures into outDir, adding one line per picture (and notes) to *pLines.
// False when a picture could not be made.
bool PreviewLauncherShots(const PreviewTools& tools, const std::string& strCdFolder,
                          const PreviewLauncher& launcher, const std::filesystem::path& stage,
                          const std::filesystem::path& outDir, CPreviewProgress* pProgress,
                          std::vector<std::string>* pLines);

// Puts the file from into to whole or not at all: copied beside it under a
// name no other run uses, then renamed. False with the reason in *pWhy.
bool PlaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* pWhy);
