// Mastering a CD folder (see Master.h).
#include "cdtool/disc/Master.h"
#include <errno.h>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include "cdtool/shell/AtomicOutput.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/check/CdCheck.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/DiscTree.h"
#include "cdtool/check/JolietNames.h"
#include "cdtool/disc/DiscAutorun.h"
#include "cdtool/disc/DiscStage.h"
#include "cdtool/check/CheckPlan.h"
#include "cdtool/shell/ExternalTool.h"

namespace fs = std::filesystem;

namespace {

std::string BytesText(uintmax_t cb)
{
    char sz[64];
    snprintf(sz, sizeof sz, "%ju bytes (%.1f MB)", cb, static_cast<double>(cb) / (1024.0 * 1024.0));
    return sz;
}

// Whether strPath (which need not exist yet) lies inside the folder.
bool IsInsideFolder(const std::string& strPath, const fs::path& folder)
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

// Whether two output paths name one file: by spelling once resolved, or by
// device and inode when it is there (so that hard links count too).
bool IsSameFile(const std::string& strA, const std::string& strB)
{
    std::error_code ec;
    fs::path a = fs::weakly_canonical(fs::absolute(fs::u8path(strA), ec), ec);
    fs::path b = fs::weakly_canonical(fs::absolute(fs::u8path(strB), ec), ec);
    struct stat stA, stB;
    return a == b || (stat(strA.c_str(), &stA) == 0 && stat(strB.c_str(), &stB) == 0 && stA.st_dev == stB.st_dev
                      && stA.st_ino == stB.st_ino);
}

class CMaster
{
public:
    explicit CMaster(const MasterOptions& options) : m_options(options) {}
    MasterReport Run();

private:
    bool FindTools();
    bool CheckOutputs();
    bool Refuse(const std::string& strFile, const std::string& strText, int nStatus = 1)
    {
        m_report.strErr += FileMessageText(strFile, 0, 0, Severity::Error, strText);
        m_report.nStatus = nStatus;
        return false;
    }
    bool PlanAutorun(const std::vector<LauncherPlan>& plans);
    bool MakeIso(const fs::path& stage);
    bool MakeUsbImage();
    void Note(const std::string& strFile, const std::string& strText) { m_report.findings.Add(strFile, 0, 0, Severity::Note, strText); }

