// The core of portico-cd preview for one launcher: its Wine sessions side
// by side, then its pictures, the computed ones and the contact sheet,
// placed into the output folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "cdtool/preview/PreviewSessions.h"
#include "cdtool/preview/PreviewStage.h"

// What the launcher's folders on drive D: were made from.
struct PreviewViews
{
    std::string strShown;                 // the information file's text, as the launcher reads it
    bool bStaged = false;                 // a copy read as Windows reads its UTF-8 mark
    bool bChooser = false;                // the chooser's folder was made too
    std::string strBitmapStored;          // the bitmap it shows, as stored on the CD; "" for none
};

// Makes the launcher's folders in drive ("cd", and "chooser" for the chooser
// face) from the CD folder as it is now, adding notes to *pLines. False,
// with the error printed, when they cannot be made.
bool MakePreviewViews(const PreviewTools& tools, const std::string& strCdFolder, const PreviewLauncher& launcher,
                      const std::filesystem::path& drive, std::vector<std::string>* pLines, PreviewViews* pViews);

// The sessions of one launcher: each look on both displays, and the chooser
// once when there is one; their folders are not set yet.
std::vector<PreviewSession> PreviewSessionsFor(bool bChooser);

// Runs the sessions of one launcher side by side in stage and puts their
// pictures into outDir, adding one line per picture (and notes) to *pLines.
// False when a picture could not be made.
bool PreviewLauncherShots(const PreviewTools& tools, const std::string& strCdFolder,
                          const PreviewLauncher& launcher, const std::filesystem::path& stage,
                          const std::filesystem::path& outDir, CPreviewProgress* pProgress,
                          std::vector<std::string>* pLines);
