// Product launch: the command that is started, which start a product gets,
// what is reported, when the launcher closes, and the elevation fallback.
#include <gtest/gtest.h>
#include <map>
#include <string.h>
#include <string>
#include <vector>
#include "app/CommandLine.h"
#include "app/LaunchFlow.h"
#include "res/resource.h"
#include "tests/unit/Cp932.h"

namespace {

// What the launch did, recorded by the calls below, and what they answer.
struct Platform
{
    std::map<std::string, std::string> settings;   // "Section/Key" -> value
    std::vector<std::string> reads;
    unsigned nWinExecResult = 33;
    uint32_t nLastError = 0;
    std::map<std::string, std::string> files;      // name -> found path
    std::vector<std::string> finds;
    bool bShellStartResult = true;

    struct Exec { std::string command; int show; };
    struct Start { std::string program, parameters; int show; };
    struct Open { std::string file, folder; };
    std::vector<Exec> execs;
    std::vector<Start> starts;
    std::vector<Open> opens;
    std::vector<unsigned> errors;
    int nCloses = 0;

    static Platform& Of(void* p) { return *static_cast<Platform*>(p); }

    SettingsSource Settings()
    {
        SettingsSource s;
        s.pContext = this;
        s.pfnReadSetting = [](void* p, const char* s, const char* k, char* v) {
            Platform& me = Of(p);
            std::string key = std::string(s) + "/" + k;
            me.reads.push_back(key);
            auto it = me.settings.find(key);
            std::string value = it == me.settings.end() ? "" : it->second.substr(0, 254);
            strcpy(v, value.c_str());
            return !value.empty();
        };
        s.pfnReadInteger = nullptr;       // the launch reads no integers
        s.pfnSameNoCase = [](const char* a, const char* b) { return strcasecmp(a, b) == 0; };
        return s;
    }

    LaunchCalls Calls()
    {
        LaunchCalls c;
        c.pContext = this;
        c.pfnWinExec = [](void* p, const char* cmd, int show) {
            Of(p).execs.push_back({ cmd, show });
            return Of(p).nWinExecResult;
        };
        c.pfnLastError = [](void* p) { return Of(p).nLastError; };
        c.pfnFindProgram = [](void* p, const char* name, char* path, size_t cb) {
            Platform& me = Of(p);
            me.finds.push_back(name);
            auto it = me.files.find(name);
            if (it == me.files.end() || it->second.size() >= cb)
                return false;
            strcpy(path, it->second.c_str());
            return true;
        };
        c.pfnShellStart = [](void* p, const char* program, const char* params, int show) {
            Of(p).starts.push_back({ program, params, show });
            return Of(p).bShellStartResult;
        };
        c.pfnShellOpen = [](void* p, const char* file, const char* folder) {
            Of(p).opens.push_back({ file, folder });
        };
        c.pfnReportError = [](void* p, unsigned id) { Of(p).errors.push_back(id); };
        c.pfnCloseLauncher = [](void* p) { ++Of(p).nCloses; };
        return c;
    }
};

class LaunchFlow : public ::testing::Test
{
protected:
    void Launch(int nProduct, const char* pszCmdLine = "", size_t nMax = kMaxProcessCommand)
    {
        LaunchFacts facts = { "D:\\LAUNCH.CD", pszCmdLine, StepSingleByte, nMax };
        RunProductLaunch(nProduct, facts, m.Settings(), m.Calls());
    }
    bool Read(const std::string& key) const
    {
        for (const std::string& r : m.reads)
            if (r == key)
                return true;
        return false;
    }
    Platform m;
};

}  // namespace

TEST(BuildSetupCommand, JoinsTheValueOneBlankAndTheCommandLineUnchanged)
{
    struct Case { const char* setup; const char* args; const char* command; } cases[] = {
        { "SETUP.EXE", "", "SETUP.EXE " },
        { "SETUP.EXE", "/s /v", "SETUP.EXE /s /v" },
        { "DISK1\\SETUP.EXE -q", "-x ", "DISK1\\SETUP.EXE -q -x " },
        { "", "", " " },
    };
    for (const Case& c : cases) {
        char* psz = BuildSetupCommand(c.setup, c.args);
        ASSERT_NE(nullptr, psz);
        EXPECT_STREQ(c.command, psz) << c.setup << "|" << c.args;
        delete[] psz;
    }
}

