// Product launch: the command that is started, which start a product gets,
// what is reported, when the launcher closes, and the elevation fallback.
#include <gtest/gtest.h>
#include <map>
#include <string.h>
#include <string>
#include <vector>
#include "model/CommandLine.h"
#include "model/LaunchFlow.h"
#include "res/resource.h"
#include "tests/unit/Cp932.h"
#include "tests/unit/ProfileSettings.h"

namespace {

// What carrying a plan out did, recorded by the platform's calls below, and
// what they answer.
struct Platform
{
    // WinExec reports success with a value above 31, so 33 lets a start succeed unless a test sets
    // something else; the failing tests use 2 and 11.
    unsigned nWinExecResult = 33;
    uint32_t nLastError = 0;
    // The key must match the asked name character for character, without quotes or an added
    // extension. A name that is not in the map counts as not found.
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

    // The calls below capture nothing, so each gets its recorder back from the context pointer.
    // That pointer must be the address of a Platform, since the cast cannot check it.
    static Platform& Of(void* p) { return *static_cast<Platform*>(p); }

    // The returned calls hold this object's address, not a copy, so the Platform has to outlive
    // them. Assigning a new Platform to the same variable clears the record but keeps the address
    // valid.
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
            // A path needs room for its terminator too: with cb = 10 the longest that fits has 9
            // characters. Refusing the rest here keeps the strcpy inside the caller's buffer.
            if (it == me.files.end() || it->second.size() >= cb)
                return false;
            strcpy(path, it->second.c_str());
            return true;
        };
        c.pfnShellStart = [](void* p, const char* program, const char* params, int show) {
            // Recorded before the answer is given, so a shell start that fails still counts as an
            // attempt. DeclinedPromptAndOtherFailuresReport1003 relies on this to see one start
            // next to one error.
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

// Googletest builds a new fixture object for each test, so m begins with a working WinExec and an
// empty record. Within one test the record piles up until m is assigned a new Platform.
class LaunchFlow : public ::testing::Test
{
protected:
    // Carries out the start of a setup program.
    void Launch(const char* pszSetup, int nShow = kShowNormal, const char* pszCmdLine = "",
                size_t nMax = kMaxProcessCommand)
    {
        // The value starts out empty and is copied in afterwards, because a char array member
        // cannot be initialised from a pointer. pszSetup has to fit into szValue with its
        // terminator.
        LaunchPlan plan = { LaunchAction::StartSetup, "A", "", nShow, "" };
        strcpy(plan.szValue, pszSetup);
        LaunchFacts facts = { "D:\\LAUNCH.CD", pszCmdLine, StepSingleByte, nMax };
        CarryOutLaunch(plan, facts, m.Calls());
    }
    Platform m;
};

}  // namespace

TEST(BuildSetupCommand, JoinsTheValueOneBlankAndTheCommandLineUnchanged)
{
    // The blank is joined even when there is nothing to follow it: "SETUP.EXE" and "" give ten
    // characters, the last one a blank. Blanks at the end of the arguments stay as well, as in "-x
    // ".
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
        // BuildSetupCommand hands over an array made with new[], so the caller releases it with
        // delete[]. The ASSERT above leaves the test early only when there is no buffer to
        // release.
        delete[] psz;
    }
}

TEST(BuildSetupCommand, HasNoLengthLimit)
{
    // 254 characters, one blank and 40002 more make a command of 40257. Joining never cuts; a
    // command over the limit is turned down later, when the plan is carried out. The blank at the
    // end of args would reveal any trimming.
    std::string setup(254, 'S');
    std::string args(40000, 'a');
    args += "z ";
    char* psz = BuildSetupCommand(setup.c_str(), args.c_str());
    ASSERT_NE(nullptr, psz);
    EXPECT_EQ(setup + " " + args, std::string(psz));
    delete[] psz;
}

