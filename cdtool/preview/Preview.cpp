// The core of portico-cd preview (see Preview.h).
#include "cdtool/preview/Preview.h"
#include "cdtool/shell/Diagnostics.h"
#include <stdio.h>
#include <algorithm>
#include <system_error>
#include "cdtool/check/CdFolder.h"
#include "cdtool/preview/PreviewPictures.h"

namespace fs = std::filesystem;

namespace {

// What the launcher's copy of the information file names in place of a
// bitmap that is not on the CD: a name that no folder of the view holds.
const char kBitmapNotOnCd[] = "NOT-ON-THE-CD.BMP";

}  // namespace

bool MakePreviewViews(const PreviewTools& tools, const std::string& strCdFolder, const PreviewLauncher& launcher,
                      const PreviewRun& run, const fs::path& drive, std::vector<std::string>* pLines,
                      PreviewViews* pViews)
{
    const char* pszLanguage = run.strTag.empty() ? nullptr : run.strTag.c_str();
    const fs::path info = fs::path(strCdFolder) / launcher.strInfoName;
    std::vector<uint8_t> data;
    std::string strWhy;
    if (!ReadWholeFile(info.string(), &data, &strWhy)) {
        PrintCommandError("preview", strWhy);
        return false;
    }
    std::string strText(data.begin(), data.end()), strStaged;
    pViews->bStaged = StageWindowsReading(strText, &strStaged);
    pViews->strShown = pViews->bStaged ? strStaged : strText;
    const std::string& strShown = pViews->strShown;
    if (pViews->bStaged && !pszLanguage)
        pLines->push_back("note: " + info.string() + " starts with a UTF-8 byte-order mark, which Windows reads "
                          "as three characters of its first line and Wine skips: the launcher ran on a copy "
                          "whose mark is three bytes that Wine does not skip, so the pictures show what "
                          "Windows shows");
    // The launcher reads only the bitmap that is on the CD: a name that
    // leads elsewhere (another drive, a link out of the folder) would show
    // a picture of this machine's that users never see.
    std::string strShownText = strShown;
    pViews->strBitmapStored.clear();
    pViews->picturesStored.clear();
    for (int nPicture = 0; nPicture < kPictureScales; ++nPicture) {
        std::string strBitmap, strStored;
        ShownBitmap where = FindShownBitmap(strCdFolder, strShown, &strBitmap, &strStored, &strWhy, pszLanguage,
                                            nPicture);
        if (where == ShownBitmap::OnCd) {
            pViews->picturesStored.push_back(strStored);
            if (!nPicture)
                pViews->strBitmapStored = strStored;
        }
        if (where != ShownBitmap::LeadsOut && where != ShownBitmap::NotOnCd)
            continue;
        // A name not on the CD finds nothing in the view either.
        std::string strText = strShownText;
        bool bInserted = InsertBitmapKey(strText, kBitmapNotOnCd, &strShownText, pszLanguage, kPictureKeys[nPicture]);
        if (!bInserted && where == ShownBitmap::LeadsOut) {
            PrintCommandError("preview", "cannot preview " + info.string() + " without its bitmap: " + strWhy);
            return false;
        }
        if (where == ShownBitmap::LeadsOut && !pszLanguage)
            pLines->push_back("note: " + info.string() + ": " + strWhy + "; preview shows nothing from off the CD, "
                              "so the launcher ran on a copy whose " + kPictureKeys[nPicture]
                              + "= names a file that is not there");
    }
    if (!MakePreviewView(strCdFolder, launcher, tools.strLauncher, strShownText, pViews->picturesStored,
                         (drive / "cd").string(), &strWhy)) {
        PrintCommandError("preview", strWhy);
        return false;
    }
    std::string strChooser;
    pViews->bChooser = EmptyTheBitmapKey(strShown, &strChooser, pszLanguage);
    if (!pViews->bChooser) {
        if (!pszLanguage)
            pLines->push_back("note: no chooser face on a copy: " + launcher.strInfoName + " has no [Products] section");
    } else if (!MakePreviewView(strCdFolder, launcher, tools.strLauncher, strChooser, {}, (drive / "chooser").string(),
                              &strWhy)) {
        PrintCommandError("preview", strWhy);
        return false;
    }
    return true;
}

std::vector<PreviewSession> PreviewSessionsFor(bool bChooser, const PreviewRun& run)
{
    std::vector<PreviewSession> sessions;
    for (const WindowLook& look : kWindowLookTable) {
        for (const CommonDisplay* pDisplay : { &TrueColorDisplay(), &PaletteDisplay() }) {
            PreviewSession s;
            s.strName = std::string(pDisplay->pszTag) + "-" + look.pszTag;
            s.strTab = pDisplay == &TrueColorDisplay() ? std::string("button1-") + look.pszTag : "";
            s.pDisplay = pDisplay;
            s.pLook = &look;
            s.strDir = "cd";
            s.strLocale = run.strLocale;
            sessions.push_back(s);
        }
    }
    // The bitmap face at 150 and 200 %, in the new look on true colour.
    for (int nDpi : { 144, 192 }) {
        PreviewSession s;
        s.strName = std::string(TrueColorDisplay().pszTag) + "-new-" + std::to_string(nDpi * 100 / 96);
        s.pDisplay = &TrueColorDisplay();
        s.pLook = &kWindowLookTable[0];
        s.strDir = "cd";
        s.strLocale = run.strLocale;
        s.nDpi = nDpi;
        sessions.push_back(s);
    }
    if (bChooser) {
        PreviewSession s;
        s.strName = "chooser";
        s.pDisplay = &TrueColorDisplay();
        s.pLook = &kWindowLookTable[0];
        s.strDir = "chooser";
        s.strLocale = run.strLocale;
        sessions.push_back(s);
    }
    return sessions;
}