TEST(BuildSetupCommand, HasNoLengthLimit)
{
    std::string setup(254, 'S');
    std::string args(40000, 'a');
    args += "z ";
    char* psz = BuildSetupCommand(setup.c_str(), args.c_str());
    ASSERT_NE(nullptr, psz);
    EXPECT_EQ(setup + " " + args, std::string(psz));
    delete[] psz;
}

TEST_F(LaunchFlow, AbsentProductKeyDoesNothingAtAll)
{
    m.settings["Products/Product1"] = "One";
    m.settings["Two/Setup"] = "SETUP.EXE";   // a section no key names
    Launch(2, "/s");
    EXPECT_EQ(std::vector<std::string>{ "Products/Product2" }, m.reads);
    EXPECT_TRUE(m.execs.empty());
    EXPECT_TRUE(m.opens.empty());
    EXPECT_TRUE(m.errors.empty());
    EXPECT_EQ(0, m.nCloses);
}

TEST_F(LaunchFlow, SetupStartsWithTheCommandLineAndClosesTheLauncher)
{
    m.settings["Products/Product3"] = "Tools";
    m.settings["Tools/Setup"] = "SETUP.EXE";
    m.settings["Tools/Minimize"] = "yes";
    m.settings["Tools/Open"] = "README.TXT";
    Launch(3, "/s /v");
    ASSERT_EQ(1u, m.execs.size());
    EXPECT_EQ("SETUP.EXE /s /v", m.execs[0].command);
    EXPECT_EQ(kShowMinimized, m.execs[0].show);
    EXPECT_EQ(1, m.nCloses);
    EXPECT_TRUE(m.errors.empty());
    EXPECT_TRUE(m.opens.empty());
    EXPECT_FALSE(Read("Tools/Open")) << "Open is read only without Setup";
    EXPECT_TRUE(m.starts.empty());
}

TEST_F(LaunchFlow, MinimizeIsYesWithoutRegardToCase)
{
    struct Case { const char* value; int show; } cases[] = {
        { "yes", kShowMinimized }, { "Yes", kShowMinimized }, { "YES", kShowMinimized },
        { "1", kShowNormal }, { "TRUE", kShowNormal }, { "YES!", kShowNormal }, { nullptr, kShowNormal },
    };
    for (const Case& c : cases) {
        m = Platform();
        m.settings["Products/Product1"] = "A";
        m.settings["A/Setup"] = "A.EXE";
        if (c.value)
            m.settings["A/Minimize"] = c.value;
        Launch(1);
        ASSERT_EQ(1u, m.execs.size());
        EXPECT_EQ(c.show, m.execs[0].show) << (c.value ? c.value : "(absent)");
        EXPECT_EQ("A.EXE ", m.execs[0].command);
    }
}

TEST_F(LaunchFlow, OpenUsesTheInformationFilesFolderAndKeepsTheLauncherOpen)
{
    m.settings["Products/Product1"] = "Docs";
    m.settings["Docs/Open"] = "README.TXT";
    m.settings["Docs/Minimize"] = "yes";
    Launch(1, "/s /v");
    ASSERT_EQ(1u, m.opens.size());
    EXPECT_EQ("README.TXT", m.opens[0].file);
    EXPECT_EQ("D:\\", m.opens[0].folder);
    EXPECT_TRUE(m.execs.empty());
    EXPECT_TRUE(m.errors.empty());
    EXPECT_EQ(0, m.nCloses);
    EXPECT_FALSE(Read("Docs/Minimize"));
}

TEST_F(LaunchFlow, NeitherSetupNorOpenReports1002)
{
    m.settings["Products/Product1"] = "Empty";
    m.settings["Empty/Button"] = "Nothing";
    Launch(1);
    EXPECT_EQ(std::vector<unsigned>{ IDS_NO_START }, m.errors);
    EXPECT_TRUE(m.execs.empty());
    EXPECT_TRUE(m.opens.empty());
    EXPECT_EQ(0, m.nCloses);
}

TEST_F(LaunchFlow, FailedStartReports1003AndASecondClickTriesAgain)
{
    m.settings["Products/Product1"] = "A";
    m.settings["A/Setup"] = "MISSING.EXE";
    m.nWinExecResult = 2;
    m.nLastError = 2;
    Launch(1);
    Launch(1);
    EXPECT_EQ(2u, m.execs.size());
    EXPECT_EQ((std::vector<unsigned>{ IDS_START_FAILED, IDS_START_FAILED }), m.errors);
    EXPECT_EQ(0, m.nCloses);
    EXPECT_TRUE(m.starts.empty()) << "only elevation falls back to the shell";

    m.nWinExecResult = 33;               // the program has appeared meanwhile
    Launch(1);
    EXPECT_EQ(3u, m.execs.size());
    EXPECT_EQ(1, m.nCloses);
}