// Values in, plan out: what a click on a product does, from the file's text.
TEST(PlanProductLaunch, SetupWinsOverOpenAndMinimizeIsYesWithoutRegardToCase)
{
    // The first and the last row differ in how far the lookup gets. Without a Product2 key there
    // is no section name and the click does nothing; with Product1=One but no [One] section the
    // name is known, so the missing start is reported.
    struct Case {
        const char* pszProduct;               // product 1's section, after [Products]
        int nProduct;
        LaunchAction action;
        const char* pszValue;
        int nShow;
        const char* pszFolder;
        const char* pszSection;
    } cases[] = {
        { "[Two]\nSetup=SETUP.EXE\n", 2, LaunchAction::Nothing, "", kShowNormal, "", "" },   // no Product2
        { "[One]\nSetup=SETUP.EXE\nMinimize=yes\nOpen=README.TXT\n", 1, LaunchAction::StartSetup, "SETUP.EXE",
          kShowMinimized, "", "One" },
        { "[One]\nSetup=A.EXE\nMinimize=Yes\n", 1, LaunchAction::StartSetup, "A.EXE", kShowMinimized, "", "One" },
        { "[One]\nSetup=A.EXE\nMinimize=YES\n", 1, LaunchAction::StartSetup, "A.EXE", kShowMinimized, "", "One" },
        { "[One]\nSetup=A.EXE\nMinimize=1\n", 1, LaunchAction::StartSetup, "A.EXE", kShowNormal, "", "One" },
        { "[One]\nSetup=A.EXE\nMinimize=TRUE\n", 1, LaunchAction::StartSetup, "A.EXE", kShowNormal, "", "One" },
        { "[One]\nSetup=A.EXE\nMinimize=YES!\n", 1, LaunchAction::StartSetup, "A.EXE", kShowNormal, "", "One" },
        { "[One]\nSetup=A.EXE\n", 1, LaunchAction::StartSetup, "A.EXE", kShowNormal, "", "One" },
        // A document opens in the information file's folder; Minimize is not for it.
        { "[One]\nOpen=README.TXT\nMinimize=yes\n", 1, LaunchAction::OpenFile, "README.TXT", kShowNormal, "D:\\CD\\",
          "One" },
        { "[One]\nSetup=\nOpen=README.TXT\n", 1, LaunchAction::OpenFile, "README.TXT", kShowNormal, "D:\\CD\\", "One" },
        { "[One]\nButton=Nothing\n", 1, LaunchAction::ReportNoStart, "", kShowNormal, "", "One" },
        { "[Other]\nSetup=A.EXE\n", 1, LaunchAction::ReportNoStart, "", kShowNormal, "", "One" },   // no [One]
    };
    for (const Case& c : cases) {
        // Each case's text follows a [Products] section that names product 1 only, which is why
        // asking for product 2 finds no key even though the text has a section [Two].
        CProfileSettings settings(std::string("[Products]\nProduct1=One\n") + c.pszProduct);
        LaunchPlan plan;
        PlanProductLaunch(c.nProduct, "D:\\CD\\LAUNCH.CD", StepSingleByte, settings.Source(), &plan);
        // All five fields of the plan are compared in every case, also those expected to be empty,
        // so a value or folder that belongs to another action would show up here.
        EXPECT_EQ(c.action, plan.action) << c.pszProduct;
        EXPECT_STREQ(c.pszValue, plan.szValue) << c.pszProduct;
        EXPECT_EQ(c.nShow, plan.nShow) << c.pszProduct;
        EXPECT_STREQ(c.pszFolder, plan.szFolder) << c.pszProduct;
        EXPECT_STREQ(c.pszSection, plan.szSection) << c.pszProduct;
    }
}

