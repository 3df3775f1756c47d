// Mastering a CD folder (see Master.h).
#include "cdtool/Master.h"
#include <filesystem>
#include <stdio.h>
#include <system_error>
#include <unistd.h>
#include <vector>
#include "cdtool/AtomicOutput.h"
#include "cdtool/CdCheck.h"
#include "cdtool/CdFolder.h"
#include "cdtool/CheckPlan.h"
#include "cdtool/ExternalTool.h"

namespace fs = std::filesystem;

namespace {

const char kAutorunName[] = "autorun.inf";
const size_t kMaxFatLabel = 11;

std::string BaseName(const std::string& strPath)
{
    size_t nAt = strPath.find_last_of("/\\");
    return nAt == std::string::npos ? strPath : strPath.substr(nAt + 1);
}

std::string SizeText(uintmax_t cb)
{
    char sz[64];
    snprintf(sz, sizeof sz, "%ju bytes (%.1f MB)", cb, static_cast<double>(cb) / (1024.0 * 1024.0));
    return sz;
}

// Whether strPath (which need not exist yet) lies inside the folder.
bool IsInside(const std::string& strPath, const fs::path& folder)
{
    std::error_code ec;
    fs::path parent = fs::weakly_canonical(fs::absolute(fs::u8path(strPath), ec).parent_path(), ec);
    fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    for (fs::path p = parent; !p.empty(); p = p.parent_path()) {
        if (p == root)
            return true;
        if (p == p.parent_path())
            break;
    }
    return false;
}

// The launcher that autorun.inf is to open, and the title its window
// shows: the only launcher, else the one named SETUP.EXE.
bool ChooseLauncher(const std::vector<LauncherPlan>& plans, std::string* pstrLauncher, std::string* pstrTitle)
{
    const LauncherPlan* pChosen = nullptr;
    if (plans.size() == 1)
        pChosen = &plans[0];
    for (const LauncherPlan& plan : plans)
        if (!pChosen && UpperAscii(BaseName(plan.strLauncher)) == "SETUP.EXE")
            pChosen = &plan;
    if (!pChosen)
        return false;
    *pstrLauncher = BaseName(pChosen->strLauncher);
    pstrTitle->clear();
    for (const DisplayShown& display : pChosen->displays)
        if (display.face != FaceShown::Message) {
            *pstrTitle = display.face == FaceShown::Bitmap ? display.bitmapFace.szTitle : display.chooser.szTitle;
            break;
        }
    return !pstrLauncher->empty();
}

struct FolderSize
{
    uintmax_t cbFiles = 0;
    uintmax_t nEntries = 0;
};

FolderSize MeasureFolder(const fs::path& folder)
{
    FolderSize size;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        ++size.nEntries;
        if (it->is_regular_file(ec))
            size.cbFiles += (it->file_size(ec) + 32767) / 32768 * 32768;   // in clusters of up to 32 KB
    }
    return size;
}

