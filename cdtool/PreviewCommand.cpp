// portico-cd preview: runs the CD's real launcher under Wine on virtual
// displays and saves what users will see as PNG files.
#include <CLI/CLI.hpp>
#include <stdio.h>
#include "cdtool/Commands.h"
#include "cdtool/Diagnostics.h"

#include "app/Startup.h"
#include "cdtool/ExternalTool.h"
#include "cdtool/PreviewStage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct PreviewOptions
{
    std::string strCdFolder;
    std::string strOut = "portico-preview";
    std::string strLauncher;
};

// The two window looks, chosen by the launcher from the Windows version that
// Wine reports to it. Wine draws the same frame in both; the launcher
// window's size and its buttons' right edge differ.
struct Look
{
    const char* pszTag;
    const char* pszWineVersion;  // HKCU\Software\Wine\AppDefaults\<exe> Version
    uint32_t dwVersion;          // what GetVersion then reports: minor << 8 | major
    const char* pszText;
};
const Look kLooks[] = {
    { "new", "winxp", 0x0105, "new look (Windows XP)" },
    { "old", "nt351", 0x3303, "old look (Windows NT 3.51)" },
};

// Wine's default metrics (SM_CXBORDER, SM_CYBORDER, SM_CYCAPTION), which
// the launcher sizes its window from.
const int kWineBorder = 1;
const int kWineCaption = 19;

// The displays: one session of the rig each, with its own Xvfb.
struct Display
{
    const char* pszDepth;
    const char* pszTag;          // names of the pictures begin with it
    const char* pszText;
};
const Display kDisplays[] = {
    { "24", "truecolour", "true colour" },
    { "8", "256colours", "256 colours" },
};

const char kSetupCommand[] = "tools/setup-deps.sh";

std::string Env(const char* pszName)
{
    const char* psz = getenv(pszName);
    return psz ? psz : "";
}

// What preview runs, for the message that names what is missing.
std::vector<std::string> MissingTools()
{
    static const char* const kTools[] = { "wine", "wineserver", "Xvfb", "import", "convert", "xdotool" };
    std::vector<std::string> missing;
    for (const char* psz : kTools)
        if (FindTool(ExternalTool{ psz, "" }).empty())
            missing.push_back(psz);
    return missing;
}

std::string OwnFolder()
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

// A file that comes with portico-cd: in $PORTICO_SHARE_DIR when that is set;
// else in share/portico beside an installed portico-cd; else where the
// source tree or the Windows build has it.
std::string FindShared(const char* pszName, const char* pszInTree)
{
    std::string strShare = Env("PORTICO_SHARE_DIR");
    if (!strShare.empty())
        return strShare + "/" + pszName;
    fs::path installed = fs::path(OwnFolder()) / ".." / "share" / "portico" / pszName;
    std::error_code ec;
    if (fs::exists(installed, ec))
        return fs::weakly_canonical(installed, ec).string();
    return pszInTree;
}