bool PreviewLauncherShots(const PreviewTools& tools, const std::string& strCdFolder,
                          const PreviewLauncher& launcher, const PreviewRun& run, const fs::path& stage,
                          const fs::path& outDir, CPreviewProgress* pProgress, std::vector<std::string>* pLines)
{
    // The launcher runs on drive D:, whose folder has a plain name, so that
    // Wine can name its folder whatever the output folder is called. A
    // language's pictures and folders carry its tag.
    const std::string strStem = launcher.strStem + (run.strTag.empty() ? "" : "-" + run.strTag);
    const char* pszLanguage = run.strTag.empty() ? nullptr : run.strTag.c_str();
    const fs::path drive = stage / (strStem + "-d");
    PreviewViews views;
    if (!MakePreviewViews(tools, strCdFolder, launcher, run, drive, pLines, &views))
        return false;
    const std::string& strShown = views.strShown;
    const bool bStaged = views.bStaged;
    std::string strWhy, strBitmap;
    std::vector<PreviewSession> sessions = PreviewSessionsFor(views.bChooser, run);
    for (PreviewSession& s : sessions) {
        s.out = stage / (strStem + "-" + s.strName);
        s.log = stage / (strStem + "-" + s.strName + ".log");
        StartPreviewSession(tools, launcher.strExeName, drive, stage, "preview-" + strStem + "-" + s.strName, &s);
    }
    const std::string strWhat = launcher.strInfoName + (pszLanguage ? " in " + run.strTag : "");
    AwaitPictures(&sessions, strWhat, pProgress);
    if (Interrupted()) {
        AwaitRigs(&sessions);
        return false;
    }

    bool bOk = true;
    std::vector<PreviewPicture> pictures;
    bool bBitmapFace = false;
    for (const PreviewSession& s : sessions) {
        std::vector<PreviewPicture> got = ReadManifest(s);
        if (got.empty() && !Interrupted()) {
            bOk = false;
            fprintf(stderr, "portico-cd preview: error: the Wine session of %s failed:\n%s", s.strName.c_str(),
                    ReadTextFile(s.log.string()).c_str());
        }
        for (const PreviewPicture& p : got)
            bBitmapFace = bBitmapFace || p.strFace == "bitmap";
        pictures.insert(pictures.end(), got.begin(), got.end());
    }
    // The chooser matters only beside a bitmap face: without one, the faces
    // shown are the chooser already, or a message.
    if (!bBitmapFace)
        pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                      [](const PreviewPicture& p) { return p.pSession->strDir == "chooser"; }),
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
    for (const PreviewPicture& p : pictures) {
        std::string strName = strStem + "-" + FinalName(p);
        fs::rename(p.pSession->out / (p.strName + ".png"), ready / (strName + ".png"), ec);
        if (ec) {
            bOk = false;
            fprintf(stderr, "portico-cd preview: error: %s.png is missing: %s\n", strName.c_str(),
                    ec.message().c_str());
            continue;
        }
        results.push_back({ strName, Describe(p, launcher)
                                         + (bStaged ? "; from a copy of " + launcher.strInfoName
                                                          + " read as Windows reads its UTF-8 mark (see the note)"
                                                    : "") });
    }
    bool bComputed = false;
    std::vector<PaletteColor> table;
    DibSize size = {};
    bool bBitmapRead = false;
    for (const PreviewPicture& p : pictures) {
        if (p.pSession->pDisplay != &TrueColorDisplay() || p.strFace != "bitmap" || p.strName != p.pSession->strName
            || p.pSession->nDpi != 96)
            continue;
        if (!bBitmapRead && !ReadShownBitmap(strCdFolder, strShown, &table, &size, &strBitmap, &strWhy, pszLanguage)) {
            pLines->push_back("note: no computed 256-colour picture: " + strWhy);
            break;
        }
        bBitmapRead = true;
        const std::string strName = strStem + "-" + PaletteDisplay().pszTag + "-" + p.pSession->pLook->pszTag;
        if (!Compute256Colors(tools, ready / (strStem + "-" + p.strName + ".png"), PictureInShot(*p.pSession->pLook, size),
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
        pProgress->Step(strWhat + ": the contact sheet");
        montage = StartTool(tools.strMontage, args, (stage / "montage.log").string());
        WatchChild(montage.nPid);
    }
    AwaitRigs(&sessions);
    if (montage.nPid > 0) {
        int nExit = WaitTool(montage);
        UnwatchChild(montage.nPid);
        if (nExit == 0)
            results.push_back({ strStem + "-contact-sheet", "all of the above in one picture" });
        else
            pLines->push_back("note: no contact sheet: " + ReadTextFile((stage / "montage.log").string()));
    }
    if (Interrupted())
        return false;
    for (const Result& r : results) {
        const fs::path to = outDir / (r.strName + ".png");
        if (!PlaceFile(ready / (r.strName + ".png"), to, &strWhy)) {
            bOk = false;
            PrintCommandError("preview", strWhy);
            continue;
        }
        pLines->push_back(to.string() + ": " + r.strText);
    }
    return bOk && !results.empty();
}