bool MakeUsbImage(const MasterOptions& options, const std::string& strLabel, const std::string& strMkfs,
                  const std::string& strMcopy, MasterReport* pReport)
{
    AtomicOutput output;
    std::string strError;
    if (!output.Begin(options.strUsb, &strError)) {
        pReport->strErr += options.strUsb + ": error: " + strError + "\n";
        return false;
    }
    // Room for the files in whole clusters, their directory entries, the
    // FATs and some slack; mkfs.fat picks FAT12, 16 or 32 by the size.
    FolderSize size = MeasureFolder(fs::u8path(options.strFolder));
    uintmax_t cbImage = size.cbFiles + size.cbFiles / 16 + 32768 * (size.nEntries + 1) + (1u << 20);
    uintmax_t nKiB = (cbImage + 1023) / 1024;
    ToolRun run = RunTool(strMkfs, { "-C", "-n", FatLabel(strLabel), output.TempPath(), std::to_string(nKiB) });
    if (run.nExit != 0) {
        pReport->strErr += options.strUsb + ": error: mkfs.fat could not make the image" + TailOfOutput(run.strOutput) + "\n";
        return false;
    }
    std::vector<std::string> args = { "-i", output.TempPath(), "-s", "-p", "-m", "-Q", "-D", "o" };
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::absolute(fs::u8path(options.strFolder), ec), ec))
        args.push_back(entry.path().u8string());
    args.push_back("::/");
    // mtools checks that the image's geometry is a real disc's; a file has none.
    run = RunTool(strMcopy, args, { "MTOOLS_SKIP_CHECK=1", "MTOOLS_NO_VFAT=0" });
    if (run.nExit != 0) {
        pReport->strErr += options.strUsb + ": error: mcopy could not copy the CD's files" + TailOfOutput(run.strOutput) + "\n";
        return false;
    }
    if (!output.Commit(&strError)) {
        pReport->strErr += options.strUsb + ": error: " + strError + "\n";
        return false;
    }
    pReport->strOut += options.strUsb + ": note: FAT image of " + SizeText(fs::file_size(fs::u8path(options.strUsb), ec))
        + ", labelled " + FatLabel(strLabel) + "; Windows 7 and later do not run autorun.inf from sticks\n";
    return true;
}

}  // namespace

std::string IsoLabelFromCaption(const std::string& strCaption)
{
    std::string strLabel;
    for (char c : UpperAscii(strCaption)) {
        if (strLabel.size() == kMaxJolietLabel)
            break;
        bool bKept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (bKept)
            strLabel += c;
        else if (!strLabel.empty() && strLabel.back() != '_')
            strLabel += '_';
    }
    while (!strLabel.empty() && strLabel.back() == '_')
        strLabel.pop_back();
    return strLabel.empty() ? std::string("CD") : strLabel;
}

std::string FatLabel(const std::string& strLabel)
{
    std::string s = IsoLabelFromCaption(strLabel);
    s.resize(std::min(s.size(), kMaxFatLabel));
    while (!s.empty() && s.back() == '_')
        s.pop_back();
    return s;
}

std::string AutorunText(const std::string& strLauncher, const std::string& strLabel)
{
    return "[autorun]\r\nopen=" + strLauncher + "\r\nicon=" + strLauncher + "\r\nlabel=" + strLabel + "\r\n";
}