    const MasterOptions& m_options;
    MasterReport m_report;
    std::string m_strXorriso, m_strMkfs, m_strMcopy;
    CCdFolder m_cd;
    DiscTree m_tree;
    std::string m_strLabel;                   // the Joliet label, UTF-8
    std::string m_strIsoLabel;                // the primary volume id
    std::string m_strAutorun;                 // the generated autorun.inf; empty when the author has one
    AtomicOutput m_iso, m_usb;
};

bool CMaster::FindTools()
{
    // Every tool first: a missing one should not be found after the work.
    m_strXorriso = FindTool(kXorriso);
    bool bUsb = !m_options.strUsb.empty();
    m_strMkfs = bUsb ? FindTool(kMkfsFat) : std::string();
    m_strMcopy = bUsb ? FindTool(kMcopy) : std::string();
    for (auto missing : { std::make_pair(m_strXorriso.empty(), &kXorriso), std::make_pair(bUsb && m_strMkfs.empty(), &kMkfsFat),
                          std::make_pair(bUsb && m_strMcopy.empty(), &kMcopy) })
        if (missing.first)
            Refuse("portico-cd master", MissingToolText(*missing.second), 2);
    return m_report.nStatus == 0;
}

bool CMaster::CheckOutputs()
{
    fs::path folder = fs::u8path(m_options.strFolder);
    for (const std::string* pOut : { &m_options.strIso, &m_options.strUsb })
        if (!pOut->empty() && IsInsideFolder(*pOut, folder))
            Refuse(*pOut, "the image would be inside the CD folder; write it elsewhere", 2);
    if (!m_options.strUsb.empty() && IsSameFile(m_options.strIso, m_options.strUsb))
        Refuse(m_options.strUsb, "the FAT image and the ISO image would be one file; give --usb another name", 2);
    if (CharacterCount(m_options.strLabel) > kMaxIsoLabel)
        Refuse("portico-cd master", "a volume label has at most " + std::to_string(kMaxIsoLabel) + " characters", 2);
    std::string strUnused;
    if (!TextInCodePage("", m_options.nCodePage, &strUnused))
        Refuse("portico-cd master", "code page " + std::to_string(m_options.nCodePage) + " is not one this system knows", 2);
    return m_report.nStatus == 0;
}

// Works out the autorun.inf that goes on the disc, when the author has none;
// false when there is no launcher for it to open or its label cannot be
// written.
bool CMaster::PlanAutorun(const std::vector<LauncherPlan>& plans)
{
    std::string strLauncher, strTitle, strStored;
    bool bLauncher = ChooseLauncher(plans, &strLauncher, &strTitle);
    std::string strTitleUtf8;
    if (!TextFromCodePage(strTitle, m_options.nCodePage, &strTitleUtf8))
        strTitleUtf8.clear();
    // The label Windows shows is the Joliet one: the caption's letters with
    // their accents, or the author's label as far as Joliet holds it. Older
    // systems read the primary one, in ISO 9660's letters.
    bool bOwnLabel = !m_options.strLabel.empty();
    m_strLabel = JolietLabel(bOwnLabel ? m_options.strLabel : IsoLabelFromCaption(strTitleUtf8));
    m_strIsoLabel = bOwnLabel ? IsoVolumeId(m_options.strLabel) : IsoLabelFromCaption(strTitleUtf8, true);
    if (bOwnLabel && m_strLabel != m_options.strLabel)
        m_report.findings.Add("portico-cd master", 0, 0, Severity::Warning,
                              "Windows shows the label as \"" + m_strLabel + "\": a disc's Joliet label holds "
                              + std::to_string(kMaxJolietLabel) + " characters of \"" + m_options.strLabel + "\"");
    bool bFolder = false;
    if (m_cd.Find(kAutorunName, &strStored, &bFolder))
        return true;                          // the author's, which check has read
    if (!bLauncher)
        return Refuse(m_options.strFolder, "no launcher for autorun.inf to open; write autorun.inf yourself");
    if (!m_cd.Find(strLauncher, &strStored, &bFolder) || bFolder)
        return Refuse(m_cd.Shown(strLauncher), "autorun.inf would open " + strLauncher + ", which is not on the CD; copy "
                      "portico.exe into the CD folder as " + strLauncher + ", or write autorun.inf yourself");
    // The caption is in the code page already, as the information file holds it.
    std::string strAutorunLabel = strTitle;
    if (!m_options.strLabel.empty() && !TextInCodePage(m_options.strLabel, m_options.nCodePage, &strAutorunLabel))
        return Refuse("portico-cd master", "the label \"" + m_options.strLabel + "\" cannot be written in code page "
                      + std::to_string(m_options.nCodePage) + ", in which Windows reads autorun.inf's label=; give a "
                      "label in its characters, or the users' code page with --code-page", 2);
    m_strAutorun = AutorunText(strLauncher, strAutorunLabel);
    Note(m_cd.Shown(kAutorunName), "autorun.inf for the disc: open= and icon= " + strLauncher + ", label= "
         + (m_options.strLabel.empty() ? strTitleUtf8 : m_options.strLabel)
         + (m_options.bWriteAutorun ? "; also written into the CD folder" : "; not written into the CD folder (--write-autorun does)"));
    return true;
}

bool CMaster::MakeIso(const fs::path& stage)
{
    if (isatty(2))
        fprintf(stderr, "portico-cd master: writing %s...\n", m_options.strIso.c_str());
    // Level-1 ISO 9660 names for the oldest readers, Joliet names for
    // Windows, Rock Ridge for everything else; -r makes every file readable
    // and owned by nobody in particular, as on a pressed disc. The stage
    // holds files only: no link is followed.
    ToolRun run = RunTool(m_strXorriso, { "-as", "mkisofs", "-quiet", "-o", m_iso.TempPath(), "-V", m_strLabel, "-J",
                                          "-r", "-input-charset", "UTF-8", stage.string() });
    if (WasInterrupted())
        return Refuse("portico-cd master", "interrupted; no image was written");
    std::string strError;
    const std::string& strVolumeId = m_strIsoLabel;
    if (run.nExit != 0)
        return Refuse(m_options.strIso, "xorriso could not make the image" + TailOfOutput(run.strOutput));
    if (!SetPrimaryVolumeId(m_iso.TempPath(), strVolumeId, &strError) || !m_iso.Commit(&strError))
        return Refuse(m_options.strIso, strError);
    std::error_code ec;
    MasterImage image{ m_options.strIso, "iso9660", m_strLabel, fs::file_size(fs::u8path(m_options.strIso), ec) };
    m_report.images.push_back(image);
    Note(m_options.strIso, "ISO 9660 image with Joliet and Rock Ridge names, volume " + m_strLabel
         + (strVolumeId != m_strLabel ? " (" + strVolumeId + " for systems that read only ISO 9660)" : std::string())
         + ", " + BytesText(image.cb));
    return true;
}

bool CMaster::MakeUsbImage()
{
    std::string strError;
    fs::path stage = fs::path(m_usb.TempDir()) / "disc";
    if (!StageFatDisc(m_tree, fs::path(m_iso.TempDir()) / "disc", stage, m_strAutorun, &strError))
        return Refuse(m_options.strUsb, strError);
    // Names that Joliet keeps but FAT does not: those Joliet changes check has named.
    for (const DiscEntry& entry : m_tree.entries) {
        std::string strName = entry.strStored.substr(entry.strStored.rfind('/') + 1);
        if (FatLongName(strName) != strName && JolietName(strName, entry.bFolder) == strName)
            m_report.findings.Add(m_cd.Shown(entry.strStored), 0, 0, Severity::Warning,
                                  "on the stick its name is \"" + FatLongName(strName) + "\": FAT holds no \" < > |");
    }
    // Room for the files in whole clusters, their directory entries, the
    // FATs and some slack; mkfs.fat picks FAT12, 16 or 32 by the size.
    uintmax_t cbFiles = 0;
    for (const DiscEntry& entry : m_tree.entries)
        cbFiles += (entry.cb + 32767) / 32768 * 32768;   // in clusters of up to 32 KB
    cbFiles += m_strAutorun.empty() ? 0 : 32768;
    uintmax_t cbImage = cbFiles + cbFiles / 16 + 32768 * (m_tree.entries.size() + 2) + (1u << 20);
    std::string strFatLabel = FatLabel(m_strLabel);
    ToolRun run = RunTool(m_strMkfs, { "-C", "-n", strFatLabel, m_usb.TempPath(), std::to_string((cbImage + 1023) / 1024) });
    if (WasInterrupted())
        return Refuse("portico-cd master", "interrupted; no FAT image was written");
    if (run.nExit != 0)
        return Refuse(m_options.strUsb, "mkfs.fat could not make the image" + TailOfOutput(run.strOutput));
    std::vector<std::string> args = { "-i", m_usb.TempPath(), "-s", "-p", "-m", "-Q", "-D", "o" };
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(stage, ec))
        args.push_back(entry.path().string());
    args.push_back("::/");
    // mtools checks that the image's geometry is a real disc's; a file has none.
    run = RunTool(m_strMcopy, args, { "MTOOLS_SKIP_CHECK=1", "MTOOLS_NO_VFAT=0" });
    if (WasInterrupted())
        return Refuse("portico-cd master", "interrupted; no FAT image was written");
    if (run.nExit != 0)
        return Refuse(m_options.strUsb, "mcopy could not copy the CD's files" + TailOfOutput(run.strOutput));
    if (!m_usb.Commit(&strError))
        return Refuse(m_options.strUsb, strError);
    MasterImage image{ m_options.strUsb, "fat", strFatLabel, fs::file_size(fs::u8path(m_options.strUsb), ec) };
    m_report.images.push_back(image);
    Note(m_options.strUsb, "FAT image of " + BytesText(image.cb) + ", labelled " + strFatLabel
         + "; Windows 7 and later do not run autorun.inf from sticks");
    return true;
}

