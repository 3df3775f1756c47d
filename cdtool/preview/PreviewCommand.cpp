// portico-cd preview: runs the CD's real launcher under Wine on virtual
// displays and saves what users will see as PNG files.
#include <CLI/CLI.hpp>
#include <stdio.h>
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/Diagnostics.h"


#include "cdtool/shell/ExternalTool.h"
#include "cdtool/shell/KitFiles.h"
#include "cdtool/preview/Preview.h"
#include "cdtool/preview/PreviewWatch.h"
#include "cdtool/shell/OptionChecks.h"
#include "cdtool/preview/PreviewLanguages.h"
#include "cdtool/preview/PreviewStage.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct PreviewOptions
{
    std::string strCdFolder;
    std::string strOut = "portico-preview";
    std::string strLauncher;
    bool bWatch = false;
    unsigned nCodePage = 1252;            // the users' ANSI code page, for the plain sections
};

// What preview runs, with the Debian packages that bring it, for the
// message that names what is missing. The launcher is a 32-bit program, so
// Wine needs its i386 half too.
const ExternalTool kPreviewTools[] = {
    { "wine", "wine wine32:i386" }, { "wineserver", "wine wine32:i386" }, { "Xvfb", "xvfb" },
    { "import", "imagemagick" },    { "convert", "imagemagick" },         { "xdotool", "xdotool" },
};

std::vector<const ExternalTool*> MissingTools()
{
    std::vector<const ExternalTool*> missing;
    for (const ExternalTool& tool : kPreviewTools)
        if (FindTool(tool).empty())
            missing.push_back(&tool);
    return missing;
}

// The message for an installed kit: the packages to install as root, each
// once, with the i386 architecture that wine32 needs.
std::string MissingToolsText(const std::vector<const ExternalTool*>& missing)
{
    std::string strTools, strPackages;
    for (const ExternalTool* p : missing) {
        strTools += (strTools.empty() ? "" : ", ") + std::string(p->pszProgram);
        if (strPackages.find(p->pszPackage) == std::string::npos)
            strPackages += " " + std::string(p->pszPackage);
    }
    std::string strText = "portico-cd preview: error: it runs the launcher under Wine on a virtual display (Xvfb),\n"
                          "with ImageMagick and xdotool; not found on PATH: " + strTools + ".\n"
                          "Install Debian's packages as root:\n";
    if (strPackages.find("wine32:i386") != std::string::npos)
        strText += "  dpkg --add-architecture i386 && apt-get update\n";
    return strText + "  apt-get install" + strPackages + "\n";
}

int Misuse(const std::string& strText)
{
    PrintCommandError("preview", strText);
    return 2;
}

// Finds what preview runs; false, with the message printed, when something
// is missing.
bool FindTools(const PreviewOptions& opt, PreviewTools* pTools)
{
    pTools->strRig = KitFile("with-wine.sh", PORTICO_RIG_IN_TREE);
    pTools->strShots = KitFile("preview-shots.sh", PORTICO_SHOTS_IN_TREE);
    pTools->strLauncher = KitLauncher(opt.strLauncher);
    pTools->strConvert = FindTool(ExternalTool{ "convert", "imagemagick" });
    pTools->strMontage = FindTool(ExternalTool{ "montage", "imagemagick" });
    // The rig keeps the prefix template it makes once (a few seconds) there
    // and copies it for each run in a twentieth of a second.
    pTools->strWineRoot = WineCacheFolder(getenv("PORTICO_WINE_ROOT"), getenv("XDG_CACHE_HOME"), getenv("HOME"));
    for (const std::string* p : { &pTools->strRig, &pTools->strShots })
        if (access(p->c_str(), X_OK) != 0) {
            Misuse(*p + " is missing; set PORTICO_SHARE_DIR to the folder that has with-wine.sh and "
                   "preview-shots.sh");
            return false;
        }
    // The kit's launcher runs for every .CD file, never the CD's own program.
    std::error_code ec;
    if (!fs::is_regular_file(pTools->strLauncher, ec)) {
        Misuse("preview runs the kit's own launcher, and it is not at " + pTools->strLauncher
               + ": build it (the README's Windows build), or give --launcher");
        return false;
    }
    return true;
}

