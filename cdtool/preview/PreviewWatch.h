// portico-cd preview --watch: the launcher's Wine sessions and displays
// kept up, and the pictures taken again each time the author saves the
// information file or the picture it shows.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "cdtool/preview/Preview.h"
#include "cdtool/preview/PreviewSessions.h"
#include "cdtool/preview/PreviewStage.h"

// Runs until a signal comes (Ctrl-C), for the plain sections in the run's
// locale (languages are not watched): the pictures go into outDir as each
// is taken, with index.html and its state.js; each round prints which
// pictures changed. The sessions' files are in stage. The exit status: 128
// and the signal, or 1 when a session ended by itself.
int RunPreviewWatch(const PreviewTools& tools, const std::string& strCdFolder,
                    const std::vector<PreviewLauncher>& launchers, const PreviewRun& run,
                    const std::filesystem::path& stage,
                    const std::filesystem::path& outDir);
