// portico-cd master: check first, autorun.inf put on the disc when missing
// and kept when there, the ISO and FAT images read back with xorriso and
// mtools, the CD folder untouched, misuse and missing tools refused before
// anything is written; links, special files, names Windows cannot read,
// labels, big files, and a master killed half-way.
#include <atomic>
#include <filesystem>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>
#include "cdtool/check/DiscTree.h"
#include "cdtool/check/JolietNames.h"
#include "cdtool/disc/DiscStage.h"
#include "cdtool/shell/ExternalTool.h"
#include "cdtool/disc/Master.h"
#include "cdtool/disc/MasterJson.h"
#include "cdtool/picture/Picture.h"
#include "tests/cdtool/PictureFiles.h"
#include "tests/cdtool/StandInTool.h"

using namespace testpics;
namespace fs = std::filesystem;

namespace {

// The base information file of these tests. Both products name files that MakeCd creates,
// DISK1\INSTALL.EXE and Read Me First.txt, so that check finds no error until a test removes or
// changes something. The caption has a colon and spaces because the volume label is derived from
// it: "Test Disc: One" becomes TEST_DISC_ONE. In the file, Button2 holds a backslash and an n, not
// a line break.
const char kInfo[] =
    "[Products]\r\nCount=2\r\nBitmap=IMAGE.BMP\r\nCaption=Test Disc: One\r\nProduct1=Demo\r\nProduct2=Notes\r\n"
    "[Demo]\r\nButton=&Demo\r\nButton2=Install\\nDemo\r\nSetup=DISK1\\INSTALL.EXE\r\n"
    "[Notes]\r\nButton=&Notes\r\nButton2=Read Me\r\nOpen=Read Me First.txt\r\n";

// Every file under a folder, by relative path, with its bytes; links and
// special files by what they are, never followed or opened.
std::map<std::string, std::string> Snapshot(const std::string& strDir)
{
    // Two snapshots are equal when the same paths exist with the same types, link targets and
    // bytes. Modes and times are not compared.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(strDir)) {
        std::string strRel = entry.path().lexically_relative(strDir).string();
        // symlink_status looks at the entry itself. status() would follow a link and give the type
        // of its target, so links would be compared as if they were files or folders.
        fs::file_type type = entry.symlink_status().type();
        // File bytes are read for regular files alone: opening a fifo for reading would wait for a
        // writer and hang the test.
        files[strRel] = type == fs::file_type::directory ? std::string("<folder>")
            : type == fs::file_type::symlink             ? "<link to " + fs::read_symlink(entry.path()).string() + ">"
            : type == fs::file_type::regular             ? ReadFileBytes(entry.path().string())
                                                         : std::string("<special>");
    }
    return files;
}

// A CD folder as an author has it: the launcher (a stand-in: check knows it
// by the information file beside it), its .CD, a picture made by
// portico-cd picture, a setup program in a sub-folder and a long name.
void MakeCd(const ScratchDir& dir, const std::string& strInfo = kInfo)
{
    // Folders come first, since the files below are written into them. The function returns void
    // because the ASSERT macros need that in a helper.
    ASSERT_EQ(0, mkdir(dir.Path("cd").c_str(), 0755));
    ASSERT_EQ(0, mkdir(dir.Path("cd/DISK1").c_str(), 0755));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/SETUP.EXE"), "MZ stand-in launcher"));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/SETUP.CD"), strInfo));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/DISK1/INSTALL.EXE"), "MZ setup program"));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/Read Me First.txt"), "Read me.\r\n"));
    // The photo lies beside cd, not in it, so the disc gets IMAGE.BMP but not its source. It
    // therefore shows up in the listing of the scratch folder, next to the images.
    ASSERT_TRUE(WritePng(dir.Path("photo.png"), PhotoLike(320, 240)));
    PictureOptions o;
    o.strInput = dir.Path("photo.png");
    o.strOutput = dir.Path("cd/IMAGE.BMP");
    PictureFailure failure;
    ASSERT_TRUE(MakePicture(o, &failure)) << failure.strText;
}

// Runs args[0] with the rest as its arguments and returns the exit code. The output is stored only
// if the caller passes a string for it.
int RunProgram(const std::vector<std::string>& args, std::string* pstrOutput = nullptr)
{
    // A name with a leading slash is used as it is, which /bin/sh and PORTICO_CD rely on; other
    // names are looked up with FindTool. args must hold at least the program.
    std::string strProgram = args[0][0] == '/' ? args[0] : FindTool(ExternalTool{ args[0].c_str(), "" });
    // MTOOLS_SKIP_CHECK=1 makes mtools skip its sanity checks of the disk's geometry, which an
    // image file need not satisfy.
    ToolRun run = RunTool(strProgram, std::vector<std::string>(args.begin() + 1, args.end()),
                          { "MTOOLS_SKIP_CHECK=1" });
    if (pstrOutput)
        *pstrOutput = run.strOutput;
    return run.nExit;
}

// The smallest useful set of options: an ISO beside the CD folder, since an image inside it is
// misuse. Tests add the stick image, label or flags they need.
MasterOptions Options(const ScratchDir& dir)
{
    MasterOptions o;
    o.strFolder = dir.Path("cd");
    o.strIso = dir.Path("CD.iso");
    return o;
}

bool Exists(const std::string& strPath)
{
    // lstat, so that a dangling link counts as existing too: a test that expects nothing at a path
    // also notices a link left there.
    struct stat st;
    return lstat(strPath.c_str(), &st) == 0;
}

std::string Text(const MasterReport& report)
{
    return FindingsText(report.findings);
}

