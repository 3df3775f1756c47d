// portico-cd master: check first, autorun.inf written when missing and kept
// when there, the ISO and FAT images read back with xorriso and mtools, the
// CD folder untouched apart from the autorun.inf it says it wrote, and
// misuse and missing tools refused before anything is written.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "cdtool/ExternalTool.h"
#include "cdtool/Master.h"
#include "cdtool/Picture.h"
#include "tests/cdtool/PictureFiles.h"

using namespace testpics;
namespace fs = std::filesystem;

namespace {

const char kInfo[] =
    "[Products]\r\nCount=2\r\nBitmap=IMAGE.BMP\r\nCaption=Test Disc: One\r\nProduct1=Demo\r\nProduct2=Notes\r\n"
    "[Demo]\r\nButton=&Demo\r\nButton2=Install\\nDemo\r\nSetup=DISK1\\INSTALL.EXE\r\n"
    "[Notes]\r\nButton=&Notes\r\nButton2=Read Me\r\nOpen=Read Me First.txt\r\n";

// Every file under a folder, by relative path, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& strDir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(strDir)) {
        std::string strRel = fs::relative(entry.path(), strDir).string();
        files[strRel] = entry.is_directory() ? std::string("<folder>") : ReadFileBytes(entry.path().string());
    }
    return files;
}

// A CD folder as an author has it: the launcher (a stand-in: check knows it
// by the information file beside it), its .CD, a picture made by
// portico-cd picture, a setup program in a sub-folder and a long name.
void MakeCd(const ScratchDir& dir, const std::string& strInfo = kInfo)
{
    ASSERT_EQ(0, mkdir(dir.Path("cd").c_str(), 0755));
    ASSERT_EQ(0, mkdir(dir.Path("cd/DISK1").c_str(), 0755));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/SETUP.EXE"), "MZ stand-in launcher"));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/SETUP.CD"), strInfo));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/DISK1/INSTALL.EXE"), "MZ setup program"));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/Read Me First.txt"), "Read me.\r\n"));
    ASSERT_TRUE(WritePng(dir.Path("photo.png"), PhotoLike(320, 240)));
    PictureOptions o;
    o.strInput = dir.Path("photo.png");
    o.strOutput = dir.Path("cd/IMAGE.BMP");
    PictureFailure failure;
    ASSERT_TRUE(MakePicture(o, &failure)) << failure.strText;
}

int RunProgram(const std::vector<std::string>& args, std::string* pstrOutput = nullptr)
{
    std::string strProgram = args[0][0] == '/' ? args[0] : FindTool(ExternalTool{ args[0].c_str(), "" });
    ToolRun run = RunTool(strProgram, std::vector<std::string>(args.begin() + 1, args.end()),
                          { "MTOOLS_SKIP_CHECK=1" });
    if (pstrOutput)
        *pstrOutput = run.strOutput;
    return run.nExit;
}

MasterOptions Options(const ScratchDir& dir)
{
    MasterOptions o;
    o.strFolder = dir.Path("cd");
    o.strIso = dir.Path("CD.iso");
    return o;
}

bool Exists(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0;
}

}  // namespace