// The rig keeps the prefix it makes once (some 15 s) under this folder and
// copies it for each run in a fraction of a second.
std::string WineCacheFolder()
{
    std::string strRoot = Env("PORTICO_WINE_ROOT");
    if (!strRoot.empty())
        return strRoot;
    std::string strCache = Env("XDG_CACHE_HOME");
    if (strCache.empty())
        strCache = Env("HOME") + "/.cache";
    return strCache + "/portico-cd/wine";
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One picture a session saved, from its manifest line "NAME FACE TITLE".
struct Picture
{
    std::string strName;
    std::string strFace;
    std::string strTitle;
};

std::vector<Picture> ReadManifest(const fs::path& path)
{
    std::vector<Picture> pictures;
    std::istringstream in(ReadText(path));
    std::string strLine;
    while (std::getline(in, strLine)) {
        Picture p;
        std::istringstream line(strLine);
        line >> p.strName >> p.strFace;
        std::getline(line >> std::ws, p.strTitle);
        if (!p.strName.empty())
            pictures.push_back(p);
    }
    return pictures;
}

// What a picture shows, from its name (what was shown, "-", the look, and
// "-message" for a message box before the face) and what the session saw.
std::string Describe(const Picture& p, const PreviewLauncher& launcher)
{
    std::string strName = p.strName;
    const std::string strMessage = "-message";
    bool bBefore = strName.size() > strMessage.size()
        && strName.compare(strName.size() - strMessage.size(), strMessage.size(), strMessage) == 0;
    if (bBefore)
        strName.erase(strName.size() - strMessage.size());
    size_t nDash = strName.find('-');
    std::string strShown = strName.substr(0, nDash);
    std::string strLook = nDash == std::string::npos ? "" : strName.substr(nDash + 1);
    std::string strWhat;
    if (bBefore)
        strWhat = "the message box \"" + p.strTitle + "\" shown before the face";
    else if (p.strFace == "message")
        strWhat = "the message box \"" + p.strTitle + "\", and no face after it";
    else if (strShown == "button1")
        strWhat = "the bitmap face with button 1 focused (Tab)";
    else
        strWhat = p.strFace == "bitmap" ? "the bitmap face" : "the chooser face";
    if (strShown == "chooser")
        strWhat += ", run on a copy of " + launcher.strInfoName
            + " whose [Products] section starts with an empty Bitmap= (as on 16 colours or fewer)";
    std::string strLookText;
    for (const Look& look : kLooks)
        if (strLook == look.pszTag)
            strLookText = look.pszText;
    return strWhat + ", " + (strShown == "256colours" ? kDisplays[1].pszText : kDisplays[0].pszText)
        + ", " + strLookText;
}

struct Tools
{
    std::string strRig;
    std::string strShots;
    std::string strLauncher;
};

// Runs both displays' sessions for one launcher, side by side, and moves
// their pictures into the output folder. Returns false when one failed.
bool PreviewOne(const PreviewOptions& opt, const Tools& tools, const PreviewLauncher& launcher,
                const fs::path& stage, const fs::path& outDir, std::vector<std::string>* pLines)
{
    std::string strWhy;
    const fs::path view = stage / (launcher.strStem + "-cd");
    const fs::path chooser = stage / (launcher.strStem + "-chooser");
    if (!MakePreviewView(opt.strCdFolder, launcher, tools.strLauncher, false, view.string(), &strWhy)) {
        PrintCommandError("preview", strWhy);
        return false;
    }
    std::string strChooser = chooser.string();
    if (!MakePreviewView(opt.strCdFolder, launcher, tools.strLauncher, true, strChooser, &strWhy)) {
        pLines->push_back("note: no chooser face on a copy: " + strWhy);
        strChooser = "-";
    }

    std::vector<std::string> looks;
    for (const Look& look : kLooks) {
        WindowSize size = LauncherWindowSize(IsNewLook(look.dwVersion), kWineBorder, kWineBorder, kWineCaption);
        looks.push_back(std::string(look.pszTag) + ":" + look.pszWineVersion + ":" + std::to_string(size.cx)
                        + "x" + std::to_string(size.cy));
    }
    struct Session
    {
        fs::path out;
        fs::path log;
        ToolProcess process;
    };
    std::vector<Session> sessions;
    for (const Display& d : kDisplays) {
        Session s;
        s.out = stage / (launcher.strStem + "-" + d.pszTag);
        s.log = stage / (launcher.strStem + "-" + d.pszTag + ".log");
        std::error_code ec;
        fs::create_directories(s.out, ec);
        std::vector<std::string> args = {
            "--depth", d.pszDepth, "--root", WineCacheFolder(),
            "--name", "preview-" + launcher.strStem + "-" + d.pszDepth, "--timeout", "300", "--",
            tools.strShots, s.out.string(), launcher.strExeName, d.pszTag, view.string(),
            // The chooser is the same on both displays: shown once.
            d.pszDepth == std::string("24") ? strChooser : "-",
        };
        args.insert(args.end(), looks.begin(), looks.end());
        s.process = StartTool(tools.strRig, args, s.log.string());
        sessions.push_back(s);
    }
    bool bOk = true;
    std::vector<Picture> pictures;
    for (const Session& s : sessions) {
        int nCode = WaitTool(s.process);
        std::vector<Picture> got = ReadManifest(s.out / "manifest");
        if (nCode != 0 || got.empty()) {
            bOk = false;
            PrintCommandError("preview", "the Wine session failed (exit " + std::to_string(nCode) + "); its log:");
            std::fputs(ReadText(s.log).c_str(), stderr);
        }
        for (Picture& p : got) {
            std::error_code ec;
            fs::path to = outDir / (launcher.strStem + "-" + p.strName + ".png");
            // Renamed within one file system: a picture is there whole or not at all.
            fs::rename(s.out / (p.strName + ".png"), to, ec);
            if (ec) {
                bOk = false;
                PrintFileError(to.string(), "cannot write it: " + ec.message());
                continue;
            }
            pLines->push_back(to.string() + ": " + Describe(p, launcher));
            pictures.push_back(p);
        }
    }
    if (pictures.empty())
        return false;
    for (const Picture& p : pictures) {
        if (p.strName.rfind(kDisplays[1].pszTag, 0) == 0) {
            pLines->push_back("note: on 256 colours Wine draws every colour as the nearest of the 20 static ones; "
                              "Windows realises the picture's own palette, so its colours come closer to the "
                              "true-colour pictures there");
            break;
        }
    }

    // All of them in one picture, labelled with their names.
    std::vector<std::string> args = { "-label", "%t", "-font", "DejaVu-Sans", "-pointsize", "12",
                                      "-background", "#404040", "-fill", "white", "-geometry", "+8+8",
                                      "-tile", "2x" };
    for (const Picture& p : pictures)
        args.push_back((outDir / (launcher.strStem + "-" + p.strName + ".png")).string());
    const fs::path sheet = outDir / (launcher.strStem + "-contact-sheet.png");
    const fs::path sheetTmp = outDir / ("." + launcher.strStem + "-contact-sheet.tmp");
    args.push_back("png:" + sheetTmp.string());
    std::error_code ec;
    const std::string strMontage = FindTool(ExternalTool{ "montage", "" });
    if (!strMontage.empty() && WaitTool(StartTool(strMontage, args, (stage / "montage.log").string())) == 0
        && (fs::rename(sheetTmp, sheet, ec), !ec)) {
        pLines->push_back(sheet.string() + ": all of the above in one picture");
    } else {
        fs::remove(sheetTmp, ec);
        pLines->push_back("note: no contact sheet: " + ReadText(stage / "montage.log"));
    }
    return bOk;
}

int RunPreview(const PreviewOptions& opt)
{
    std::vector<std::string> missing = MissingTools();
    if (!missing.empty()) {
        std::string strList;
        for (const std::string& s : missing)
            strList += (strList.empty() ? "" : ", ") + s;
        PrintCommandError("preview", "not found on PATH: " + strList + "; preview runs the launcher under Wine "
                          "on a virtual display (Xvfb), with ImageMagick and xdotool: install them with "
                          + std::string(kSetupCommand) + " from the Portico source tree (as root, or it "
                          "prints the command to run as root)");
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(opt.strCdFolder, ec)) {
        PrintCommandError("preview", opt.strCdFolder + (fs::exists(opt.strCdFolder, ec) ? ": not a folder" : ": no such folder"));
        return 2;
    }
    std::vector<PreviewLauncher> launchers = FindPreviewLaunchers(opt.strCdFolder);
    if (launchers.empty()) {
        PrintFileError(opt.strCdFolder, "no information file (.CD) at the top of the folder");
        return 1;
    }

    Tools tools;
    tools.strRig = FindShared("with-wine.sh", PORTICO_RIG_IN_TREE);
    tools.strShots = FindShared("preview-shots.sh", PORTICO_SHOTS_IN_TREE);
    tools.strLauncher = opt.strLauncher;
    if (tools.strLauncher.empty())
        tools.strLauncher = Env("PORTICO_LAUNCHER");
    if (tools.strLauncher.empty())
        tools.strLauncher = FindShared("portico.exe", PORTICO_LAUNCHER_IN_TREE);
    for (const std::string* p : { &tools.strRig, &tools.strShots })
        if (access(p->c_str(), X_OK) != 0) {
            PrintCommandError("preview", *p + " is missing; set PORTICO_SHARE_DIR to the folder "
                              "that has with-wine.sh and preview-shots.sh");
            return 2;
        }
    bool bNeedsLauncher = false;
    for (const PreviewLauncher& l : launchers)
        bNeedsLauncher = bNeedsLauncher || l.bBuiltLauncher;
    if (bNeedsLauncher && !fs::exists(tools.strLauncher, ec)) {
        PrintCommandError("preview", "the folder has no launcher beside its .CD file, and the built one is not at "
                          + tools.strLauncher + ": build it (the README's Windows build), or give --launcher");
        return 2;
    }

    // The pictures must not land on the CD.
    const fs::path cd = fs::weakly_canonical(fs::absolute(opt.strCdFolder, ec), ec);
    const fs::path outDir = fs::weakly_canonical(fs::absolute(opt.strOut, ec), ec);
    if (!ec && std::mismatch(cd.begin(), cd.end(), outDir.begin(), outDir.end()).first == cd.end()) {
        PrintCommandError("preview", "--out: " + opt.strOut + " is inside the CD folder; give another folder");
        return 2;
    }
    fs::create_directories(outDir, ec);
    // Same file system as the output, so that finished pictures are renamed into it.
    std::string strStage = (outDir / ".portico-preview-XXXXXX").string();
    if (ec || !mkdtemp(strStage.data())) {
        PrintCommandError("preview", "cannot write into " + outDir.string());
        return 1;
    }
    const fs::path stage = strStage;
    if (isatty(2) && !fs::exists(fs::path(WineCacheFolder()) / "template", ec))
        std::fprintf(stderr, "portico-cd: the first run makes a Wine prefix under %s (about 15 s)\n",
                     WineCacheFolder().c_str());

    bool bOk = true;
    std::vector<std::string> lines;
    for (const PreviewLauncher& l : launchers) {
        if (isatty(2))
            std::fprintf(stderr, "portico-cd: previewing %s with %s...\n", l.strExeName.c_str(),
                         l.strInfoName.c_str());
        if (l.bBuiltLauncher)
            lines.push_back("note: " + opt.strCdFolder + " has no " + l.strExeName + " beside "
                            + l.strInfoName + "; a copy of " + tools.strLauncher + " ran in its place");
        bOk = PreviewOne(opt, tools, l, stage, outDir, &lines) && bOk;
    }
    for (const std::string& s : lines)
        printf("%s\n", s.c_str());
    fs::remove_all(stage, ec);
    return bOk ? 0 : 1;
}

}  // namespace