MasterReport MasterCd(const MasterOptions& options)
{
    MasterReport report;
    // Every tool first: a missing one should not be found after the work.
    std::string strXorriso = FindTool(kXorriso);
    std::string strMkfs = options.strUsb.empty() ? std::string() : FindTool(kMkfsFat);
    std::string strMcopy = options.strUsb.empty() ? std::string() : FindTool(kMcopy);
    for (auto missing : { std::make_pair(strXorriso.empty(), &kXorriso),
                          std::make_pair(!options.strUsb.empty() && strMkfs.empty(), &kMkfsFat),
                          std::make_pair(!options.strUsb.empty() && strMcopy.empty(), &kMcopy) })
        if (missing.first)
            report.strErr += "portico-cd master: error: " + MissingToolText(*missing.second) + "\n";
    if (!report.strErr.empty()) {
        report.nStatus = 2;
        return report;
    }
    fs::path folder = fs::u8path(options.strFolder);
    for (const std::string* pOut : { &options.strIso, &options.strUsb })
        if (!pOut->empty() && IsInside(*pOut, folder)) {
            report.strErr += *pOut + ": error: the image would be inside the CD folder; write it elsewhere\n";
            report.nStatus = 2;
        }
    if (!options.strLabel.empty() && options.strLabel.size() > kMaxIsoLabel) {
        report.strErr += "portico-cd master: error: a volume label has at most " + std::to_string(kMaxIsoLabel)
            + " characters\n";
        report.nStatus = 2;
    }
    if (report.nStatus != 0)
        return report;

    CFindings findings;
    std::vector<LauncherPlan> plans;
    std::string strMisuse;
    if (CheckCd(options.strFolder, CheckOptions(), &findings, &plans, &strMisuse) == CheckResult::NoFolder) {
        report.strErr += "portico-cd master: " + strMisuse + "\n";
        report.nStatus = 2;
        return report;
    }
    auto refuseOnErrors = [&](const CFindings& f) {
        if (f.Errors() == 0 || options.bForce)
            return false;
        report.strOut += FindingsText(f);
        report.strErr += options.strFolder + ": error: check found " + std::to_string(f.Errors())
            + " error(s); correct them, or master anyway with --force\n";
        report.nStatus = 1;
        return true;
    };
    if (refuseOnErrors(findings))
        return report;

    std::string strLauncher, strTitle;
    bool bLauncher = ChooseLauncher(plans, &strLauncher, &strTitle);
    std::string strLabel = !options.strLabel.empty() ? options.strLabel : IsoLabelFromCaption(strTitle);

    // An autorun.inf that is there is the author's, and check has read it;
    // one that is missing is written, and the folder checked again with it.
    CCdFolder cd;
    std::string strError, strStored;
    bool bFolder = false;
    if (!cd.Open(options.strFolder, &strError)) {
        report.strErr += options.strFolder + ": error: " + strError + "\n";
        report.nStatus = 1;
        return report;
    }
    if (!cd.Find(kAutorunName, &strStored, &bFolder)) {
        if (!bLauncher) {
            report.strOut += FindingsText(findings);
            report.strErr += options.strFolder + ": error: no launcher for autorun.inf to open; "
                             "write autorun.inf yourself\n";
            report.nStatus = 1;
            return report;
        }
        std::string strAutorun = cd.Path(kAutorunName);
        std::string strText = AutorunText(strLauncher, options.strLabel.empty() ? strTitle : options.strLabel);
        AtomicOutput autorun;
        if (!autorun.Begin(strAutorun, &strError) || !autorun.Write(std::vector<uint8_t>(strText.begin(), strText.end()), &strError)
            || !autorun.Commit(&strError)) {
            report.strErr += strAutorun + ": error: " + strError + "\n";
            report.nStatus = 1;
            return report;
        }
        report.strOut += cd.Shown(kAutorunName) + ": note: wrote autorun.inf: open= and icon= " + strLauncher
            + ", label= " + (options.strLabel.empty() ? strTitle : options.strLabel) + "\n";
        findings = CFindings();
        CheckCd(options.strFolder, CheckOptions(), &findings, &plans, &strMisuse);
        if (refuseOnErrors(findings))
            return report;
    }
    report.strOut += FindingsText(findings);

    AtomicOutput iso;
    if (!iso.Begin(options.strIso, &strError)) {
        report.strErr += options.strIso + ": error: " + strError + "\n";
        report.nStatus = 1;
        return report;
    }
    if (isatty(2))
        fprintf(stderr, "portico-cd master: writing %s...\n", options.strIso.c_str());
    // Level-1 ISO 9660 names for the oldest readers, Joliet names for
    // Windows, Rock Ridge for everything else; -r makes every file readable
    // and owned by nobody in particular, as on a pressed disc.
    // Absolute, so that no folder name is taken for an option.
    std::error_code ec;
    ToolRun run = RunTool(strXorriso, { "-as", "mkisofs", "-quiet", "-o", iso.TempPath(), "-V", strLabel, "-J", "-r",
                                        "-input-charset", "UTF-8", fs::absolute(folder, ec).u8string() });
    if (run.nExit != 0 || !iso.Commit(&strError)) {
        report.strErr += options.strIso + ": error: xorriso could not make the image"
            + (run.nExit != 0 ? TailOfOutput(run.strOutput) : ": " + strError) + "\n";
        report.nStatus = 1;
        return report;
    }
    report.strOut += options.strIso + ": note: ISO 9660 image with Joliet and Rock Ridge names, volume "
        + strLabel + ", " + SizeText(fs::file_size(fs::u8path(options.strIso), ec)) + "\n";

    if (!options.strUsb.empty() && !MakeUsbImage(options, strLabel, strMkfs, strMcopy, &report))
        report.nStatus = 1;
    return report;
}