// The stage: the launchers' folders, the sessions' pictures and the sheet,
// in the temporary folder, where every name is one that Wine and
// ImageMagick take as it is. Removed however preview ends.
struct Stage
{
    fs::path path;
    ~Stage()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

int RunPreview(const PreviewOptions& opt)
{
    std::vector<const ExternalTool*> missing = MissingTools();
    if (!missing.empty()) {
        fputs(MissingToolsText(missing).c_str(), stderr);
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(opt.strCdFolder, ec))
        return Misuse(opt.strCdFolder + (fs::exists(opt.strCdFolder, ec) ? ": not a folder" : ": no such folder"));
    std::vector<PreviewLauncher> launchers = FindPreviewLaunchers(opt.strCdFolder);
    if (launchers.empty()) {
        PrintCommandError("preview", "no information file (.CD) at the top of " + opt.strCdFolder);
        return 1;
    }
    // A fifo or device would hang the launcher, and cannot go on a disc.
    for (const PreviewLauncher& l : launchers) {
        fs::path info = fs::path(opt.strCdFolder) / l.strInfoName;
        if (!fs::is_regular_file(info, ec)) {
            PrintFileError(info.string(), "not a regular file: a disc cannot hold it");
            return 1;
        }
    }
    PreviewTools tools;
    if (!FindTools(opt, &tools))
        return 2;

    // The pictures must not land on the CD.
    const fs::path cd = fs::weakly_canonical(fs::absolute(opt.strCdFolder, ec), ec);
    const fs::path outDir = fs::weakly_canonical(fs::absolute(opt.strOut, ec), ec);
    if (!ec && std::mismatch(cd.begin(), cd.end(), outDir.begin(), outDir.end()).first == cd.end())
        return Misuse(opt.strOut + " is inside the CD folder; give --out another folder");
    fs::create_directories(outDir, ec);
    if (ec || !fs::is_directory(outDir, ec) || access(outDir.c_str(), W_OK) != 0) {
        PrintCommandError("preview", "cannot write into the folder " + outDir.string());
        return 1;
    }
    CatchPreviewSignals();
    std::vector<std::string> lines;
    Stage stage;
    std::string strTmp = EnvValue("TMPDIR");
    std::string strStage = (fs::path(strTmp.empty() ? "/tmp" : strTmp) / "portico-preview-XXXXXX").string();
    if (!mkdtemp(strStage.data())) {
        PrintCommandError("preview", "cannot make a folder in " + fs::path(strStage).parent_path().string());
        return 1;
    }
    stage.path = strStage;
    // With no cache folder to keep it in, the template lives as long as the run.
    const std::string strWanted = tools.strWineRoot;
    if (!strWanted.empty())
        fs::create_directories(strWanted, ec);
    if (strWanted.empty() || !fs::is_directory(strWanted, ec)) {
        tools.strWineRoot = (stage.path / "wine").string();
        lines.push_back("note: " + (strWanted.empty() ? "neither XDG_CACHE_HOME nor HOME names a cache folder"
                                                      : "cannot make " + strWanted)
                        + " for the Wine prefix template, so it was made for this run only, in "
                        + tools.strWineRoot + "; set PORTICO_WINE_ROOT to keep it");
    }

    CPreviewProgress progress(isatty(2) != 0);
    if (!fs::exists(fs::path(tools.strWineRoot) / "template", ec))
        progress.Step("making the Wine prefix template under " + tools.strWineRoot + ", once for this machine");
    if (opt.bWatch) {
        // The plain sections, in a locale of the users' code page.
        std::vector<PreviewRun> runs;
        std::string strWhy;
        if (!PreviewRunsOf(ReadTextFile((fs::path(opt.strCdFolder) / launchers[0].strInfoName).string()),
                           opt.nCodePage, &runs, &lines, &strWhy)) {
            PrintCommandError("preview", strWhy);
            return 1;
        }
        progress.Done();
        for (const std::string& s : lines)
            printf("%s\n", s.c_str());
        return RunPreviewWatch(tools, opt.strCdFolder, launchers, runs[0], stage.path, outDir);
    }
    bool bOk = true;
    for (const PreviewLauncher& l : launchers) {
        if (Interrupted())
            break;
        progress.Step("previewing " + l.strExeName + " with " + l.strInfoName);
        if (l.bBuiltLauncher)
            lines.push_back("note: " + opt.strCdFolder + " has no " + l.strExeName + " beside "
                            + l.strInfoName + "; a copy of " + tools.strLauncher + " ran in its place");
        else if (!IsKitLauncher((fs::path(opt.strCdFolder) / l.strExeName).string(), tools.strLauncher))
            lines.push_back("note: " + (fs::path(opt.strCdFolder) / l.strExeName).string()
                            + " is not this kit's launcher, and preview runs no program of the CD: a copy of "
                            + tools.strLauncher + " ran in its place");
        // The plain sections, then each language in its own locale.
        std::vector<PreviewRun> runs;
        std::string strWhy;
        if (!PreviewRunsOf(ReadTextFile((fs::path(opt.strCdFolder) / l.strInfoName).string()), opt.nCodePage, &runs,
                           &lines, &strWhy)) {
            PrintCommandError("preview", strWhy);
            bOk = false;
            continue;
        }
        for (const PreviewRun& run : runs)
            bOk = !Interrupted() && PreviewLauncherShots(tools, opt.strCdFolder, l, run, stage.path, outDir, &progress,
                                                         &lines) && bOk;
    }
    progress.Done();
    if (Interrupted()) {
        fprintf(stderr, "portico-cd preview: stopped\n");
        return 128 + Interrupted();
    }
    // One line each, whatever the names of the CD's files and folders hold.
    for (const std::string& s : lines)
        printf("%s\n", EscapeControls(s).c_str());
    return bOk ? 0 : 1;
}

}  // namespace

