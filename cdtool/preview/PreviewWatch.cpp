// portico-cd preview --watch (see PreviewWatch.h).
#include "cdtool/preview/PreviewWatch.h"
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <system_error>
#include "cdtool/preview/Preview.h"
#include "cdtool/preview/PreviewPictures.h"
#include "cdtool/preview/WatchPage.h"
#include "cdtool/preview/WatchedFiles.h"
#include "cdtool/shell/Diagnostics.h"

namespace fs = std::filesystem;

namespace {

// A session's rig lives as long as the watch: a week at most.
const int kWatchTimeout = 7 * 24 * 3600;
// How often the watched files are looked at, in microseconds.
const useconds_t kPoll = 20000;

std::string Joined(const std::vector<std::string>& names)
{
    std::string str;
    for (const std::string& s : names)
        str += (str.empty() ? "" : ", ") + s;
    return str;
}

struct WatchedLauncher
{
    PreviewLauncher launcher;
    fs::path drive;
    PreviewViews views;
    bool bViews = false;                  // this round's folders were made
    std::vector<PreviewSession> sessions;
};

class CWatch
{
public:
    CWatch(const PreviewTools& tools, const std::string& strCdFolder, const PreviewRun& run, const fs::path& stage,
           const fs::path& outDir)
        : m_tools(tools), m_strCdFolder(strCdFolder), m_run(run), m_stage(stage), m_outDir(outDir) {}
    int Run(const std::vector<PreviewLauncher>& launchers);

private:
    void MakeViews();
    bool StartSessions();
    bool Round();
    void Request(PreviewSession& s, const std::string& strLine);
    bool PlaceNewPictures(WatchedLauncher& w, PreviewSession& s, std::vector<std::string>* pPlaced);
    void ComputeWindowsColors(WatchedLauncher& w, std::vector<std::string>* pPlaced);
    void Report(const std::vector<std::string>& placed);
    void WritePage();
    FileStates WatchedFiles() const;
    bool AwaitChange();
    void WatchNewFiles();
    void Stop();

