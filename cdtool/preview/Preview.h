// The core of portico-cd preview for one launcher: its Wine sessions side
// by side, then its pictures, the computed ones and the contact sheet,
// placed into the output folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "cdtool/preview/PreviewSessions.h"
#include "cdtool/preview/PreviewStage.h"

// The language one set of pictures is shot in: its tag, which their names
// carry ("SETUP-ja-truecolour-new"), "" for the plain sections; and the
// Unix locale that gives Wine its code page, "" for the rig's own (1252).
struct PreviewRun
{
    std::string strTag;
    std::string strLocale;
};

// What the launcher's folders on drive D: were made from.
struct PreviewViews
{
    std::string strShown;                 // the information file's text, as the launcher reads it
    bool bStaged = false;                 // a copy read as Windows reads its UTF-8 mark
    bool bChooser = false;                // the chooser's folder was made too
    std::string strBitmapStored;          // the bitmap it shows, as stored on the CD; "" for none
    std::vector<std::string> picturesStored;  // each picture on the CD it may show, at any scale
};

// Makes the launcher's folders in drive ("cd", and "chooser" for the chooser
// face) for the run's language from the CD folder as it is now, adding notes
// to *pLines. False, with the error printed, when they cannot be made.
bool MakePreviewViews(const PreviewTools& tools, const std::string& strCdFolder, const PreviewLauncher& launcher,
                      const PreviewRun& run, const std::filesystem::path& drive, std::vector<std::string>* pLines,
                      PreviewViews* pViews);

// The sessions of one launcher in the run's locale: each look on both
// displays, and the chooser once when there is one; their folders not set.
std::vector<PreviewSession> PreviewSessionsFor(bool bChooser, const PreviewRun& run);

// Runs the sessions of one launcher side by side in stage and puts their
// pictures into outDir, adding one line per picture (and notes) to *pLines.
// False when a picture could not be made.
bool PreviewLauncherShots(const PreviewTools& tools, const std::string& strCdFolder,
                          const PreviewLauncher& launcher, const PreviewRun& run, const std::filesystem::path& stage,
                          const std::filesystem::path& outDir, CPreviewProgress* pProgress,
                          std::vector<std::string>* pLines);