// Carrying a plan out: a setup program starts with the command line and
// closes the launcher; a document opens and the launcher stays; 1002 is
// reported; nothing at all happens without a product key.
TEST_F(LaunchFlow, EachPlanIsCarriedOutByItsCalls)
{
    // The initialisers follow the order action, section, value, show state, folder. The folder
    // stays empty for a setup program; only the OpenFile plan below carries one.
    LaunchPlan setup = { LaunchAction::StartSetup, "Tools", "SETUP.EXE", kShowMinimized, "" };
    LaunchFacts facts = { "D:\\LAUNCH.CD", "/s /v", StepSingleByte, kMaxProcessCommand };
    CarryOutLaunch(setup, facts, m.Calls());
    ASSERT_EQ(1u, m.execs.size());
    EXPECT_EQ("SETUP.EXE /s /v", m.execs[0].command);
    EXPECT_EQ(kShowMinimized, m.execs[0].show);
    EXPECT_EQ(1, m.nCloses);

    // Clears the record between the four plans, so each count below belongs to one plan alone. The
    // facts are reused, and their command line must leave no trace in the document's file name.
    m = Platform();
    LaunchPlan open = { LaunchAction::OpenFile, "Docs", "README.TXT", kShowNormal, "D:\\" };
    CarryOutLaunch(open, facts, m.Calls());
    ASSERT_EQ(1u, m.opens.size());
    EXPECT_EQ("README.TXT", m.opens[0].file);
    EXPECT_EQ("D:\\", m.opens[0].folder);
    EXPECT_EQ(0, m.nCloses);

    m = Platform();
    LaunchPlan report = { LaunchAction::ReportNoStart, "Empty", "", kShowNormal, "" };
    CarryOutLaunch(report, facts, m.Calls());
    EXPECT_EQ(std::vector<unsigned>{ IDS_NO_START }, m.errors);
    EXPECT_EQ(0, m.nCloses);

    m = Platform();
    LaunchPlan nothing = { LaunchAction::Nothing, "", "", kShowNormal, "" };
    CarryOutLaunch(nothing, facts, m.Calls());
    // Nothing differs from ReportNoStart in that even the error list stays empty: a product number
    // without a key is passed over in silence.
    EXPECT_TRUE(m.execs.empty() && m.opens.empty() && m.errors.empty() && m.starts.empty());
    EXPECT_EQ(0, m.nCloses);
}

TEST_F(LaunchFlow, FailedStartReports1003AndASecondClickTriesAgain)
{
    // A WinExec answer below 32 is a failure. The last error is 2 as well, which is not the
    // elevation code, so the shell must not be tried.
    m.nWinExecResult = 2;
    m.nLastError = 2;
    Launch("MISSING.EXE");
    // The second launch must behave exactly like the first: one more WinExec call and one more
    // report. A failure remembered between launches would leave execs at 1.
    Launch("MISSING.EXE");
    EXPECT_EQ(2u, m.execs.size());
    EXPECT_EQ((std::vector<unsigned>{ IDS_START_FAILED, IDS_START_FAILED }), m.errors);
    EXPECT_EQ(0, m.nCloses);
    EXPECT_TRUE(m.starts.empty()) << "only elevation falls back to the shell";

    // nLastError is still 2 here. A start that succeeds must close the launcher whatever error
    // code was left over, so the last error may decide only after WinExec has failed.
    m.nWinExecResult = 33;               // the program has appeared meanwhile
    Launch("MISSING.EXE");
    EXPECT_EQ(3u, m.execs.size());
    EXPECT_EQ(1, m.nCloses);
}

TEST_F(LaunchFlow, CommandTooLongToStartReports1003InsteadOfBeingCut)
{
    // "A.EXE " is 6 characters.
    std::string fits(kMaxProcessCommand - 6, 'x');
    // 6 + (kMaxProcessCommand - 6) gives exactly kMaxProcessCommand characters, the longest
    // command that is still started. The limit counts characters without the terminator.
    Launch("A.EXE", kShowNormal, fits.c_str());
    ASSERT_EQ(1u, m.execs.size());
    EXPECT_EQ(kMaxProcessCommand, m.execs[0].command.size());
    EXPECT_EQ(1, m.nCloses);

    m = Platform();
    // One character more than above: 6 + (kMaxProcessCommand - 5) is kMaxProcessCommand + 1. The
    // command is refused before WinExec is called, so execs stays empty and no shortened command
    // runs.
    std::string tooLong(kMaxProcessCommand - 5, 'x');
    Launch("A.EXE", kShowNormal, tooLong.c_str());
    EXPECT_TRUE(m.execs.empty());
    EXPECT_EQ(std::vector<unsigned>{ IDS_START_FAILED }, m.errors);
    EXPECT_EQ(0, m.nCloses);
}

TEST_F(LaunchFlow, ElevationRequiredStartsTheSameCommandThroughTheShell)
{
    // The key has no quotes, because the quoted name is looked up without them. A key written with
    // quotes would never match, and the program would not come out as the full path.
    m.files["Disk 1\\setup.exe"] = "D:\\Disk 1\\setup.exe";
    m.nWinExecResult = 11;               // what WinExec answers for error 740
    m.nLastError = kErrorElevationRequired;
    // The joined command is "Disk 1\setup.exe" in quotes, then -q, a blank and "/s /v ". Splitting
    // it again gives the found path and "-q /s /v ", so the product's own option comes before the
    // launcher's command line and the last blank survives.
    Launch("\"Disk 1\\setup.exe\" -q", kShowMinimized, "/s /v ");
    ASSERT_EQ(1u, m.starts.size());
    EXPECT_EQ("D:\\Disk 1\\setup.exe", m.starts[0].program);
    EXPECT_EQ("-q /s /v ", m.starts[0].parameters);
    EXPECT_EQ(kShowMinimized, m.starts[0].show);
    EXPECT_TRUE(m.errors.empty());
    EXPECT_EQ(1, m.nCloses);
}