// The files and folders of the image's tree that Windows reads (Joliet), as
// "/NAME/NAME".
std::set<std::string> JolietPaths(const std::string& strIso)
{
    std::string strOut;
    // "norock" keeps xorriso from loading the Rock Ridge names, which would otherwise be preferred
    // and hide what Joliet did to a name. Both settings stand before -indev because they govern
    // how the image is loaded.
    RunProgram({ "xorriso", "-charset", "UTF-8", "-read_fs", "norock", "-indev", strIso, "-find", "/" }, &strOut);
    std::set<std::string> paths;
    size_t nFrom = 0;
    while (nFrom < strOut.size()) {
        size_t nEnd = strOut.find('\n', nFrom);
        // A last line without a line break ends at the end of the output. nFrom then lands past
        // the end, which stops the loop.
        if (nEnd == std::string::npos)
            nEnd = strOut.size();
        std::string strLine = strOut.substr(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
        // xorriso prints a path in single quotes, so '/DISK1' gives /DISK1; its other messages are
        // passed over. The root, '/', is left out.
        if (strLine.size() > 3 && strLine.front() == '\'' && strLine.back() == '\'' && strLine != "'/'")
            paths.insert(strLine.substr(1, strLine.size() - 2));
    }
    return paths;
}

// A volume id of the image: the primary one (ISO 9660 letters) or the
// Joliet one (UCS-2, big-endian), trailing blanks cut.
std::string VolumeId(const std::string& strIso, bool bJoliet)
{
    std::string strImage = ReadFileBytes(strIso);
    // The volume descriptors of an ISO 9660 image start at sector 16, byte 32768, and take one
    // sector of 2048 bytes each. The loop condition keeps a short or empty file from being read
    // past its end.
    for (size_t nAt = 16 * 2048; nAt + 2048 <= strImage.size(); nAt += 2048) {
        uint8_t nType = static_cast<uint8_t>(strImage[nAt]);
        // Type 255 ends the list of descriptors; what follows is other data in which a 1 or 2
        // would mean nothing.
        if (nType == 255)
            break;
        // Type 1 is the primary descriptor and type 2 the supplementary one that Joliet uses. Both
        // keep the volume id in the 32 bytes from offset 40.
        if (nType != (bJoliet ? 2 : 1))
            continue;
        std::string strField = strImage.substr(nAt + 40, 32), strId;
        if (!bJoliet) {
            strId = strField;
        } else {
            std::vector<uint32_t> units;
            // Two bytes make one unit, high byte first: 00 43 gives 0x43, a "C". The casts to
            // uint8_t matter where char is signed, as a byte such as E9 would otherwise turn
            // negative and spoil the result.
            for (size_t i = 0; i + 1 < strField.size(); i += 2)
                units.push_back((static_cast<uint8_t>(strField[i]) << 8) | static_cast<uint8_t>(strField[i + 1]));
            // Turned into UTF-8 so that the result can be compared with the label as given: 0xE9
            // becomes C3 A9. The two-byte form holds up to 0x7FF, which covers the label read this
            // way here.
            for (uint32_t c : units)
                strId += c < 0x80 ? std::string(1, static_cast<char>(c))
                                  : std::string{ static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)) };
        }
        while (!strId.empty() && (strId.back() == ' ' || strId.back() == '\0'))
            strId.pop_back();
        return strId;
    }
    // Differs from an empty string, which would mean a descriptor with a blank volume id.
    return "<none>";
}

std::vector<std::string> NamesIn(const std::string& strDir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(strDir))
        names.push_back(entry.path().filename().string());
    // The order of a directory_iterator is unspecified; sorting lets callers compare with a fixed
    // list. Names that begin with a dot are included, so a hidden temporary folder is seen as
    // well.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Repeat(const std::string& str, int n)
{
    std::string strOut;
    while (n-- > 0)
        strOut += str;
    return strOut;
}

bool Contains(const std::string& strHay, const std::string& strNeedle)
{
    return strHay.find(strNeedle) != std::string::npos;
}

}  // namespace

TEST(Master, PutsTheGeneratedAutorunOnTheDiscAndLeavesTheFolderAlone)
{
    ScratchDir dir;
    MakeCd(dir);
    // Taken before the first run and used twice: to show that the folder did not change, and as
    // the base of what both images must hold.
    std::map<std::string, std::string> before = Snapshot(dir.Path("cd"));
    MasterOptions o = Options(dir);
    o.strUsb = dir.Path("CD.img");
    MasterReport report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << Text(report) << report.strErr;
    EXPECT_EQ("", report.strErr);
    EXPECT_EQ(before, Snapshot(dir.Path("cd"))) << "master wrote into the CD folder";
    EXPECT_TRUE(Contains(Text(report), dir.Path("cd") + "/autorun.inf: note: autorun.inf for the disc: open= and icon= SETUP.EXE"))
        << Text(report);
    EXPECT_FALSE(Contains(Text(report), "no autorun.inf")) << Text(report);
    // No label is set in the options, so the volume id comes from the caption, with the colon and
    // the space after it joined into one underscore.
    EXPECT_TRUE(Contains(Text(report), "volume TEST_DISC_ONE, ")) << Text(report);
    uintmax_t cbIso = fs::file_size(o.strIso);
    EXPECT_TRUE(Contains(Text(report), std::to_string(cbIso) + " bytes")) << Text(report);
    // --json: check's findings and the images written.
    nlohmann::json json = MasterJson(report);
    ASSERT_EQ(2u, json["images"].size()) << json.dump(1);
    EXPECT_EQ(o.strIso, json["images"][0]["file"]);
    EXPECT_EQ("iso9660", json["images"][0]["format"]);
    EXPECT_EQ(cbIso, json["images"][0]["bytes"]);
    EXPECT_EQ(fs::file_size(o.strUsb), json["images"][1]["bytes"]);
    EXPECT_EQ(report.findings.Sorted().size(), json["findings"].size());
    EXPECT_EQ(0u, json["errors"]);

    // The ISO: every file back, byte for byte, under its own name, and the autorun.inf.
    std::map<std::string, std::string> want = before;
    // What the images hold beyond the folder. label= keeps the caption's own spelling, colon
    // included, unlike the volume id, and the lines end in CRLF.
    want["autorun.inf"] = "[autorun]\r\nopen=SETUP.EXE\r\nicon=SETUP.EXE\r\nlabel=Test Disc: One\r\n";
    std::string strOut;
    // xorriso started under the name osirrox may copy files out of an image to the disk. It reads
    // the Rock Ridge names by default, so this checks the original names; the Joliet ones are
    // checked separately below.
    ASSERT_EQ(0, RunProgram({ "osirrox", "-indev", o.strIso, "-extract", "/", dir.Path("fromiso") }, &strOut)) << strOut;
    EXPECT_EQ(want, Snapshot(dir.Path("fromiso")));
    // The Joliet tree that Windows reads has the long names, and the label.
    std::set<std::string> joliet = JolietPaths(o.strIso);
    EXPECT_EQ(1u, joliet.count("/Read Me First.txt"));
    EXPECT_EQ(1u, joliet.count("/DISK1/INSTALL.EXE"));
    EXPECT_EQ(1u, joliet.count("/autorun.inf"));
    EXPECT_EQ("TEST_DISC_ONE", VolumeId(o.strIso, false));

    // The FAT image: the same files, under their long names too.
    ASSERT_EQ(0, mkdir(dir.Path("fromimg").c_str(), 0755));
    // "::/" is the root of the image given with -i, -s descends into sub-folders, and -n keeps
    // mcopy from asking before it overwrites, as nobody is there to answer.
    ASSERT_EQ(0, RunProgram({ "mcopy", "-i", o.strUsb, "-s", "-n", "::/", dir.Path("fromimg") }, &strOut)) << strOut;
    EXPECT_EQ(want, Snapshot(dir.Path("fromimg")));
    ASSERT_EQ(0, RunProgram({ "mlabel", "-i", o.strUsb, "-s", "::" }, &strOut)) << strOut;
    // A FAT volume label has room for 11 characters, so TEST_DISC_ONE is cut to TEST_DISC_O.
    EXPECT_TRUE(Contains(strOut, "TEST_DISC_O")) << strOut;
    // No temporary folders beside the outputs.
    EXPECT_EQ((std::vector<std::string>{ "CD.img", "CD.iso", "cd", "fromimg", "fromiso", "photo.png" }), dir.Names());

    // --write-autorun: the same autorun.inf in the folder too.
    o.bWriteAutorun = true;
    report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << report.strErr;
    EXPECT_EQ(want["autorun.inf"], ReadFileBytes(dir.Path("cd/autorun.inf")));
}