void AddPreviewCommand(CLI::App& app, int* pnStatus)
{
    auto pOpt = std::make_shared<PreviewOptions>();
    CLI::App* pCmd = app.add_subcommand("preview", "Screenshots of the CD's launcher under Wine, as users will see it");
    pCmd->footer(
        "Runs the launcher of each .CD file at the top of CD-FOLDER (its own, or the built one in its\n"
        "place) under Wine on virtual displays, on a view of the folder made of links, and saves PNG\n"
        "files of what users will see: the bitmap face on true colour and on 256 colours, with\n"
        "button 1 focused, and the chooser, each in the new and the old window look; and a contact\n"
        "sheet of them all. Prints their paths. The Wine prefix is made once under\n"
        "$PORTICO_WINE_ROOT (default ~/.cache/portico-cd/wine); $PORTICO_SHARE_DIR names the folder\n"
        "of with-wine.sh, preview-shots.sh and portico.exe when they are not installed beside it.\n"
        "Exit status: 0, 1 when a picture could not be made, 2 for misuse or missing tools.");
    pCmd->add_option("CD-FOLDER", pOpt->strCdFolder, "the folder that will be the top of the CD")
        ->required();
    pCmd->add_option("--out", pOpt->strOut, "where the pictures go (default: portico-preview)");
    pCmd->add_option("--launcher", pOpt->strLauncher,
                     "the launcher to run for a .CD file that has none beside it "
                     "(default: $PORTICO_LAUNCHER, else the built portico.exe)");
    pCmd->callback([pOpt, pnStatus] { *pnStatus = RunPreview(*pOpt); });
}