TEST_F(LaunchFlow, CommandTooLongToStartReports1003InsteadOfBeingCut)
{
    m.settings["Products/Product1"] = "A";
    m.settings["A/Setup"] = "A.EXE";     // "A.EXE " is 6 characters
    std::string fits(kMaxProcessCommand - 6, 'x');
    Launch(1, fits.c_str());
    ASSERT_EQ(1u, m.execs.size());
    EXPECT_EQ(kMaxProcessCommand, m.execs[0].command.size());
    EXPECT_EQ(1, m.nCloses);

    m = Platform();
    m.settings["Products/Product1"] = "A";
    m.settings["A/Setup"] = "A.EXE";
    std::string tooLong(kMaxProcessCommand - 5, 'x');
    Launch(1, tooLong.c_str());
    EXPECT_TRUE(m.execs.empty());
    EXPECT_EQ(std::vector<unsigned>{ IDS_START_FAILED }, m.errors);
    EXPECT_EQ(0, m.nCloses);
}

TEST_F(LaunchFlow, ElevationRequiredStartsTheSameCommandThroughTheShell)
{
    m.settings["Products/Product2"] = "B";
    m.settings["B/Setup"] = "\"Disk 1\\setup.exe\" -q";
    m.settings["B/Minimize"] = "YES";
    m.files["Disk 1\\setup.exe"] = "D:\\Disk 1\\setup.exe";
    m.nWinExecResult = 11;               // what WinExec answers for error 740
    m.nLastError = kErrorElevationRequired;
    Launch(2, "/s /v ");
    ASSERT_EQ(1u, m.starts.size());
    EXPECT_EQ("D:\\Disk 1\\setup.exe", m.starts[0].program);
    EXPECT_EQ("-q /s /v ", m.starts[0].parameters);
    EXPECT_EQ(kShowMinimized, m.starts[0].show);
    EXPECT_TRUE(m.errors.empty());
    EXPECT_EQ(1, m.nCloses);
}

TEST_F(LaunchFlow, DeclinedPromptAndOtherFailuresReport1003)
{
    struct Case { uint32_t nError; bool bShellStarts; size_t nStarts; } cases[] = {
        { kErrorElevationRequired, false, 1 },   // the user said no, or the shell failed
        { 5, true, 0 },                          // access denied: no fallback
        { 2, true, 0 },
        { 0, true, 0 },
    };
    for (const Case& c : cases) {
        m = Platform();
        m.settings["Products/Product1"] = "A";
        m.settings["A/Setup"] = "SETUP.EXE";
        m.files["SETUP.EXE"] = "D:\\SETUP.EXE";
        m.nWinExecResult = 11;
        m.nLastError = c.nError;
        m.bShellStartResult = c.bShellStarts;
        Launch(1);
        EXPECT_EQ(c.nStarts, m.starts.size()) << c.nError;
        EXPECT_EQ(std::vector<unsigned>{ IDS_START_FAILED }, m.errors) << c.nError;
        EXPECT_EQ(0, m.nCloses) << c.nError;
    }
}

TEST(CopyFolderOf, KeepsTheTrailingBackslash)
{
    struct Case { const char* path; const char* folder; } cases[] = {
        { "D:\\LAUNCH.CD", "D:\\" },
        { "Z:\\cds\\one\\SETUP.CD", "Z:\\cds\\one\\" },
        { "SETUP.CD", "" },
    };
    for (const Case& c : cases) {
        char sz[64];
        CopyFolderOf(c.path, StepSingleByte, sz);
        EXPECT_STREQ(c.folder, sz) << c.path;
    }
}

TEST(CopyFolderOf, StepsOverDoubleByteCharactersWhole)
{
    // 0x95 0x5C is one code-page-932 character whose trail byte reads as a
    // backslash; cutting there would leave half a character as the folder.
    std::string path = "D:\\CD\\\x95\x5C.CD";
    char sz[64];
    CopyFolderOf(path.c_str(), StepCp932, sz);
    EXPECT_STREQ("D:\\CD\\", sz);
    CopyFolderOf(path.c_str(), StepSingleByte, sz);
    EXPECT_EQ(std::string("D:\\CD\\\x95\x5C"), sz);
}

