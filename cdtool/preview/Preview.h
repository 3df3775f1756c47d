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

// Runs the sessions of one launcher side by side in stage and puts their
// pictures into outDir, adding one line per picture (and notes) to *pLines.
// False when a picture could not be made.
bool PreviewLauncherShots(const PreviewTools& tools, const std::string& strCdFolder,
                          const PreviewLauncher& launcher, const PreviewRun& run, const std::filesystem::path& stage,
                          const std::filesystem::path& outDir, CPreviewProgress* pProgress,
                          std::vector<std::string>* pLines);