TEST(Master, WritesAutorunAndImagesThatReadBackWhole)
{
    ScratchDir dir;
    MakeCd(dir);
    std::map<std::string, std::string> before = Snapshot(dir.Path("cd"));
    MasterOptions o = Options(dir);
    o.strUsb = dir.Path("CD.img");
    MasterReport report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << report.strOut << report.strErr;
    EXPECT_EQ("", report.strErr);

    // autorun.inf is the one thing added to the folder, and the report says so.
    std::map<std::string, std::string> after = Snapshot(dir.Path("cd"));
    ASSERT_EQ(1u, after.count("autorun.inf"));
    EXPECT_EQ("[autorun]\r\nopen=SETUP.EXE\r\nicon=SETUP.EXE\r\nlabel=Test Disc: One\r\n", after["autorun.inf"]);
    after.erase("autorun.inf");
    EXPECT_EQ(before, after);
    EXPECT_NE(std::string::npos, report.strOut.find(dir.Path("cd") + "/autorun.inf: note: wrote autorun.inf"))
        << report.strOut;
    EXPECT_NE(std::string::npos, report.strOut.find("volume TEST_DISC_ONE, ")) << report.strOut;
    uintmax_t cbIso = fs::file_size(o.strIso);
    EXPECT_NE(std::string::npos, report.strOut.find(std::to_string(cbIso) + " bytes")) << report.strOut;

    // The ISO: every file back, byte for byte, under its own name.
    std::string strOut;
    ASSERT_EQ(0, RunProgram({ "osirrox", "-indev", o.strIso, "-extract", "/", dir.Path("fromiso") }, &strOut)) << strOut;
    std::map<std::string, std::string> want = Snapshot(dir.Path("cd"));
    EXPECT_EQ(want, Snapshot(dir.Path("fromiso")));
    // The Joliet tree that Windows reads has the long names, and the label.
    ASSERT_EQ(0, RunProgram({ "xorriso", "-read_fs", "norock", "-indev", o.strIso, "-find", "/", "-type", "f" }, &strOut));
    EXPECT_NE(std::string::npos, strOut.find("'/Read Me First.txt'")) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("'/DISK1/INSTALL.EXE'")) << strOut;
    ASSERT_EQ(0, RunProgram({ "xorriso", "-indev", o.strIso, "-pvd_info" }, &strOut));
    EXPECT_NE(std::string::npos, strOut.find("Volume Id    : TEST_DISC_ONE")) << strOut;

    // The FAT image: the same files, under their long names too.
    ASSERT_EQ(0, mkdir(dir.Path("fromimg").c_str(), 0755));
    ASSERT_EQ(0, RunProgram({ "mcopy", "-i", o.strUsb, "-s", "-n", "::/", dir.Path("fromimg") }, &strOut)) << strOut;
    EXPECT_EQ(want, Snapshot(dir.Path("fromimg")));
    ASSERT_EQ(0, RunProgram({ "mlabel", "-i", o.strUsb, "-s", "::" }, &strOut)) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("TEST_DISC_O")) << strOut;
    // No temporary folders beside the outputs.
    EXPECT_EQ((std::vector<std::string>{ "CD.img", "CD.iso", "cd", "fromimg", "fromiso", "photo.png" }), dir.Names());
}

TEST(Master, CheckErrorsRefuseUnlessForced)
{
    ScratchDir dir;
    MakeCd(dir);
    ASSERT_EQ(0, unlink(dir.Path("cd/Read Me First.txt").c_str()));     // product 2 opens nothing
    std::map<std::string, std::string> before = Snapshot(dir.Path("cd"));
    MasterOptions o = Options(dir);
    MasterReport report = MasterCd(o);
    EXPECT_EQ(1, report.nStatus);
    EXPECT_NE(std::string::npos, report.strOut.find("SETUP.CD:")) << "check's findings are shown";
    EXPECT_NE(std::string::npos, report.strErr.find("--force")) << report.strErr;
    EXPECT_FALSE(Exists(o.strIso));
    EXPECT_EQ(before, Snapshot(dir.Path("cd"))) << "no autorun.inf when refused";

    o.bForce = true;
    report = MasterCd(o);
    EXPECT_EQ(0, report.nStatus) << report.strErr;
    EXPECT_TRUE(Exists(o.strIso));
}