// --code-page reaches master's own check: its findings on the information
// file are check's with the same option, Japanese texts clean on 932.
TEST(Master, ChecksInTheCodePageGiven)
{
    ScratchDir dir;
    std::string strInfo = kInfo;
    strInfo.replace(strInfo.find("Test Disc: One"), 14, "\x83\x66\x83\x82 Disc");   // "デモ Disc" in code page 932
    MakeCd(dir, strInfo);
    std::string strCheck, strMaster;
    ASSERT_EQ(0, RunProgram({ PORTICO_CD, "check", "--code-page", "932", dir.Path("cd") }, &strCheck)) << strCheck;
    EXPECT_TRUE(Contains(strCheck, "read in code page 932, as named")) << strCheck;
    ASSERT_EQ(0, RunProgram({ PORTICO_CD, "master", "--code-page", "932", dir.Path("cd"), dir.Path("CD.iso") },
                            &strMaster)) << strMaster;
    size_t nStart = 0;
    for (size_t nEnd; (nEnd = strCheck.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1) {
        std::string strLine = strCheck.substr(nStart, nEnd - nStart + 1);
        if (Contains(strLine, "SETUP.CD:")) {
            EXPECT_TRUE(Contains(strMaster, strLine)) << strLine << " is not in\n" << strMaster;
        }
    }
    EXPECT_FALSE(Contains(strMaster, "ANSI code page")) << strMaster;
}

TEST(Master, CheckErrorsRefuseUnlessForced)
{
    ScratchDir dir;
    MakeCd(dir);
    ASSERT_EQ(0, unlink(dir.Path("cd/Read Me First.txt").c_str()));     // product 2 opens nothing
    // Taken after the file is removed, so that it describes the broken folder that both runs must
    // leave as it is.
    std::map<std::string, std::string> before = Snapshot(dir.Path("cd"));
    MasterOptions o = Options(dir);
    MasterReport report = MasterCd(o);
    EXPECT_EQ(1, report.nStatus);
    EXPECT_TRUE(Contains(Text(report), "SETUP.CD:")) << "check's findings are shown";
    EXPECT_TRUE(Contains(report.strErr, "--force")) << report.strErr;
    EXPECT_FALSE(Exists(o.strIso));
    EXPECT_EQ(before, Snapshot(dir.Path("cd")));

    // The same options with only the force flag added, so the flag alone accounts for the
    // different result.
    o.bForce = true;
    report = MasterCd(o);
    EXPECT_EQ(0, report.nStatus) << report.strErr;
    EXPECT_TRUE(Exists(o.strIso));
    EXPECT_EQ(before, Snapshot(dir.Path("cd")));
}

// A language's own picture and setup program are checked like the plain
// ones: missing, they refuse the master; there, they go on the disc.
TEST(Master, EachLanguagesFilesAreCheckedAndOnTheDisc)
{
    ScratchDir dir;
    MakeCd(dir, std::string(kInfo) + "[Products.de]\r\nBitmap=DE.BMP\r\n[Demo.de]\r\nSetup=DISK1\\DE\\INSTALL.EXE\r\n");
    MasterOptions o = Options(dir);
    MasterReport report = MasterCd(o);
    EXPECT_EQ(1, report.nStatus);
    EXPECT_TRUE(Contains(Text(report), "\"DE.BMP\" is not on the CD")) << Text(report);
    EXPECT_TRUE(Contains(Text(report), "\"DISK1\\DE\\INSTALL.EXE\" is not on the CD")) << Text(report);
    EXPECT_FALSE(Exists(o.strIso));

    ASSERT_EQ(0, mkdir(dir.Path("cd/DISK1/DE").c_str(), 0755));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/DISK1/DE/INSTALL.EXE"), "MZ German setup program"));
    fs::copy_file(dir.Path("cd/IMAGE.BMP"), dir.Path("cd/DE.BMP"));
    report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << Text(report) << report.strErr;
    std::set<std::string> joliet = JolietPaths(o.strIso);
    EXPECT_EQ(1u, joliet.count("/DE.BMP"));
    EXPECT_EQ(1u, joliet.count("/DISK1/DE/INSTALL.EXE"));
}

// An autorun.inf of the author's is used as it is, and checked: one that
// opens another program refuses the master.
TEST(Master, TheAuthorsAutorunIsUsedAndChecked)
{
    ScratchDir dir;
    MakeCd(dir);
    // Differs from what master would generate in its argument, icon index and label, so a replaced
    // or rewritten file cannot pass for it.
    const std::string strOwn = "[autorun]\r\nopen=SETUP.EXE /fromcd\r\nicon=SETUP.EXE,0\r\nlabel=Mine\r\n";
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/AUTORUN.INF"), strOwn));
    MasterOptions o = Options(dir);
    o.strLabel = "MY_LABEL";
    // Asks for an autorun.inf in the folder although one exists under a name in capitals. On a
    // case-sensitive file system a careless lookup would add autorun.inf beside AUTORUN.INF, and
    // the checks below would find both.
    o.bWriteAutorun = true;
    MasterReport report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << report.strErr;
    EXPECT_FALSE(Contains(Text(report), "autorun.inf for the disc"));
    EXPECT_EQ(strOwn, ReadFileBytes(dir.Path("cd/AUTORUN.INF")));
    EXPECT_EQ(0u, Snapshot(dir.Path("cd")).count("autorun.inf")) << "a second autorun.inf beside the author's";
    std::string strOut;
    ASSERT_EQ(0, RunProgram({ "osirrox", "-indev", o.strIso, "-extract", "/AUTORUN.INF", dir.Path("autorun.back") }, &strOut))
        << strOut;
    EXPECT_EQ(strOwn, ReadFileBytes(dir.Path("autorun.back")));
    EXPECT_EQ(0u, JolietPaths(o.strIso).count("/autorun.inf"));
    EXPECT_EQ("MY_LABEL", VolumeId(o.strIso, false));

    // Names a program that is not on the CD, which turns the author's file into an error of check.
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/AUTORUN.INF"), "[autorun]\r\nopen=OTHER.EXE\r\n"));
    // The image of the successful run has to go first, or its presence would say nothing about
    // whether the refused run wrote one.
    ASSERT_EQ(0, unlink(o.strIso.c_str()));
    report = MasterCd(o);
    EXPECT_EQ(1, report.nStatus);
    EXPECT_TRUE(Contains(Text(report), "OTHER.EXE")) << Text(report);
    EXPECT_FALSE(Exists(o.strIso));
}

TEST(Master, MisuseAndMissingToolsWriteNothing)
{
    ScratchDir dir;
    MakeCd(dir);
    ASSERT_EQ(0, mkdir(dir.Path("nolauncher").c_str(), 0755));
    // START.CD without START.EXE beside it: an information file whose launcher is missing.
    ASSERT_TRUE(WriteFileBytes(dir.Path("nolauncher/START.CD"), kInfo));
    ASSERT_TRUE(WriteFileBytes(dir.Path("old.iso"), "old image"));
    // Two names for one existing file. Their paths differ however they are spelled, so only the
    // identity of the file shows that both images would land in the same place.
    ASSERT_EQ(0, link(dir.Path("old.iso").c_str(), dir.Path("same.iso").c_str()));
    std::map<std::string, std::string> before = Snapshot(dir.Dir());
    // In the cases below status 2 stands for misuse or a missing tool, and status 1 for a disc
    // that cannot be made from a valid command. reason is a part of the error text that tells one
    // refusal from another.
    struct Case { const char* name; std::string strIso, strUsb, strLabel, strFolder, strPath; unsigned nCodePage; int nStatus; const char* reason; bool bForce = false; };
    // A PATH with xorriso alone, for a missing mtools.
    ASSERT_EQ(0, mkdir(dir.Path("bin").c_str(), 0755));
    // The real xorriso is looked up while PATH is still the user's own.
    ASSERT_EQ(0, symlink(FindTool(kXorriso).c_str(), dir.Path("bin/xorriso").c_str()));
    const char* pszPath = getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string strPath = pszPath ? pszPath : "";
    std::string strCd = dir.Path("cd"), strIso = dir.Path("CD.iso");
    // Covers the whole scratch folder, including bin and its link, and so must follow the last
    // piece of set-up. A temporary folder or a half-written image anywhere in it will show as a
    // difference.
    before = Snapshot(dir.Dir());
    // Cases sit just past a limit or behind a disguise. The label has 33 characters where 32 are
    // allowed, and bin/../CD.iso names a file that does not exist yet, so the path has to be
    // resolved. The case without a launcher sets bForce because the bare folder has errors of
    // check's own, which would otherwise refuse it first. A missing mtools matters only with a
    // stick image, hence the strUsb in the last one.
    const Case cases[] = {
        { "image inside the folder", dir.Path("cd/CD.iso"), "", "", strCd, strPath, 1252, 2, "inside the CD folder" },
        { "stick image inside", strIso, dir.Path("cd/DISK1/CD.img"), "", strCd, strPath, 1252, 2, "inside the CD folder" },
        { "one path for both images", strIso, strIso, "", strCd, strPath, 1252, 2, "would be one file" },
        { "one file by another spelling", dir.Path("bin/../CD.iso"), strIso, "", strCd, strPath, 1252, 2, "would be one file" },
        { "one file by a hard link", dir.Path("old.iso"), dir.Path("same.iso"), "", strCd, strPath, 1252, 2, "would be one file" },
        { "no such folder", strIso, "", "", dir.Path("nocd"), strPath, 1252, 2, "no such folder" },
        { "label too long", strIso, "", std::string(33, 'L'), strCd, strPath, 1252, 2, "at most 32" },
        { "label not in the code page", strIso, "", "\xC5\x81\xC3\xB3" "d\xC5\xBA", strCd, strPath, 1252, 2,
          "cannot be written in code page 1252" },
        { "unknown code page", strIso, "", "", strCd, strPath, 1, 2, "code page 1 is not" },
        { "no output folder", dir.Path("none/CD.iso"), "", "", strCd, strPath, 1252, 1, "does not exist" },
        { "no launcher for autorun.inf", strIso, "", "", dir.Path("nolauncher"), strPath, 1252, 1,
          "autorun.inf would open START.EXE, which is not on the CD", true },
        { "no xorriso", strIso, "", "", strCd, dir.Path("empty"), 1252, 2, "Debian's xorriso package" },
        { "no mtools", strIso, dir.Path("CD.img"), "", strCd, dir.Path("bin"), 1252, 2, "Debian's mtools package" },
    };
    for (const Case& c : cases) {
        MasterOptions o;
        o.strFolder = c.strFolder;
        o.strIso = c.strIso;
        o.strUsb = c.strUsb;
        o.strLabel = c.strLabel;
        o.nCodePage = c.nCodePage;
        o.bForce = c.bForce;
        // PATH is changed for the one call and put back before the checks, so that a failing case
        // cannot affect the next.
        setenv("PATH", c.strPath.c_str(), 1);
        MasterReport report = MasterCd(o);
        setenv("PATH", strPath.c_str(), 1);
        // EXPECT rather than ASSERT, so that the remaining cases still run after a failure.
        EXPECT_EQ(c.nStatus, report.nStatus) << c.name;
        EXPECT_TRUE(Contains(report.strErr, c.reason)) << c.name << ": " << report.strErr;
        EXPECT_TRUE(report.images.empty()) << c.name;
        EXPECT_EQ(before, Snapshot(dir.Dir())) << c.name;
    }
}

// Links inside the folder go on both images as the files they point to;
// links out of it, loops and dangling links are check's errors naming the
// link and its target, and with --force are left off: nothing from outside
// the folder reaches either image.
TEST(Master, LinksInsideAreFilesAndNothingOutsideIsRead)
{
    ScratchDir dir;
    MakeCd(dir);
    // Long and distinctive enough that finding it in the raw bytes of an image can only mean the
    // file was copied.
    const std::string strSecret = "secret from outside the CD folder";
    ASSERT_TRUE(WriteFileBytes(dir.Path("outside.txt"), strSecret));
    // error is null for a link that must go on the images; otherwise it is the start of the
    // finding, counted from the scratch folder.
    struct Case { const char* link; std::string target; const char* error; };
    // A relative target counts from the folder of its link: "../../outside.txt" in cd/DISK1 leads
    // to the scratch folder, while ".." leads to cd, which holds DISK1. The text for passwd.txt
    // stops at the quote because its absolute target differs from run to run.
    const Case cases[] = {
        { "in.txt", "Read Me First.txt", nullptr },
        { "DOCS", "DISK1", nullptr },
        { "DISK1/SAME.EXE", "INSTALL.EXE", nullptr },
        { "passwd.txt", dir.Path("outside.txt"), "cd/passwd.txt: error: this link points to \"" },
        { "DISK1/NOTES.TXT", "../../outside.txt", "cd/DISK1/NOTES.TXT: error: this link points to \"../../outside.txt\", outside" },
        { "root", "/", "cd/root: error: this link points to \"/\", outside" },
        { "DISK1/up", "..", "cd/DISK1/up: error: this link to \"..\" leads back to a folder that holds it" },
        { "loop1", "loop2", "cd/loop1: error: this link to \"loop2\" goes round in a loop" },
        { "loop2", "loop1", "cd/loop2: error: this link to \"loop1\" goes round in a loop" },
        { "gone.txt", "nothing", "cd/gone.txt: error: this link to \"nothing\" points to nothing" },
    };
    // symlink does not ask whether the target exists, so the dangling link and the two halves of
    // the loop can be made in table order.
    for (const Case& c : cases)
        ASSERT_EQ(0, symlink(c.target.c_str(), dir.Path(std::string("cd/") + c.link).c_str())) << c.link;
    std::map<std::string, std::string> before = Snapshot(dir.Path("cd"));
    MasterOptions o = Options(dir);
    o.strUsb = dir.Path("CD.img");
    MasterReport report = MasterCd(o);
    EXPECT_EQ(1, report.nStatus);
    for (const Case& c : cases) {
        if (c.error) {
            EXPECT_TRUE(Contains(Text(report), dir.Dir() + "/" + c.error)) << c.link << "\n" << Text(report);
        }
    }
    EXPECT_FALSE(Exists(o.strIso));

    o.bForce = true;
    report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << report.strErr;
    // Seven links of the table have errors. DISK1 is also reached through DOCS, where its
    // NOTES.TXT and up are met a second time, which makes nine.
    EXPECT_TRUE(Contains(Text(report), "9 link(s) and special file(s) named above are left off both images")) << Text(report);
    EXPECT_EQ(before, Snapshot(dir.Path("cd")));
    std::string strOut;
    ASSERT_EQ(0, RunProgram({ "osirrox", "-indev", o.strIso, "-extract", "/", dir.Path("fromiso") }, &strOut)) << strOut;
    ASSERT_EQ(0, mkdir(dir.Path("fromimg").c_str(), 0755));
    ASSERT_EQ(0, RunProgram({ "mcopy", "-i", o.strUsb, "-s", "-n", "::/", dir.Path("fromimg") }, &strOut)) << strOut;
    for (const char* pszImage : { "fromiso", "fromimg" }) {
        std::map<std::string, std::string> got = Snapshot(dir.Path(pszImage));
        // operator[] gives an empty string for a missing file, so its absence fails the comparison
        // instead of throwing.
        EXPECT_EQ("Read me.\r\n", got["in.txt"]) << pszImage;
        EXPECT_EQ("MZ setup program", got["DOCS/INSTALL.EXE"]) << pszImage;
        EXPECT_EQ("MZ setup program", got["DISK1/SAME.EXE"]) << pszImage;
        for (const Case& c : cases) {
            if (c.error) {
                EXPECT_EQ(0u, got.count(c.link)) << pszImage << ": " << c.link;
            }
        }
    }
    // Searches the raw image, since the file could be there under another name or outside the tree
    // that was extracted. Neither image compresses its files, so the text would be found as it is.
    EXPECT_FALSE(Contains(ReadFileBytes(o.strIso), strSecret));
    EXPECT_FALSE(Contains(ReadFileBytes(o.strUsb), strSecret));
}

// A fifo anywhere is a finding and is never opened: check and master end,
// and it goes on neither image.
TEST(Master, SpecialFilesAreFindingsAndNeverOpened)
{
    struct Case { const char* name; const char* finding; };
    const Case cases[] = {
        { "SETUP.CD", "cd/SETUP.CD: error: cannot read the information file: is a fifo, not a file" },
        { "autorun.inf", "cd/autorun.inf: error: cannot read autorun.inf: is a fifo, not a file" },
        { "IMAGE.BMP", "cannot be read: is a fifo, not a file" },
        { "DISK1/pipe", "cd/DISK1/pipe: error: this is a fifo, not a file: a disc holds only files and folders" },
    };
    for (const Case& c : cases) {
        // A new folder per case, so that there is one fifo at a time and a finding can come from
        // no other.
        ScratchDir dir;
        MakeCd(dir);
        std::string strPath = dir.Path(std::string("cd/") + c.name);
        // The result is ignored on purpose: autorun.inf and DISK1/pipe do not exist yet, the other
        // two do and must make room for the fifo.
        unlink(strPath.c_str());
        ASSERT_EQ(0, mkfifo(strPath.c_str(), 0644)) << c.name;
        MasterOptions o = Options(dir);
        o.strUsb = dir.Path("CD.img");
        // The fifo is an error that would refuse the master. Forcing it takes the run on to the
        // writing of both images, where the fifo could be opened again.
        o.bForce = true;
        MasterReport report = MasterCd(o);
        EXPECT_TRUE(Contains(Text(report), c.finding)) << c.name << "\n" << Text(report);
        // The fifo is reported as an entry of the disc as well, apart from the finding of whoever
        // wanted to read it as a picture or a text. For DISK1/pipe both checks match the same
        // finding.
        EXPECT_TRUE(Contains(Text(report), dir.Path("cd/") + c.name + ": error: this is a fifo")) << c.name;
        ASSERT_EQ(0, report.nStatus) << c.name << ": " << report.strErr;
        // In the autorun.inf case this also shows that no generated file takes the place of the
        // fifo.
        EXPECT_EQ(0u, JolietPaths(o.strIso).count(std::string("/") + c.name)) << c.name;
        std::string strOut;
        // mtype prints a file from the image, so a non-zero exit code means that it has no such
        // file.
        EXPECT_NE(0, RunProgram({ "mtype", "-i", o.strUsb, std::string("::/") + c.name }, &strOut)) << c.name;
    }
}

// A 2 GB sparse file where a small one belongs is refused by its size, or
// for the information file read to a bounded prefix, within a 1 GB address
// space: nothing in proportion to its size is read or allocated.
TEST(Master, BigFilesAreRefusedWithinBoundedMemory)
{
    struct Case { const char* name; const char* finding; };
    const Case cases[] = {
        { "SETUP.CD", "cd/SETUP.CD: warning: the information file is far too large: it is 2048.0 MB, more than the 4.0 MB "
                      "that a file of its kind can sensibly be; only its first 4.0 MB were read and checked" },
        { "autorun.inf", "cd/autorun.inf: error: cannot read autorun.inf: it is 2048.0 MB, more than the 4.0 MB" },
        { "IMAGE.BMP", "cannot be read: it is 2048.0 MB, more than the 64.0 MB" },
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        MakeCd(dir);
        std::string strPath = dir.Path(std::string("cd/") + c.name);
        // O_CREAT serves the autorun.inf case, where there is no file yet; O_TRUNC drops the small
        // content of the other two.
        int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // 2048 << 20 is 2^31 bytes, one more than a 32-bit int can hold, so the cast has to come
        // before the shift. Extending an empty file this way writes no data and takes hardly any
        // disk space.
        ASSERT_EQ(0, ftruncate(fd, off_t(2048) << 20));
        close(fd);
        std::string strOut;
        // ulimit -v counts in KiB, so 1048576 is 1 GiB, half the size of the file. It is set in a
        // child shell to leave the test process unlimited. The two arguments after the script
        // become $0 and $1, which avoids quoting paths, and exec makes the exit code that of
        // portico-cd.
        int nExit = RunProgram({ "/bin/sh", "-c", "ulimit -v 1048576 && exec \"$0\" check \"$1\"", PORTICO_CD, dir.Path("cd") },
                               &strOut);
        EXPECT_EQ(1, nExit) << c.name << "\n" << strOut;
        EXPECT_TRUE(Contains(strOut, c.finding)) << c.name << "\n" << strOut;
    }
}

// kill -9 leaves the temporary folder for the next run to remove, and the
// tool dies with master; SIGTERM, SIGINT and SIGHUP clean up at once.
TEST(Master, AKilledMasterTakesItsToolAlongAndLeavesNothingForLong)
{
    for (int nSignal : { SIGKILL, SIGTERM, SIGINT, SIGHUP }) {
        ScratchDir dir;
        MakeCd(dir);
        ASSERT_EQ(0, mkdir(dir.Path("bin").c_str(), 0755));
        ASSERT_EQ(0, mkdir(dir.Path("out").c_str(), 0755));
        ASSERT_TRUE(standin::WriteWaitingTool(dir.Path("bin/xorriso"), dir.Path("pid")));
        const char* pszPath = getenv("PATH");
        std::string strPath = pszPath ? pszPath : "";
        setenv("PATH", (dir.Path("bin") + ":" + strPath).c_str(), 1);
        ToolProcess master = StartTool(PORTICO_CD, { "master", dir.Path("cd"), dir.Path("out/CD.iso") }, dir.Path("master.log"));
        setenv("PATH", strPath.c_str(), 1);
        ASSERT_GT(master.nPid, 0);
        pid_t tool = standin::AwaitTool(dir.Path("pid"));
        ASSERT_GT(tool, 0) << ReadFileBytes(dir.Path("master.log"));
        ASSERT_EQ(1u, NamesIn(dir.Path("out")).size()) << "the run's temporary folder";
        ASSERT_EQ(0, kill(master.nPid, nSignal));
        EXPECT_EQ(-1, WaitTool(master)) << nSignal << ": " << ReadFileBytes(dir.Path("master.log"));
        EXPECT_FALSE(standin::Outlives(tool)) << nSignal << ": the tool outlived master";
        if (nSignal == SIGKILL) {
            EXPECT_EQ(1u, NamesIn(dir.Path("out")).size());
            // The next run clears what the killed one left.
            MasterOptions o = Options(dir);
            o.strIso = dir.Path("out/CD.iso");
            MasterReport report = MasterCd(o);
            ASSERT_EQ(0, report.nStatus) << report.strErr;
            EXPECT_EQ(std::vector<std::string>{ "CD.iso" }, NamesIn(dir.Path("out")));
        } else {
            EXPECT_EQ(std::vector<std::string>{}, NamesIn(dir.Path("out"))) << nSignal;
            EXPECT_TRUE(Contains(ReadFileBytes(dir.Path("master.log")), "portico-cd master: error: interrupted; no image was written"))
                << ReadFileBytes(dir.Path("master.log"));
        }
    }
}

// Each name that Joliet changes is found, and the name check predicts is the
// one xorriso writes: an error for the manual the .CD opens, a warning for
// the rest.
TEST(Master, NamesWindowsCannotReadAreFound)
{
    ScratchDir dir;
    const std::string strManual = "Installation Guide for the Portico Example Product Version 2 - Print.pdf";
    ASSERT_EQ(72u, strManual.size());
    std::string strInfo = kInfo;
    strInfo.replace(strInfo.find("Open=Read Me First.txt"), 22, "Open=DOCS\\" + strManual);
    MakeCd(dir, strInfo);
    const std::string strLong(70, 'F'), strDeep = "DEEP/" + std::string(60, 'D') + "/" + std::string(60, 'D');
    for (const std::string& strFolder : { std::string("DOCS"), strLong, strDeep })
        ASSERT_TRUE(fs::create_directories(dir.Path("cd/" + strFolder))) << strFolder;
    const std::vector<std::string> odd = {
        "DOCS/" + strManual, "back\\slash.txt", "new\nline.txt", "bad\xFF" "byte.txt", "q?*:;.txt", strLong + "/x.txt",
        "x." + std::string(70, 'e'), "Caf\xC3\xA9 " + std::string(66, 'n') + ".txt", std::string(80, 'n') + ".toolongextension",
        "a<b>|\"c\".txt",
    };
    for (const std::string& strName : odd)
        ASSERT_TRUE(WriteFileBytes(dir.Path("cd/" + strName), "x")) << strName;
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/" + strDeep + "/lost.txt"), "x"));
    MasterOptions o = Options(dir);
    MasterReport report = MasterCd(o);
    EXPECT_EQ(1, report.nStatus);
    std::string strText = Text(report);
    std::string strJolietManual = JolietName(strManual, false);
    EXPECT_EQ(65u, strJolietManual.size()) << strJolietManual;
    EXPECT_TRUE(Contains(strText, dir.Path("cd/DOCS/") + strManual + ": error: the launcher names this file, but its name has 72 "
                         "characters, and Windows reads at most 64 of a name on a disc: on Windows it is \"" + strJolietManual))
        << strText;
    EXPECT_TRUE(Contains(strText, dir.Path("cd/" + strDeep) + ": warning: its path on the disc is 127 characters, and a disc's "
                         "Joliet names hold 120: Windows does not see it or anything in it")) << strText;
    EXPECT_FALSE(Contains(strText, "lost.txt")) << "one finding for the folder left out";
    EXPECT_TRUE(Contains(strText, dir.Path("cd/back\\slash.txt") + ": warning: its name has characters that a disc's Joliet names "
                         "cannot hold: on Windows it is \"back_slash.txt\"")) << strText;

    o.bForce = true;
    o.strUsb = dir.Path("CD.img");
    report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << report.strErr;
    EXPECT_TRUE(Contains(Text(report), dir.Path("cd/a<b>|\"c\".txt") + ": warning: on the stick its name is \"a_b___c_.txt\""))
        << Text(report);
    // The stick holds every file, under names FAT can hold.
    std::string strOut;
    ASSERT_EQ(0, mkdir(dir.Path("fromimg").c_str(), 0755));
    ASSERT_EQ(0, RunProgram({ "mcopy", "-i", o.strUsb, "-s", "-n", "::/", dir.Path("fromimg") }, &strOut)) << strOut;
    std::map<std::string, std::string> stick = Snapshot(dir.Path("fromimg"));
    for (const char* pszName : { "a_b___c_.txt", "back_slash.txt", "new_line.txt", "bad_byte.txt", "q___;.txt" })
        EXPECT_EQ("x", stick[pszName]) << pszName;
    std::set<std::string> joliet = JolietPaths(o.strIso);
    EXPECT_EQ(1u, joliet.count("/DEEP/" + std::string(60, 'D')));
    EXPECT_EQ(0u, joliet.count("/" + strDeep));
    for (const std::string& strName : odd) {
        std::string strPredicted;
        for (size_t nFrom = 0; nFrom <= strName.size();) {
            size_t nEnd = std::min(strName.find('/', nFrom), strName.size());
            strPredicted += "/" + JolietName(strName.substr(nFrom, nEnd - nFrom), nEnd < strName.size());
            nFrom = nEnd + 1;
        }
        EXPECT_EQ(1u, joliet.count(strPredicted)) << strName << " predicted as " << strPredicted;
        if (strName.find('/') == std::string::npos) {
            EXPECT_TRUE(Contains(Text(report), EscapeControls(dir.Path("cd/") + strName) + ": warning:")) << Quote(strName);
        }
    }
}

TEST(Master, Labels)
{
    EXPECT_EQ("PORTICO_EXAMPLE", IsoLabelFromCaption("Portico Example CD"));
    EXPECT_EQ("TEST_DISC_ONE", IsoLabelFromCaption("Test Disc: One"));
    EXPECT_EQ("CAF\xC3\x89_2", IsoLabelFromCaption("Caf\xC3\xA9 2"));
    EXPECT_EQ("CAFE_2", IsoLabelFromCaption("Caf\xC3\xA9 2", true));
    EXPECT_EQ("\xE6\x97\xA5\xE6\x9C\xAC", IsoLabelFromCaption("\xE6\x97\xA5\xE6\x9C\xAC"));
    EXPECT_EQ("CD", IsoLabelFromCaption("\xE6\x97\xA5\xE6\x9C\xAC", true));
    EXPECT_EQ("CD", IsoLabelFromCaption("***"));
    EXPECT_EQ("TEST_DISC_O", FatLabel("Test Disc One"));
    EXPECT_EQ("MY_LABEL", FatLabel("my -  label"));
    struct Case { const char* label; const char* volumeId; unsigned nCodePage; const char* autorun; };
    const Case cases[] = {
        { "Caf\xC3\xA9 Cr\xC3\xA8me", "CAFE_CREME", 1252, "Caf\xE9 Cr\xE8me" },
        { "Stra\xC3\x9F" "e", "STRASSE", 1252, "Stra\xDF" "e" },
        { "\xC5\x81\xC3\xB3" "d\xC5\xBA", "LODZ", 1250, "\xA3\xF3" "d\x9F" },
        { "\xC5\x81\xC3\xB3" "d\xC5\xBA", "LODZ", 1252, nullptr },
        { "\xE6\x97\xA5\xE6\x9C\xAC", "__", 932, "\x93\xFA\x96\x7B" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.volumeId, IsoVolumeId(c.label)) << c.label;
        std::string strOut;
        EXPECT_EQ(c.autorun != nullptr, TextInCodePage(c.label, c.nCodePage, &strOut)) << c.label;
        if (c.autorun) {
            EXPECT_EQ(c.autorun, strOut) << c.label;
        }
    }
    EXPECT_EQ(std::string(32, 'A'), IsoVolumeId(std::string(40, 'a')));
}

// A label beyond ASCII: Windows shows it whole from the Joliet descriptor,
// the primary one holds its ISO 9660 letters, and autorun.inf's label= is
// in the users' code page.
TEST(Master, ANonAsciiLabelIsWrittenForEachReader)
{
    ScratchDir dir;
    MakeCd(dir);
    MasterOptions o = Options(dir);
    o.strLabel = "Caf\xC3\xA9 Cr\xC3\xA8me";
    // Puts the generated autorun.inf in the folder too, where its bytes can be read without
    // unpacking the image.
    o.bWriteAutorun = true;
    MasterReport report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << report.strErr;
    EXPECT_EQ("CAFE_CREME", VolumeId(o.strIso, false));
    EXPECT_EQ(o.strLabel, VolumeId(o.strIso, true));
    EXPECT_EQ("[autorun]\r\nopen=SETUP.EXE\r\nicon=SETUP.EXE\r\nlabel=Caf\xE9 Cr\xE8me\r\n", ReadFileBytes(dir.Path("cd/autorun.inf")));
}

// Each label the disc and the stick carry is the one master says: from an
// accented caption, Joliet keeps the accents; an author's label longer than
// Joliet holds is said as Windows shows it, with a warning, and counts by
// characters, not bytes.
TEST(Master, EachLabelIsTheOneSaid)
{
    struct Case { const char* caption; std::string strLabel, strJoliet, strPrimary, strFat; bool bCut; };
    const Case cases[] = {
        { "Caf\xE9 \xC9" "ditions Internationales", "", "CAF\xC3\x89_\xC3\x89" "DITIONS_IN", "CAFE_EDITIONS_IN", "CAFE_EDITIO", false },
        { "Test", "Caf\xC3\xA9 \xC3\x89" "ditions Internationales", "Caf\xC3\xA9 \xC3\x89" "ditions In",
          "CAFE_EDITIONS_INTERNATIONALES", "CAFE_EDITIO", true },
        // 20 characters of 40 bytes: within the 32 that ISO 9660 holds.
        { "Test", Repeat("\xC3\xA9", 20), Repeat("\xC3\xA9", 16), "EEEEEEEEEEEEEEEEEEEE", "EEEEEEEEEEE", true },
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string strInfo = kInfo;
        strInfo.replace(strInfo.find("Test Disc: One"), 14, c.caption);
        MakeCd(dir, strInfo);
        MasterOptions o = Options(dir);
        o.strLabel = c.strLabel;
        o.strUsb = dir.Path("CD.img");
        MasterReport report = MasterCd(o);
        ASSERT_EQ(0, report.nStatus) << c.strJoliet << ": " << report.strErr;
        EXPECT_EQ(c.strJoliet, VolumeId(o.strIso, true));
        EXPECT_EQ(c.strPrimary, VolumeId(o.strIso, false));
        std::string strOut;
        ASSERT_EQ(0, RunProgram({ "mlabel", "-i", o.strUsb, "-s", "::" }, &strOut)) << strOut;
        EXPECT_TRUE(Contains(strOut, "is " + c.strFat + "\n")) << strOut;
        std::string strText = Text(report);
        EXPECT_TRUE(Contains(strText, "volume " + c.strJoliet + " (" + c.strPrimary + " for systems that read only ISO 9660)"))
            << strText;
        EXPECT_TRUE(Contains(strText, "labelled " + c.strFat + ";")) << strText;
        EXPECT_EQ(c.bCut, Contains(strText, std::string("warning: Windows shows the label as \"") + c.strJoliet + "\": a disc's "
                                   "Joliet label holds 16 characters of \"" + c.strLabel + "\"")) << strText;
        EXPECT_EQ(c.strJoliet, MasterJson(report)["images"][0]["label"]);
    }
}

// The variables master sets for a tool win over the user's own.
TEST(Master, ToolEnvironmentReplacesTheUsers)
{
    // The opposite of the value passed to RunTool, so the output tells which of the two reached
    // the tool.
    setenv("MTOOLS_SKIP_CHECK", "0", 1);
    ToolRun run = RunTool("/bin/sh", { "-c", "env | grep ^MTOOLS_SKIP_CHECK=" }, { "MTOOLS_SKIP_CHECK=1" });
    // Comes before the checks, so that the variable does not leak into later tests.
    unsetenv("MTOOLS_SKIP_CHECK");
    EXPECT_EQ(0, run.nExit);
    // The exact match also rules out a doubled variable: if the user's entry were kept beside the
    // new one, grep would print two lines.
    EXPECT_EQ("MTOOLS_SKIP_CHECK=1\n", run.strOutput);
}

// Only absolute PATH entries are searched: ".", an empty entry and a
// relative folder would find the current folder's programs.
TEST(Master, ToolsAreFoundOnlyInAbsoluteFolders)
{
    ScratchDir dir;
    ASSERT_EQ(0, mkdir(dir.Path("bin").c_str(), 0755));
    for (const char* pszPath : { "portico-probe-tool", "bin/portico-probe-tool" }) {
        ASSERT_TRUE(WriteFileBytes(dir.Path(pszPath), "#!/bin/sh\n"));
        ASSERT_EQ(0, chmod(dir.Path(pszPath).c_str(), 0755));
    }
    char szOld[4096];
    ASSERT_TRUE(getcwd(szOld, sizeof szOld));
    ASSERT_EQ(0, chdir(dir.Dir().c_str()));
    const char* pszPath = getenv("PATH");
    std::string strOld = pszPath ? pszPath : "";
    struct Case { std::string strPath; std::string strFound; };
    const Case cases[] = {
        { ".", "" }, { ":", "" }, { "bin", "" }, { "./bin::.", "" },
        { dir.Path("bin"), dir.Path("bin/portico-probe-tool") }, { ".:" + dir.Path("bin"), dir.Path("bin/portico-probe-tool") },
    };
    for (const Case& c : cases) {
        setenv("PATH", c.strPath.c_str(), 1);
        EXPECT_EQ(c.strFound, FindTool(ExternalTool{ "portico-probe-tool", "" })) << c.strPath;
    }
    setenv("PATH", strOld.c_str(), 1);
    ASSERT_EQ(0, chdir(szOld));
}

// A file swapped for a link to a file outside the folder between the scan
// and the staging, or for another file, is refused by name; the secret is
// never staged. A file that stays is staged with its bytes.
TEST(Master, AFileSwappedAfterTheScanIsNotStaged)
{
    struct Case { const char* name; void (*swap)(const ScratchDir&); };
    const Case cases[] = {
        { "a link out", [](const ScratchDir& d) { ASSERT_EQ(0, symlink(d.Path("secret").c_str(), d.Path("swap").c_str())); } },
        { "another file", [](const ScratchDir& d) { ASSERT_TRUE(WriteFileBytes(d.Path("swap"), "other")); } },
        { "a folder link", [](const ScratchDir& d) { ASSERT_EQ(0, symlink(d.Dir().c_str(), d.Path("swap").c_str())); } },
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        MakeCd(dir);
        ASSERT_TRUE(WriteFileBytes(dir.Path("secret"), "the secret"));
        ASSERT_TRUE(WriteFileBytes(dir.Path("cd/README.TXT"), "read me"));
        DiscTree tree;
        std::string strError;
        ASSERT_TRUE(ScanDiscTree(dir.Path("cd"), &tree, &strError)) << strError;
        ASSERT_TRUE(StageDisc(tree, dir.Path("still"), "", &strError)) << strError;
        EXPECT_EQ("read me", ReadFileBytes(dir.Path("still/README.TXT")));
        c.swap(dir);
        ASSERT_EQ(0, rename(dir.Path("swap").c_str(), dir.Path("cd/README.TXT").c_str())) << c.name;
        EXPECT_FALSE(StageDisc(tree, dir.Path("stage"), "", &strError)) << c.name;
        EXPECT_TRUE(Contains(strError, "/README.TXT changed while master read the folder")) << c.name << ": " << strError;
        for (const auto& entry : Snapshot(dir.Path("stage")))
            EXPECT_FALSE(Contains(entry.second, "the secret")) << c.name << ": " << entry.first;
    }
}

// The same swap, back and forth, while whole masters run: the secret is on
// no image, which either holds the file or was refused.
TEST(Master, AFileFlippingWithALinkNeverPutsTheSecretOnTheDisc)
{
    ScratchDir dir;
    MakeCd(dir);
    ASSERT_TRUE(WriteFileBytes(dir.Path("secret"), "the secret of the author's machine"));
    std::atomic<bool> bStop{ false };
    std::thread flipper([&] {
        for (int i = 0; !bStop; ++i) {
            std::string strNext = dir.Path("cd/next");
            if (i % 2)
                symlink(dir.Path("secret").c_str(), strNext.c_str());
            else
                WriteFileBytes(strNext, "read me");
            rename(strNext.c_str(), dir.Path("cd/README.TXT").c_str());
        }
    });
    MasterOptions o = Options(dir);
    o.bForce = true;                      // a link out is an error of check's, left off the disc
    o.strUsb = dir.Path("CD.img");
    int nMade = 0;
    for (int nRound = 0; nRound < 8; ++nRound) {
        MasterReport report = MasterCd(o);
        if (report.nStatus != 0) {
            EXPECT_TRUE(Contains(report.strErr, "changed while master read the folder")) << report.strErr;
            continue;
        }
        ++nMade;
        EXPECT_FALSE(Contains(ReadFileBytes(o.strIso), "the secret")) << nRound;
        EXPECT_FALSE(Contains(ReadFileBytes(o.strUsb), "the secret")) << nRound;
    }
    bStop = true;
    flipper.join();
    EXPECT_GT(nMade, 0) << "no image was made to look into";
}