    const PreviewTools& m_tools;
    std::string m_strCdFolder;
    PreviewRun m_run;
    fs::path m_stage;
    fs::path m_outDir;
    std::vector<WatchedLauncher> m_launchers;
    unsigned m_nRound = 0;
    bool m_bSessionEnded = false;
    std::map<std::string, std::string> m_shown;   // picture file: its bytes, as last placed
    std::vector<WatchPicture> m_pictures;          // this round's, for the page
    FileStates m_watched;
    std::map<const PreviewSession*, int> m_requests;   // each session's fifo
};

void CWatch::MakeViews()
{
    std::vector<std::string> lines;
    for (WatchedLauncher& w : m_launchers) {
        std::error_code ec;
        fs::remove_all(w.drive / "cd", ec);
        fs::remove_all(w.drive / "chooser", ec);
        w.bViews = MakePreviewViews(m_tools, m_strCdFolder, w.launcher, m_run, w.drive, &lines, &w.views);
    }
    // Notes once, not at every save.
    if (m_nRound == 1)
        for (const std::string& s : lines)
            printf("%s\n", s.c_str());
}

bool CWatch::StartSessions()
{
    const std::string strScript = (fs::path(m_tools.strShots).parent_path() / "watch-shots.sh").string();
    if (access(strScript.c_str(), X_OK) != 0) {
        PrintCommandError("preview", strScript + " is missing; set PORTICO_SHARE_DIR to the folder that has it");
        return false;
    }
    for (WatchedLauncher& w : m_launchers) {
        // Every session starts, the chooser's too: a later save may add the
        // [Products] section a chooser needs.
        w.sessions = PreviewSessionsFor(true, m_run);
        const std::string strStem = w.launcher.strStem;
        for (PreviewSession& s : w.sessions) {
            s.out = m_stage / (strStem + "-" + s.strName);
            std::error_code ec;
            fs::create_directories(s.out, ec);
            // Held open for reading and writing from here on, the fifo keeps
            // the lines written before the script opens it, and never blocks.
            int fd = -1;
            if (mkfifo((s.out / "requests").c_str(), 0600) != 0
                || (fd = open((s.out / "requests").c_str(), O_RDWR | O_CLOEXEC)) < 0) {
                PrintCommandError("preview", "cannot make a fifo in " + s.out.string());
                return false;
            }
            m_requests[&s] = fd;
            s.log = m_stage / (strStem + "-" + s.strName + ".log");
            s.strScript = strScript;
            s.nTimeout = kWatchTimeout;
            StartPreviewSession(m_tools, w.launcher.strExeName, w.drive, m_stage, "watch-" + strStem + "-" + s.strName,
                                &s);
        }
    }
    return true;
}

void CWatch::Request(PreviewSession& s, const std::string& strLine)
{
    auto it = m_requests.find(&s);
    if (it == m_requests.end())
        return;
    std::string str = strLine + "\n";
    ssize_t cb = write(it->second, str.data(), str.size());
    (void)cb;                             // a session that cannot take it shows no pictures: its log says why
}

// Places the pictures of the session's round that have come since the last
// look, as soon as each is there; true when the session's round is over.
bool CWatch::PlaceNewPictures(WatchedLauncher& w, PreviewSession& s, std::vector<std::string>* pPlaced)
{
    PreviewSession round = s;
    round.out = s.out / std::to_string(m_nRound);
    std::error_code ec;
    bool bDone = fs::exists(round.out / "done", ec);
    for (const PreviewPicture& p : ReadManifest(round)) {
        const std::string strFile = w.launcher.strStem + "-" + FinalName(p) + ".png";
        if (std::find(pPlaced->begin(), pPlaced->end(), strFile) != pPlaced->end())
            continue;
        std::string strWhy;
        if (!PlaceFile(round.out / (p.strName + ".png"), m_outDir / strFile, &strWhy)) {
            PrintCommandError("preview", strWhy);
            continue;
        }
        pPlaced->push_back(strFile);
        m_pictures.push_back({ strFile, Describe(p, w.launcher) });
    }
    return bDone;
}

// The 256-colour pictures as Windows shows them, from the true-colour ones.
void CWatch::ComputeWindowsColors(WatchedLauncher& w, std::vector<std::string>* pPlaced)
{
    std::vector<PaletteColor> table;
    DibSize size = {};
    std::string strBitmap, strWhy;
    if (!ReadShownBitmap(m_strCdFolder, w.views.strShown, &table, &size, &strBitmap, &strWhy, nullptr))
        return;
    for (const WindowLook& look : kWindowLookTable) {
        const std::string strStem = w.launcher.strStem;
        const fs::path from = m_outDir / (strStem + "-" + TrueColorDisplay().pszTag + "-" + look.pszTag + ".png");
        const std::string strFile = strStem + "-" + PaletteDisplay().pszTag + "-" + look.pszTag + ".png";
        if (std::find(pPlaced->begin(), pPlaced->end(), from.filename().string()) == pPlaced->end())
            continue;
        const fs::path work = m_stage / "computed";
        std::error_code ec;
        fs::create_directories(work, ec);
        if (!Compute256Colors(m_tools, from, PictureInShot(look, size), table, work, work / strFile, &strWhy)
            || !PlaceFile(work / strFile, m_outDir / strFile, &strWhy))
            continue;
        pPlaced->push_back(strFile);
        m_pictures.push_back({ strFile, "the bitmap face, 256 colours, " + std::string(look.pszText)
                                            + ": computed as Windows shows it, from the true-colour picture and the "
                                              "palette of " + strBitmap });
    }
}

bool CWatch::Round()
{
    ++m_nRound;
    MakeViews();
    m_pictures.clear();
    std::vector<std::string> placed;
    // The true-colour picture in the new look first, alone, so that it comes
    // soonest; the others once it is there.
    std::vector<std::pair<WatchedLauncher*, PreviewSession*>> waiting, later;
    for (WatchedLauncher& w : m_launchers) {
        if (!w.bViews)
            continue;
        for (PreviewSession& s : w.sessions) {
            // The chooser is shown beside a bitmap face only, as preview does.
            if (s.strDir == "chooser" && (!w.views.bChooser || w.views.strBitmapStored.empty()))
                continue;
            bool bFirst = &s == &w.sessions.front();
            (bFirst ? waiting : later).push_back({ &w, &s });
            if (bFirst)
                Request(s, std::to_string(m_nRound));
        }
    }
    while (!waiting.empty() || !later.empty()) {
        if (Interrupted())
            return false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            int nStatus = 0;
            if (waitpid(it->second->process.nPid, &nStatus, WNOHANG) == it->second->process.nPid) {
                it->second->bReaped = true;
                UnwatchChild(it->second->process.nPid);
                fprintf(stderr, "portico-cd preview: error: the Wine session of %s ended:\n%s",
                        it->second->strName.c_str(), ReadTextFile(it->second->log.string()).c_str());
                m_bSessionEnded = true;
                return false;
            }
            if (PlaceNewPictures(*it->first, *it->second, &placed))
                it = waiting.erase(it);
            else
                ++it;
        }
        if (!later.empty() && (!placed.empty() || waiting.empty())) {
            for (auto& ws : later) {
                Request(*ws.second, std::to_string(m_nRound));
                waiting.push_back(ws);
            }
            later.clear();
        }
        if (!waiting.empty())
            usleep(kPoll);
    }
    for (WatchedLauncher& w : m_launchers)
        if (w.bViews)
            ComputeWindowsColors(w, &placed);
    std::sort(m_pictures.begin(), m_pictures.end(),
              [](const WatchPicture& a, const WatchPicture& b) { return a.strFile < b.strFile; });
    WritePage();
    Report(placed);
    return true;
}