// An autorun.inf of the author's is used as it is, and checked: one that
// opens another program refuses the master.
TEST(Master, TheAuthorsAutorunIsUsedAndChecked)
{
    ScratchDir dir;
    MakeCd(dir);
    const std::string strOwn = "[autorun]\r\nopen=SETUP.EXE /fromcd\r\nicon=SETUP.EXE,0\r\nlabel=Mine\r\n";
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/AUTORUN.INF"), strOwn));
    MasterOptions o = Options(dir);
    o.strLabel = "MY_LABEL";
    MasterReport report = MasterCd(o);
    ASSERT_EQ(0, report.nStatus) << report.strErr;
    EXPECT_EQ(std::string::npos, report.strOut.find("wrote autorun.inf"));
    EXPECT_EQ(strOwn, ReadFileBytes(dir.Path("cd/AUTORUN.INF")));
    EXPECT_EQ(0u, Snapshot(dir.Path("cd")).count("autorun.inf")) << "a second autorun.inf beside the author's";
    std::string strOut;
    ASSERT_EQ(0, RunProgram({ "osirrox", "-indev", o.strIso, "-extract", "/AUTORUN.INF", dir.Path("autorun.back") }, &strOut))
        << strOut;
    EXPECT_EQ(strOwn, ReadFileBytes(dir.Path("autorun.back")));
    ASSERT_EQ(0, RunProgram({ "xorriso", "-indev", o.strIso, "-pvd_info" }, &strOut));
    EXPECT_NE(std::string::npos, strOut.find("Volume Id    : MY_LABEL")) << strOut;

    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/AUTORUN.INF"), "[autorun]\r\nopen=OTHER.EXE\r\n"));
    ASSERT_EQ(0, unlink(o.strIso.c_str()));
    report = MasterCd(o);
    EXPECT_EQ(1, report.nStatus);
    EXPECT_NE(std::string::npos, report.strOut.find("OTHER.EXE")) << report.strOut;
    EXPECT_FALSE(Exists(o.strIso));
}

TEST(Master, MisuseAndMissingToolsWriteNothing)
{
    ScratchDir dir;
    MakeCd(dir);
    std::map<std::string, std::string> before = Snapshot(dir.Path("cd"));
    struct Case { const char* name; std::string strIso, strUsb, strLabel, strFolder, strPath; const char* reason; };
    // A PATH with xorriso alone, for a missing mtools.
    ASSERT_EQ(0, mkdir(dir.Path("bin").c_str(), 0755));
    ASSERT_EQ(0, symlink(FindTool(kXorriso).c_str(), dir.Path("bin/xorriso").c_str()));
    const char* pszPath = getenv("PATH");
    std::string strPath = pszPath ? pszPath : "";
    const Case cases[] = {
        { "image inside the folder", dir.Path("cd/CD.iso"), "", "", dir.Path("cd"), strPath, "inside the CD folder" },
        { "stick image inside", dir.Path("CD.iso"), dir.Path("cd/DISK1/CD.img"), "", dir.Path("cd"), strPath,
          "inside the CD folder" },
        { "no such folder", dir.Path("CD.iso"), "", "", dir.Path("nocd"), strPath, "no such folder" },
        { "label too long", dir.Path("CD.iso"), "", std::string(33, 'L'), dir.Path("cd"), strPath, "at most 32" },
        { "no xorriso", dir.Path("CD.iso"), "", "", dir.Path("cd"), dir.Path("empty"), "Debian's xorriso package" },
        { "no mtools", dir.Path("CD.iso"), dir.Path("CD.img"), "", dir.Path("cd"), dir.Path("bin"),
          "Debian's mtools package" },
    };
    for (const Case& c : cases) {
        MasterOptions o;
        o.strFolder = c.strFolder;
        o.strIso = c.strIso;
        o.strUsb = c.strUsb;
        o.strLabel = c.strLabel;
        setenv("PATH", c.strPath.c_str(), 1);
        MasterReport report = MasterCd(o);
        setenv("PATH", strPath.c_str(), 1);
        EXPECT_EQ(2, report.nStatus) << c.name;
        EXPECT_NE(std::string::npos, report.strErr.find(c.reason)) << c.name << ": " << report.strErr;
        EXPECT_FALSE(Exists(c.strIso)) << c.name;
        EXPECT_EQ(before, Snapshot(dir.Path("cd"))) << c.name;
    }
}

TEST(Master, Labels)
{
    EXPECT_EQ("PORTICO_EXAMPLE", IsoLabelFromCaption("Portico Example CD"));
    EXPECT_EQ("TEST_DISC_ONE", IsoLabelFromCaption("Test Disc: One"));
    EXPECT_EQ("CAF_2", IsoLabelFromCaption("Caf\xE9 2"));
    EXPECT_EQ("CD", IsoLabelFromCaption("***"));
    EXPECT_EQ("TEST_DISC_O", FatLabel("Test Disc One"));
    EXPECT_EQ("MY_LABEL", FatLabel("my -  label"));
}
