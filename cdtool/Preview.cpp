// The core of portico-cd preview (see Preview.h).
#include "cdtool/Preview.h"
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/InfoFile.h"
#include "app/ProfileFile.h"
#include "app/Startup.h"
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "cdtool/CdFolder.h"
#include "cdtool/ExternalTool.h"
#include "cdtool/PreviewPalette.h"
#include "cdtool/PreviewTables.h"
#include "launcher/BitmapFace.h"
#include "launcher/ButtonLayout.h"
#include "launcher/ImagePlace.h"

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

void Watch(int nPid)
{
    if (nPid > 0 && g_nChildren < kMaxChildren) {
        g_anChildren[g_nChildren] = nPid;
        g_nChildren = g_nChildren + 1;
    }
    if (g_nSignal && nPid > 0)
        kill(nPid, SIGTERM);
}

void Unwatch(int nPid)
{
    for (int i = 0; i < g_nChildren; ++i)
        if (g_anChildren[i] == nPid)
            g_anChildren[i] = 0;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteText(const fs::path& path, const std::string& strText)
{
    std::ofstream out(path, std::ios::binary);
    out << strText;
    return static_cast<bool>(out.flush());
}

// One run of the launcher: a rig of its own (Xvfb, prefix, wineserver).
struct Session
{
    std::string strName;                  // its first picture: "truecolour-new"
    std::string strTab;                   // the picture after Tab, or ""
    const PreviewDisplay* pDisplay;
    const PreviewLook* pLook;
    std::string strDir;                   // on drive D:: "cd" or "chooser"
    fs::path out;
    fs::path log;
    ToolProcess process;
    bool bFinished = false;
    bool bReaped = false;
    int nExit = -1;
};

// One picture a session saved, from its manifest line "NAME FACE TITLE".
struct Picture
{
    std::string strName;
    std::string strFace;
    std::string strTitle;
    const Session* pSession;
};

std::vector<Picture> ReadManifest(const Session& s)
{
    std::vector<Picture> pictures;
    std::istringstream in(ReadText(s.out / "manifest"));
    std::string strLine;
    while (std::getline(in, strLine)) {
        Picture p;
        std::istringstream line(strLine);
        line >> p.strName >> p.strFace;
        std::getline(line >> std::ws, p.strTitle);
        p.pSession = &s;
        if (!p.strName.empty())
            pictures.push_back(p);
    }
    return pictures;
}

bool EndsWith(const std::string& str, const std::string& strTail)
{
    return str.size() >= strTail.size() && str.compare(str.size() - strTail.size(), strTail.size(), strTail) == 0;
}

const char kWineRunTag[] = "-wine";

// The name a picture is saved under: a session on 256 colours shows Wine's
// own drawing, which the computed picture stands beside.
std::string FinalName(const Picture& p)
{
    if (p.pSession->pDisplay != &k256Colours)
        return p.strName;
    std::string strName = p.strName;
    strName.insert(std::string(k256Colours.pszTag).size(), kWineRunTag);
    return strName;
}

// What a picture shows.
std::string Describe(const Picture& p, const PreviewLauncher& launcher)
{
    const Session& s = *p.pSession;
    std::string strWhat;
    if (EndsWith(p.strName, "-message"))
        strWhat = "the message box \"" + p.strTitle + "\" shown before the face";
    else if (p.strFace == "message")
        strWhat = "the message box \"" + p.strTitle + "\", and no face after it";
    else if (p.strName == s.strTab)
        strWhat = "the bitmap face with button 1 focused (Tab)";
    else
        strWhat = p.strFace == "bitmap" ? "the bitmap face" : "the chooser face";
    if (s.strDir == "chooser")
        return strWhat + ", run on a copy of " + launcher.strInfoName
            + " whose [Products] section starts with an empty Bitmap= (as on 16 colours or fewer), "
            + s.pDisplay->pszText + "; the same in both looks (the launcher's chooser does not depend on "
            "the look, and Wine draws a dialog's frame alike in both)";
    std::string strText = strWhat + ", " + s.pDisplay->pszText + ", " + s.pLook->pszText;
    if (s.pDisplay == &k256Colours)
        strText += ": Wine's own run, for the launcher's code path on a palette display (Wine draws every "
                   "colour as the nearest of the 20 static ones, unlike Windows)";
    return strText;
}

// The bitmap the launcher shows for this information file, as it opens it
// from the CD's top folder: its colour table and size. False with the
// reason when it cannot be read.
bool ReadShownBitmap(const std::string& strCdFolder, const std::string& strInfoText,
                     std::vector<PaletteColour>* pTable, DibSize* pSize, std::string* pstrName,
                     std::string* pWhy)
{
    CProfileFile info;
    info.Parse(reinterpret_cast<const uint8_t*>(strInfoText.data()), strInfoText.size(), Utf8MarkRule::AsWine);
    char szBitmap[kMaxBitmapName + 1];
    info.ReadString(kProductsSection, "Bitmap", szBitmap, sizeof szBitmap);
    *pstrName = szBitmap;
    CCdFolder folder;
    std::string strStored;
    bool bFolder = false;
    if (!folder.Open(strCdFolder, pWhy))
        return false;
    if (!folder.Find(szBitmap, &strStored, &bFolder) || bFolder) {
        *pWhy = std::string(szBitmap) + " is not on the CD";
        return false;
    }
    std::vector<uint8_t> data;
    if (!ReadWholeFile(folder.Path(strStored), &data, pWhy))
        return false;
    DibStdIo io(data.data(), data.size());
    uint32_t cbBlock = 0;
    const uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    if (!pBlock) {
        *pWhy = "the launcher's bitmap reader refuses " + std::string(szBitmap);
        return false;
    }
    *pSize = DibPlacedSize(pBlock);
    pTable->clear();
    if (DibHasPalette(pBlock)) {
        uint32_t nColours = CountColors(pBlock);
        for (uint32_t i = 0; i < nColours && kInfoHeaderBytes + 4 * (i + 1) <= cbBlock; ++i) {
            const uint8_t* pEntry = pBlock + kInfoHeaderBytes + 4 * i;
            pTable->push_back({ pEntry[2], pEntry[1], pEntry[0] });
        }
    }
    return true;
}

// Where the picture lies in a shot of the bitmap face: centred in the
// client area, as the launcher puts it, and left of the product buttons.
PixelRect PictureInShot(const PreviewLook& look, DibSize size)
{
    bool bNewLook = IsNewLook(look.dwVersion);
    WindowSize window = LauncherWindowSize(bNewLook, kWineBorder, kWineBorder, kWineCaption);
    int nFrame = kWineFrame + (bNewLook ? kWineClientEdge : 0);
    Rect client = { 0, 0, window.cx - 2 * nFrame, window.cy - 2 * nFrame - kWineCaption };
    Rect image = CentreImage(client, static_cast<int>(size.cx), static_cast<int>(size.cy));
    Rect buttons[kMaxProducts];
    LayoutButtons(client.right, 1, bNewLook, buttons);
    int nTop = nFrame + kWineCaption;
    return { nFrame + std::max(image.left, 0), nTop + std::max(image.top, 0),
             nFrame + std::min(image.right, buttons[0].left), nTop + std::min(image.bottom, client.bottom) };
}

// The 256-colour picture computed from the true-colour one.
bool Compute256Colours(const PreviewTools& tools, const fs::path& trueColour, const PixelRect& picture,
                       const std::vector<PaletteColour>& table, const fs::path& work, const fs::path& to,
                       std::string* pWhy)
{
    const fs::path in = work / "computed-in.ppm", out = work / "computed-out.ppm";
    ToolRun run = RunTool(tools.strConvert, { trueColour.string(), "ppm:" + in.string() });
    RgbPixels image;
    std::string strPpm = ReadText(in);
    if (run.nExit != 0 || !ParsePpm(std::vector<uint8_t>(strPpm.begin(), strPpm.end()), &image)) {
        *pWhy = "cannot read " + trueColour.string() + ": " + TailOfOutput(run.strOutput);
        return false;
    }
    MapTo256Colours(RealisedSystemPalette(table), picture, &image);
    std::vector<uint8_t> data = FormatPpm(image);
    if (!WriteText(out, std::string(data.begin(), data.end()))) {
        *pWhy = "cannot write " + out.string();
        return false;
    }
    run = RunTool(tools.strConvert, { "ppm:" + out.string(), "-strip", "png:" + to.string() });
    if (run.nExit != 0) {
        *pWhy = TailOfOutput(run.strOutput);
        return false;
    }
    return true;
}

std::string RegFile(const PreviewLook& look)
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

// Until every session has written its pictures (its rig may still be
// stopping Wine) or ended.
void AwaitPictures(std::vector<Session>* pSessions, const std::string& strWhat, CPreviewProgress* pProgress)
{
    size_t nDone = 0, nShown = static_cast<size_t>(-1);
    while (nDone < pSessions->size()) {
        nDone = 0;
        for (Session& s : *pSessions) {
            if (!s.bFinished && !s.bReaped) {
                int nStatus = 0;
                if (waitpid(s.process.nPid, &nStatus, WNOHANG) == s.process.nPid) {
                    s.bReaped = true;
                    s.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
                    Unwatch(s.process.nPid);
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

void AwaitRigs(std::vector<Session>* pSessions)
{
    for (Session& s : *pSessions) {
        if (!s.bReaped) {
            s.nExit = WaitTool(s.process);
            s.bReaped = true;
            Unwatch(s.process.nPid);
        }
    }
}

}  // namespace

void CPreviewProgress::Step(const std::string& strText)
{
    if (m_bTerminal)
        fprintf(stderr, "\r\033[K%s", strText.c_str());
    else
        fprintf(stderr, "portico-cd preview: %s\n", strText.c_str());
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

bool PlaceFile(const fs::path& from, const fs::path& to, std::string* pWhy)
{
    std::string strTemp = (to.parent_path() / ("." + to.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(strTemp.data());
    if (fd < 0) {
        *pWhy = "cannot write into " + to.parent_path().string();
        return false;
    }
    close(fd);
    std::error_code ec;
    fs::copy_file(from, strTemp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(strTemp, to, ec);
    if (ec) {
        *pWhy = "cannot write " + to.string() + ": " + ec.message();
        fs::remove(strTemp, ec);
        return false;
    }
    return true;
}

bool PreviewLauncherShots(const PreviewTools& tools, const std::string& strCdFolder,
                          const PreviewLauncher& launcher, const fs::path& stage, const fs::path& outDir,
                          CPreviewProgress* pProgress, std::vector<std::string>* pLines)
{
    // The launcher runs on drive D:, whose folder has a plain name, so that
    // Wine can name its folder whatever the output folder is called.
    const std::string strStem = launcher.strStem;
    const fs::path drive = stage / (strStem + "-d");
    const fs::path info = fs::path(strCdFolder) / launcher.strInfoName;
    std::vector<uint8_t> data;
    std::string strWhy;
    if (!ReadWholeFile(info.string(), &data, &strWhy)) {
        fprintf(stderr, "portico-cd preview: error: %s\n", strWhy.c_str());
        return false;
    }
    std::string strText(data.begin(), data.end()), strStaged;
    bool bStaged = StageWindowsReading(strText, &strStaged);
    const std::string& strShown = bStaged ? strStaged : strText;
    if (bStaged)
        pLines->push_back("note: " + info.string() + " starts with a UTF-8 byte-order mark, which Windows reads "
                          "as three characters of its first line and Wine skips: the launcher ran on a copy "
                          "whose mark is three bytes that Wine does not skip, so the pictures show what "
                          "Windows shows");
    if (!MakePreviewView(strCdFolder, launcher, tools.strLauncher, bStaged ? &strShown : nullptr,
                         (drive / "cd").string(), &strWhy)) {
        fprintf(stderr, "portico-cd preview: error: %s\n", strWhy.c_str());
        return false;
    }
    std::string strChooser;
    bool bChooser = EmptyTheBitmapKey(strShown, &strChooser);
    if (!bChooser)
        pLines->push_back("note: no chooser face on a copy: " + launcher.strInfoName + " has no [Products] section");
    else if (!MakePreviewView(strCdFolder, launcher, tools.strLauncher, &strChooser, (drive / "chooser").string(),
                              &strWhy)) {
        fprintf(stderr, "portico-cd preview: error: %s\n", strWhy.c_str());
        return false;
    }

    // The sessions: each look on both displays, the chooser once.
    std::vector<Session> sessions;
    for (const PreviewLook& look : kPreviewLooks) {
        for (const PreviewDisplay* pDisplay : { &kTrueColour, &k256Colours }) {
            Session s;
            s.strName = std::string(pDisplay->pszTag) + "-" + look.pszTag;
            s.strTab = pDisplay == &kTrueColour ? std::string("button1-") + look.pszTag : "";
            s.pDisplay = pDisplay;
            s.pLook = &look;
            s.strDir = "cd";
            sessions.push_back(s);
        }
    }
    if (bChooser) {
        Session s;
        s.strName = "chooser";
        s.pDisplay = &kTrueColour;
        s.pLook = &kPreviewLooks[0];
        s.strDir = "chooser";
        sessions.push_back(s);
    }
    for (Session& s : sessions) {
        s.out = stage / (strStem + "-" + s.strName);
        s.log = stage / (strStem + "-" + s.strName + ".log");
        std::error_code ec;
        fs::create_directories(s.out, ec);
        const fs::path reg = stage / (std::string("look-") + s.pLook->pszTag + ".reg");
        if (!fs::exists(reg, ec))
            WriteText(reg, RegFile(*s.pLook));
        WindowSize size = LauncherWindowSize(IsNewLook(s.pLook->dwVersion), kWineBorder, kWineBorder, kWineCaption);
        std::vector<std::string> args = {
            "--depth", s.pDisplay->pszDepth, "--one-server", "--reg", reg.string(), "--root", tools.strWineRoot,
            "--drive-d", drive.string(), "--name", "preview-" + strStem + "-" + s.strName, "--timeout", "300", "--",
            tools.strShots, s.out.string(), launcher.strExeName, s.strDir, s.strName,
            std::to_string(size.cx) + "x" + std::to_string(size.cy),
        };
        if (!s.strTab.empty())
            args.push_back(s.strTab);
        s.process = StartTool(tools.strRig, args, s.log.string());
        Watch(s.process.nPid);
    }
    AwaitPictures(&sessions, launcher.strInfoName, pProgress);
    if (Interrupted()) {
        AwaitRigs(&sessions);
        return false;
    }

    bool bOk = true;
    std::vector<Picture> pictures;
    bool bBitmapFace = false;
    for (const Session& s : sessions) {
        std::vector<Picture> got = ReadManifest(s);
        if (got.empty() && !Interrupted()) {
            bOk = false;
            fprintf(stderr, "portico-cd preview: error: the Wine session of %s failed:\n%s", s.strName.c_str(),
                    ReadText(s.log).c_str());
        }
        for (const Picture& p : got)
            bBitmapFace = bBitmapFace || p.strFace == "bitmap";
        pictures.insert(pictures.end(), got.begin(), got.end());
    }
    // The chooser matters only beside a bitmap face: without one, the faces
    // shown are the chooser already, or a message.
    if (!bBitmapFace)
        pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                      [](const Picture& p) { return p.pSession->strDir == "chooser"; }),
                       pictures.end());

    // The pictures under their final names, in the stage, then the computed
    // ones and the contact sheet beside them.
    const fs::path ready = stage / (strStem + "-ready");
    std::error_code ec;
    fs::create_directories(ready, ec);
    struct Result
    {
        std::string strName;
        std::string strText;
    };
    std::vector<Result> results;
    for (const Picture& p : pictures) {
        std::string strName = strStem + "-" + FinalName(p);
        fs::rename(p.pSession->out / (p.strName + ".png"), ready / (strName + ".png"), ec);
        if (ec) {
            bOk = false;
            fprintf(stderr, "portico-cd preview: error: %s.png is missing: %s\n", strName.c_str(),
                    ec.message().c_str());
            continue;
        }
        results.push_back({ strName, Describe(p, launcher) });
    }
    bool bComputed = false;
    std::vector<PaletteColour> table;
    DibSize size = {};
    std::string strBitmap;
    bool bBitmapRead = false;
    for (const Picture& p : pictures) {
        if (p.pSession->pDisplay != &kTrueColour || p.strFace != "bitmap" || p.strName != p.pSession->strName)
            continue;
        if (!bBitmapRead && !ReadShownBitmap(strCdFolder, strShown, &table, &size, &strBitmap, &strWhy)) {
            pLines->push_back("note: no computed 256-colour picture: " + strWhy);
            break;
        }
        bBitmapRead = true;
        const std::string strName = strStem + "-" + k256Colours.pszTag + "-" + p.pSession->pLook->pszTag;
        if (!Compute256Colours(tools, ready / (strStem + "-" + p.strName + ".png"), PictureInShot(*p.pSession->pLook, size),
                               table, stage, ready / (strName + ".png"), &strWhy)) {
            pLines->push_back("note: no computed 256-colour picture: " + strWhy);
            continue;
        }
        bComputed = true;
        results.push_back({ strName, "the bitmap face, 256 colours, " + std::string(p.pSession->pLook->pszText)
                                         + ": computed from the true-colour picture and the palette of " + strBitmap
                                         + " as Windows realises it in the foreground" });
    }
    if (bComputed)
        pLines->push_back("note: Windows shows the 256-colour pictures as computed: the 20 static colours in their "
                          "places, then the colours of the bitmap's table in order into the 236 free places, "
                          "the rest drawn in the nearest of those; the frame and buttons in the nearest static "
                          "colour");
    std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.strName < b.strName; });

    // All of them in one picture, labelled with their names, made while the
    // rigs stop Wine.
    ToolProcess montage;
    const fs::path sheet = ready / (strStem + "-contact-sheet.png");
    if (!tools.strMontage.empty() && !results.empty() && !Interrupted()) {
        std::vector<std::string> args = { "-label", "%t", "-font", "DejaVu-Sans", "-pointsize", "12",
                                          "-background", "#404040", "-fill", "white", "-geometry", "+8+8",
                                          "-tile", "2x" };
        for (const Result& r : results)
            args.push_back((ready / (r.strName + ".png")).string());
        args.push_back("png:" + sheet.string());
        pProgress->Step(launcher.strInfoName + ": the contact sheet");
        montage = StartTool(tools.strMontage, args, (stage / "montage.log").string());
        Watch(montage.nPid);
    }
    AwaitRigs(&sessions);
    if (montage.nPid > 0) {
        int nExit = WaitTool(montage);
        Unwatch(montage.nPid);
        if (nExit == 0)
            results.push_back({ strStem + "-contact-sheet", "all of the above in one picture" });
        else
            pLines->push_back("note: no contact sheet: " + ReadText(stage / "montage.log"));
    }
    if (Interrupted())
        return false;
    for (const Result& r : results) {
        const fs::path to = outDir / (r.strName + ".png");
        if (!PlaceFile(ready / (r.strName + ".png"), to, &strWhy)) {
            bOk = false;
            fprintf(stderr, "portico-cd preview: error: %s\n", strWhy.c_str());
            continue;
        }
        pLines->push_back(to.string() + ": " + r.strText);
    }
    return bOk && !results.empty();
}