MasterReport CMaster::Run()
{
    if (!FindTools() || !CheckOutputs())
        return std::move(m_report);
    std::vector<LauncherPlan> plans;
    std::string strMisuse, strError;
    CFindings checked;
    CheckOptions check = { m_options.nCodePage, m_options.bCodePageNamed };
    if (CheckCd(m_options.strFolder, check, &checked, &plans, &strMisuse) == CheckResult::NoFolder) {
        Refuse("portico-cd master", strMisuse, 2);
        return std::move(m_report);
    }
    if (!m_cd.Open(m_options.strFolder, &strError) || !ScanDiscTree(m_options.strFolder, &m_tree, &strError)) {
        Refuse(m_options.strFolder, strError);
        return std::move(m_report);
    }
    bool bOwnAutorun = m_cd.Find(kAutorunName, &strMisuse, nullptr);
    // check's word that there is no autorun.inf is moot when the disc gets one.
    for (const Finding& f : checked.Sorted())
        if (bOwnAutorun || f.strFile != m_cd.Shown(kAutorunName))
            m_report.findings.Add(f);
    if (checked.Errors() != 0 && !m_options.bForce) {
        Refuse(m_options.strFolder, "check found " + std::to_string(checked.Errors())
               + " error(s); correct them, or master anyway with --force");
        return std::move(m_report);
    }
    size_t nLeftOut = 0;
    for (const DiscProblem& problem : m_tree.problems)
        nLeftOut += problem.rule == RuleId::DiscLinkLoop || problem.rule == RuleId::DiscLinkBroken
                    || problem.rule == RuleId::DiscLinkOutside || problem.rule == RuleId::DiscSpecialFile;
    if (nLeftOut)
        Note(m_options.strFolder, std::to_string(nLeftOut) + " link(s) and special file(s) named above are left off both images");
    if (!PlanAutorun(plans))
        return std::move(m_report);
    // Both outputs' folders before anything is written.
    if (!m_iso.Begin(m_options.strIso, &strError)) {
        Refuse(m_options.strIso, strError);
        return std::move(m_report);
    }
    if (!m_options.strUsb.empty() && !m_usb.Begin(m_options.strUsb, &strError)) {
        Refuse(m_options.strUsb, strError);
        return std::move(m_report);
    }
    fs::path stage = fs::path(m_iso.TempDir()) / "disc";
    if (!StageDisc(m_tree, stage, m_strAutorun, &strError)) {
        Refuse(m_options.strIso, strError);
        return std::move(m_report);
    }
    if (!MakeIso(stage) || (!m_options.strUsb.empty() && !MakeUsbImage()))
        return std::move(m_report);
    if (m_options.bWriteAutorun && !m_strAutorun.empty()) {
        AtomicOutput autorun;
        std::string strPath = m_cd.Path(kAutorunName);
        if (!autorun.Begin(strPath, &strError)
            || !autorun.Write(std::vector<uint8_t>(m_strAutorun.begin(), m_strAutorun.end()), &strError)
            || !autorun.Commit(&strError))
            Refuse(m_cd.Shown(kAutorunName), strError);
    }
    return std::move(m_report);
}

}  // namespace

MasterReport MasterCd(const MasterOptions& options)
{
    CMaster master(options);
    return master.Run();
}