void AddPreviewCommand(CLI::App& app, int* pnStatus)
{
    auto pOpt = std::make_shared<PreviewOptions>();
    CLI::App* pCmd = app.add_subcommand(
        "preview", "Screenshots of the CD's launcher under Wine, as users will see it");
    pCmd->footer(
        "Runs the kit's launcher for each .CD file at the top of CD-FOLDER, under the name of the CD's\n"
        "own (a CD's programs are never run), under Wine on virtual displays with no drive of this\n"
        "machine's, on a copy of what it reads from the folder, and saves PNG files of what users\n"
        "will see: the bitmap face on true colour, with button 1 focused, and on 256 colours\n"
        "(computed as Windows shows it, and Wine's own run), each in the new and the old window\n"
        "look; the bitmap face at 150 and 200 %; the chooser; and a contact sheet of them all.\n"
        "Prints their paths. The Wine prefixes are made once under\n"
        "$PORTICO_WINE_ROOT (default $XDG_CACHE_HOME/portico-cd/wine, else ~/.cache/portico-cd/wine,\n"
        "else one for the run in the temporary folder); $PORTICO_SHARE_DIR names the folder\n"
        "of with-wine.sh, preview-shots.sh and portico.exe when they are not installed beside it.\n"
        "Exit status: 0, 1 when a picture could not be made, 2 for misuse or missing tools.");
    pCmd->add_option("CD-FOLDER", pOpt->strCdFolder, "the folder that will be the top of the CD")
        ->required();
    pCmd->add_option("--out", pOpt->strOut, "where the pictures go (default: portico-preview)");
    pCmd->add_option("--code-page", pOpt->nCodePage,
                     "the users' ANSI code page, which the plain sections are shown in: 874, 932, 936, 949, 950 or "
                     "1250 to 1258 (default 1252); each language of the variants is shown in its own")
        ->check(AnsiCodePageCheck());
    pCmd->add_option("--launcher", pOpt->strLauncher,
                     "the kit's launcher, which runs in place of the CD's "
                     "(default: $PORTICO_LAUNCHER, else the built portico.exe)");
    pCmd->add_flag("--watch", pOpt->bWatch,
                   "keep Wine up and take the pictures again each time the .CD file or its picture changes, "
                   "with index.html in --out showing the latest; Ctrl-C ends");
    pCmd->callback([pOpt, pnStatus] { *pnStatus = RunPreview(*pOpt); });
}