namespace {

struct Files
{
    std::map<std::string, std::string> found;
    std::vector<std::string> asked;
    static bool Find(void* p, const char* name, char* path, size_t cb)
    {
        Files& me = *static_cast<Files*>(p);
        me.asked.push_back(name);
        auto it = me.found.find(name);
        if (it == me.found.end() || it->second.size() >= cb)
            return false;
        strcpy(path, it->second.c_str());
        return true;
    }
};

}  // namespace

TEST(SplitProgram, FindsTheProgramAsTheProcessStartDoes)
{
    struct Case {
        const char* command;
        std::vector<std::pair<std::string, std::string>> files;
        const char* program;
        const char* parameters;
        bool bFound;
        std::vector<std::string> asked;
    } cases[] = {
        // A quoted name is the program, whatever exists.
        { "\"C:\\Program Files\\A\\setup.exe\" /s ", { { "C:\\Program Files\\A\\setup.exe", "C:\\PROGRA~1\\A\\setup.exe" } },
          "C:\\PROGRA~1\\A\\setup.exe", "/s ", true, { "C:\\Program Files\\A\\setup.exe" } },
        { "\"C:\\x y\\setup.exe\"  -x ", {}, "C:\\x y\\setup.exe", "-x ", false, { "C:\\x y\\setup.exe" } },
        { "\"C:\\x y\\setup.exe -x", {}, "C:\\x y\\setup.exe -x", "", false, { "C:\\x y\\setup.exe -x" } },
        // Unquoted: the blank-separated prefixes, shortest first.
        { "C:\\Program Files\\My App\\setup.exe /s /v", { { "C:\\Program Files\\My App\\setup.exe", "C:\\Program Files\\My App\\setup.exe" } },
          "C:\\Program Files\\My App\\setup.exe", "/s /v", true,
          { "C:\\Program", "C:\\Program Files\\My", "C:\\Program Files\\My App\\setup.exe" } },
        { "C:\\Program Files\\My App\\setup.exe /s", { { "C:\\Program", "C:\\Program.exe" }, { "C:\\Program Files\\My App\\setup.exe", "x" } },
          "C:\\Program.exe", "Files\\My App\\setup.exe /s", true, { "C:\\Program" } },
        // Nothing found: the first token, as the process start then uses.
        { "NOSUCH.EXE a b", {}, "NOSUCH.EXE", "a b", false, { "NOSUCH.EXE", "NOSUCH.EXE a", "NOSUCH.EXE a b" } },
        // The launcher's empty command line leaves one blank; tabs separate too.
        { "SETUP.EXE ", { { "SETUP.EXE", "D:\\SETUP.EXE" } }, "D:\\SETUP.EXE", "", true, { "SETUP.EXE" } },
        { "SETUP.EXE\t -x  y ", { { "SETUP.EXE", "D:\\SETUP.EXE" } }, "D:\\SETUP.EXE", "-x  y ", true, { "SETUP.EXE" } },
        { "a  b c", { { "a  b", "D:\\a  b.exe" } }, "D:\\a  b.exe", "c", true, { "a", "a ", "a  b" } },
    };
    for (const Case& c : cases) {
        Files files;
        for (const auto& f : c.files)
            files.found[f.first] = f.second;
        ProgramSplit split;
        ASSERT_TRUE(SplitProgram(c.command, Files::Find, &files, &split)) << c.command;
        EXPECT_STREQ(c.program, split.szProgram) << c.command;
        EXPECT_STREQ(c.parameters, split.pszParameters) << c.command;
        EXPECT_EQ(c.bFound, split.bFound) << c.command;
        EXPECT_EQ(c.asked, files.asked) << c.command;
    }
}

TEST(SplitProgram, NamesLongerThanAnyPathAreNotLookedUp)
{
    std::string name(300, 'n');
    Files files;
    ProgramSplit split;
    EXPECT_FALSE(SplitProgram(("\"" + name + "\" x").c_str(), Files::Find, &files, &split));
    EXPECT_FALSE(SplitProgram((name + " x").c_str(), Files::Find, &files, &split));
    EXPECT_TRUE(files.asked.empty());

    // A short program followed by long parameters is fine.
    files.found["A.EXE"] = "D:\\A.EXE";
    std::string command = "A.EXE " + name;
    ASSERT_TRUE(SplitProgram(command.c_str(), Files::Find, &files, &split));
    EXPECT_STREQ("D:\\A.EXE", split.szProgram);
    EXPECT_EQ(name, split.pszParameters);
}