TEST_F(LaunchFlow, DeclinedPromptAndOtherFailuresReport1003)
{
    // WinExec fails with 11 in every row, so the error code alone decides whether the shell is
    // tried. In the first row both starts fail, yet only one error may be reported.
    struct Case { uint32_t nError; bool bShellStarts; size_t nStarts; } cases[] = {
        { kErrorElevationRequired, false, 1 },   // the user said no, or the shell failed
        { 5, true, 0 },                          // access denied: no fallback
        { 2, true, 0 },
        { 0, true, 0 },
    };
    for (const Case& c : cases) {
        m = Platform();
        // The program can be found in every row. Where no shell start is recorded, the error code
        // is therefore the reason and not a failed lookup.
        m.files["SETUP.EXE"] = "D:\\SETUP.EXE";
        m.nWinExecResult = 11;
        m.nLastError = c.nError;
        m.bShellStartResult = c.bShellStarts;
        Launch("SETUP.EXE");
        EXPECT_EQ(c.nStarts, m.starts.size()) << c.nError;
        EXPECT_EQ(std::vector<unsigned>{ IDS_START_FAILED }, m.errors) << c.nError;
        EXPECT_EQ(0, m.nCloses) << c.nError;
    }
}

TEST(CopyFolderOf, KeepsTheTrailingBackslash)
{
    // The folder is everything up to and including the last backslash. A path without one has an
    // empty folder.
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
    // The same bytes with the other stepper: 0x5C now counts as the last backslash, so the folder
    // runs two bytes further. This shows that the result depends on the stepper passed in.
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
        // Noted before the lookup, so misses are listed too. The tests compare this list to check
        // which names were tried, in what order, and that the search stopped at the first hit.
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
    // Each blank ends one candidate: "a  b c" is tried as "a", "a " and "a  b", where it is found,
    // leaving "c". Blanks before the parameters are dropped, but those inside and after them stay.
    // With no closing quote the whole rest is the name.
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
        // True means only that a split was made; bFound tells whether the program exists. For
        // "NOSUCH.EXE a b" the call returns true with bFound false and the first token as the
        // program.
        ASSERT_TRUE(SplitProgram(c.command, Files::Find, &files, &split)) << c.command;
        EXPECT_STREQ(c.program, split.szProgram) << c.command;
        EXPECT_STREQ(c.parameters, split.pszParameters) << c.command;
        EXPECT_EQ(c.bFound, split.bFound) << c.command;
        EXPECT_EQ(c.asked, files.asked) << c.command;
    }
}

TEST(SplitProgram, NamesLongerThanAnyPathAreNotLookedUp)
{
    // 300 characters are more than the 260 of MAX_PATH. Quoted or not, such a name makes the split
    // fail, and the empty asked list shows that the length is checked before any lookup.
    std::string name(300, 'n');
    Files files;
    ProgramSplit split;
    EXPECT_FALSE(SplitProgram(("\"" + name + "\" x").c_str(), Files::Find, &files, &split));
    EXPECT_FALSE(SplitProgram((name + " x").c_str(), Files::Find, &files, &split));
    EXPECT_TRUE(files.asked.empty());

    // A short program followed by long parameters is fine.
    files.found["A.EXE"] = "D:\\A.EXE";
    // Kept in a named string because pszParameters is read after the call; the refused commands
    // above are temporaries that end with their statement. "A.EXE" is found as the first
    // candidate, so the 300 characters behind it are never tried as part of a name.
    std::string command = "A.EXE " + name;
    ASSERT_TRUE(SplitProgram(command.c_str(), Files::Find, &files, &split));
    EXPECT_STREQ("D:\\A.EXE", split.szProgram);
    EXPECT_EQ(name, split.pszParameters);
}