// Which pictures differ from the last round's, byte for byte.
void CWatch::Report(const std::vector<std::string>& placed)
{
    std::vector<std::string> changed;
    for (const std::string& strFile : placed) {
        std::string strBytes = ReadTextFile((m_outDir / strFile).string());
        auto it = m_shown.find(strFile);
        if (it == m_shown.end() || it->second != strBytes)
            changed.push_back(strFile);
        m_shown[strFile] = std::move(strBytes);
    }
    std::sort(changed.begin(), changed.end());
    if (m_nRound == 1) {
        for (const WatchPicture& p : m_pictures)
            printf("%s: %s\n", (m_outDir / p.strFile).c_str(), p.strText.c_str());
        printf("%s: the latest pictures, which reload themselves as they change\n",
               (m_outDir / "index.html").c_str());
    } else if (changed.empty()) {
        printf("round %u: no picture changed\n", m_nRound);
    } else {
        printf("round %u: changed: %s\n", m_nRound, Joined(changed).c_str());
    }
    fflush(stdout);
}

void CWatch::WritePage()
{
    std::string strTitle = "portico-cd preview of " + m_strCdFolder;
    std::string strWhy;
    const fs::path page = m_stage / "index.html", state = m_stage / "state.js";
    // The page before its state: a reload that the state starts finds the new page.
    if (!WriteTextFile(page.string(), WatchPageHtml(m_pictures, m_nRound, strTitle))
        || !PlaceFile(page, m_outDir / "index.html", &strWhy)
        || !WriteTextFile(state.string(), WatchStateScript(m_nRound))
        || !PlaceFile(state, m_outDir / "state.js", &strWhy))
        PrintCommandError("preview", "cannot write the page into " + m_outDir.string() + (strWhy.empty() ? "" : ": " + strWhy));
}

FileStates CWatch::WatchedFiles() const
{
    FileStates files;
    for (const WatchedLauncher& w : m_launchers) {
        const fs::path info = fs::path(m_strCdFolder) / w.launcher.strInfoName;
        files[info.string()] = StateOf(info.string());
        for (const std::string& strStored : w.views.picturesStored) {
            const fs::path picture = fs::path(m_strCdFolder) / fs::u8path(strStored);
            files[picture.string()] = StateOf(picture.string());
        }
    }
    return files;
}

// Until a watched file has changed and stayed so for a poll (an editor's
// save may come in steps); false on a signal.
bool CWatch::AwaitChange()
{
    for (;;) {
        if (Interrupted())
            return false;
        usleep(kPoll);
        FileStates now = WatchedFiles();
        std::vector<std::string> changed = ChangedFiles(m_watched, now);
        if (changed.empty())
            continue;
        usleep(kPoll);
        if (WatchedFiles() != now)
            continue;
        fprintf(stderr, "portico-cd preview: %s changed\n", Joined(changed).c_str());
        m_watched = now;
        return true;
    }
}

// A bitmap that a save names is watched from the state it was read in,
// so that a save during the round is not missed.
void CWatch::WatchNewFiles()
{
    FileStates files = WatchedFiles();
    for (auto& f : files) {
        auto it = m_watched.find(f.first);
        if (it != m_watched.end())
            f.second = it->second;
    }
    m_watched = std::move(files);
}

void CWatch::Stop()
{
    for (WatchedLauncher& w : m_launchers) {
        for (PreviewSession& s : w.sessions)
            if (!s.bReaped)
                Request(s, "stop");
        AwaitRigs(&w.sessions);
    }
    for (const auto& r : m_requests)
        close(r.second);
    m_requests.clear();
}

int CWatch::Run(const std::vector<PreviewLauncher>& launchers)
{
    for (const PreviewLauncher& l : launchers)
        m_launchers.push_back({ l, m_stage / (l.strStem + "-d"), {}, false, {} });
    std::error_code ec;
    for (WatchedLauncher& w : m_launchers)
        fs::create_directories(w.drive, ec);
    if (!StartSessions())
        return 2;
    m_watched = WatchedFiles();
    bool bGoing = Round();
    if (bGoing) {
        WatchNewFiles();
        fprintf(stderr, "portico-cd preview: watching %s; Ctrl-C ends\n", Joined(ChangedFiles({}, m_watched)).c_str());
        while (AwaitChange() && Round())
            WatchNewFiles();
    }
    Stop();
    if (Interrupted()) {
        fprintf(stderr, "portico-cd preview: stopped\n");
        return 128 + Interrupted();
    }
    return m_bSessionEnded ? 1 : 0;
}

}  // namespace

int RunPreviewWatch(const PreviewTools& tools, const std::string& strCdFolder,
                    const std::vector<PreviewLauncher>& launchers, const PreviewRun& run, const fs::path& stage,
                    const fs::path& outDir)
{
    CWatch watch(tools, strCdFolder, run, stage, outDir);
    return watch.Run(launchers);
}
