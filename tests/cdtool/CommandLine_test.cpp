// portico-cd's command line as authors meet it: typos of commands and
// options, misuse and a wrong file each in the one form of error, exit 2 for
// misuse, help that gives one line per command, and a manual page that
// lists what each command's --help lists.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <sys/wait.h>
#include <string>
#include <vector>
#include "tests/TempFiles.h"

namespace {

// Starts the built portico-cd through the shell, as a user would, and compares its exit status and
// output texts with what is expected. Runs go through RunPorticoCd, except that the last test
// starts a script by the same means. The caller's ScratchDir holds the captured output, which the
// next run in that folder overwrites, so the texts are read back before a run returns. For the
// manual page, one parser takes the options out of help output and another out of roff source, and
// the tests compare the resulting sets.
struct CdRun
{
    // Stays -1 for a run that did not end by exiting, which no expected status equals.
    int nStatus = -1;
    std::string strOut;
    std::string strErr;
};

// Each argument goes in single quotes, so spaces and shell characters reach the program as they
// are; an argument or a path must therefore hold no single quote. The files out and err are made
// in dir, beside whatever the test keeps there.
CdRun RunPorticoCd(const std::vector<std::string>& args, const ScratchDir& dir)
{
    std::string strCmd = std::string("'") + PORTICO_CD + "'";
    for (const std::string& a : args)
        strCmd += " '" + a + "'";
    strCmd += " >'" + dir.Path("out") + "' 2>'" + dir.Path("err") + "'";
    CdRun run;
    int n = system(strCmd.c_str());
    // system returns a wait status, not the exit code, so 2 has to be taken out with WEXITSTATUS;
    // a run killed by a signal gives -1.
    run.nStatus = WIFEXITED(n) ? WEXITSTATUS(n) : -1;
    ReadFileBytes(dir.Path("out"), &run.strOut);
    ReadFileBytes(dir.Path("err"), &run.strErr);
    return run;
}

}  // namespace

TEST(CommandLine, MisuseAndWrongFilesInOneForm)
{
    ScratchDir dir;
    const std::string strCd = dir.Path("cd");
    ASSERT_TRUE(std::filesystem::create_directory(strCd));
    ASSERT_TRUE(WriteFileBytes(dir.Path("bad.png"), "\x01\x02\x03"));
    const std::string strPng = dir.Path("bad.png");
    const std::string strNone = dir.Path("none");
    struct Case
    {
        std::vector<std::string> args;
        int nStatus;
        std::string strErr;             // all of standard error; a trailing '*' matches any rest of the line
    };
    const Case kCases[] = {
        { {}, 2, "portico-cd: error: no command given; the commands are check, preview, picture, master, sign "
                 "and init (portico-cd --help says what each does)\n" },
        { { "chek", strCd }, 2, "portico-cd: error: 'chek' is not a portico-cd command; did you mean check?\n" },
        { { "mastre" }, 2, "portico-cd: error: 'mastre' is not a portico-cd command; did you mean master?\n" },
        { { "burn" }, 2, "portico-cd: error: 'burn' is not a portico-cd command; the commands are check, "
                         "preview, picture, master, sign and init\n" },
        { { "--frob" }, 2, "portico-cd: error: unknown option --frob\n" },
        { { "check", "--jsn", strCd }, 2, "portico-cd check: error: unknown option --jsn; did you mean --json?\n" },
        { { "--verison" }, 2, "portico-cd: error: unknown option --verison; did you mean --version?\n" },
        { { "--verison", "check", strCd }, 2, "portico-cd: error: unknown option --verison; did you mean --version?\n" },
        // An unknown option comes before what it causes: its value taken
        // for the program, a required option missed, a value shown.
        { { "sign", "--password", "x", strPng }, 2,
          "portico-cd sign: error: unknown option --password; did you mean --password-file?\n" },
        { { "sign", "--password=s3cret", strPng, "--pfx", strPng }, 2,
          "portico-cd sign: error: unknown option --password; did you mean --password-file?\n" },
        { { "sign", "--pxf", strPng, strPng }, 2, "portico-cd sign: error: unknown option --pxf; did you mean --pfx?\n" },
        { { "check", "--js" }, 2, "portico-cd check: error: unknown option --js; did you mean --json?\n" },
        { { "master", "--code", strCd, dir.Path("cd.iso") }, 2,
          "portico-cd master: error: unknown option --code; did you mean --code-page?\n" },
        { { "sign", strPng, "--pfx", strPng, "-x" }, 2, "portico-cd sign: error: unknown option -x\n" },
        { { "check" }, 2, "portico-cd check: error: CD-FOLDER is required\n" },
        { { "check", strCd, "more" }, 2, "portico-cd check: error: the following argument was not expected: more\n" },
        { { "check", strNone }, 2, "portico-cd check: error: " + strNone + ": no such folder\n" },
        { { "check", "--format", "xml", strCd }, 2, "portico-cd check: error: --format: xml not in {text,json,github*" },
        { { "check", "--json", "--format", "github", strCd }, 2,
          "portico-cd check: error: --json is --format json; give one format\n" },
        { { "check", strCd, "--code-page" }, 2, "portico-cd check: error: --code-page needs a value\n" },
        { { "check", "--code-page", "437", strCd }, 2,
          "portico-cd check: error: --code-page: 437 is not one of the ANSI code pages the launcher meets: "
          "give 874, 932, 936, 949, 950 or 1250 to 1258\n" },
        { { "check", "--code-page", "65001", strCd }, 2, "portico-cd check: error: --code-page: 65001 is not*" },
        { { "check", "--code-page", "1259", strCd }, 2, "portico-cd check: error: --code-page: 1259 is not*" },
        { { "check", "--code-page", "cp1252", strCd }, 2, "portico-cd check: error: --code-page: cp1252 is not*" },
        { { "picture", strNone, dir.Path("OUT.BMP") }, 2, "portico-cd picture: error: " + strNone + ": no such file\n" },
        { { "sign", strCd, "--pfx", dir.Path("bad.png") }, 2,
          "portico-cd sign: error: " + strCd + ": a folder, not a file\n" },
        { { "picture", dir.Path("bad.png"), dir.Path("OUT.BMP") }, 1, dir.Path("bad.png") + ": error: *" },
    };
    for (const Case& c : kCases) {
        CdRun run = RunPorticoCd(c.args, dir);
        std::string strWhat = "portico-cd";
        for (const std::string& a : c.args)
            strWhat += " " + a;
        EXPECT_EQ(c.nStatus, run.nStatus) << strWhat << "\n" << run.strErr;
        if (c.strErr.back() == '*') {
            std::string strStart = c.strErr.substr(0, c.strErr.size() - 1);
            EXPECT_EQ(strStart, run.strErr.substr(0, strStart.size())) << strWhat;
            EXPECT_EQ(run.strErr.find('\n'), run.strErr.size() - 1) << strWhat << ": one line\n" << run.strErr;
        } else {
            EXPECT_EQ(c.strErr, run.strErr) << strWhat;
        }
    }
}

TEST(CommandLine, CodePagesOfTheLauncherAreTaken)
{
    ScratchDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path("cd")));
    // The folder is empty, so the check may well report errors of its own; only status 2 or a
    // message about the code page would mean that the value was refused.
    for (const char* psz : { "874", "932", "936", "949", "950", "1250", "1252", "1258" }) {
        CdRun run = RunPorticoCd({ "check", "--code-page", psz, dir.Path("cd") }, dir);
        EXPECT_NE(2, run.nStatus) << psz << ": " << run.strErr;
        EXPECT_EQ(std::string::npos, run.strErr.find("code page")) << psz << ": " << run.strErr;
    }
}

TEST(CommandLine, HelpGivesOneLinePerCommand)
{
    ScratchDir dir;
    CdRun run = RunPorticoCd({ "--help" }, dir);
    EXPECT_EQ(0, run.nStatus);
    size_t nAt = run.strOut.find("Subcommands:\n");
    ASSERT_NE(std::string::npos, nAt) << run.strOut;
    size_t nEnd = run.strOut.find("\n\n", nAt);
    std::string strList = run.strOut.substr(nAt, nEnd - nAt);
    for (const char* psz : { "check", "preview", "picture", "master", "sign", "init" }) {
        size_t n = strList.find(std::string("\n  ") + psz + " ");
        ASSERT_NE(std::string::npos, n) << psz << " is not listed:\n" << strList;
        size_t nLineEnd = strList.find('\n', n + 1);
        std::string strLine = strList.substr(n + 1, nLineEnd == std::string::npos ? std::string::npos : nLineEnd - n - 1);
        EXPECT_LE(strLine.size(), 100u) << strLine;
    }
    // Six commands, and no line of a description running on.
    EXPECT_EQ(7, std::count(strList.begin(), strList.end(), '\n') + 1) << strList;

    // The detail is in the command's own help.
    run = RunPorticoCd({ "check", "--help" }, dir);
    EXPECT_EQ(0, run.nStatus);
    EXPECT_NE(std::string::npos, run.strOut.find("Exit status: 0 without errors")) << run.strOut;
    EXPECT_NE(std::string::npos, run.strOut.find("--code-page")) << run.strOut;
}

namespace {

// The form in which help and manual page are compared: options as a set, since their order and
// repetition do not matter, arguments as a list, since their order does.
struct Usage
{
    std::set<std::string> options;       // long names, --help left out
    std::vector<std::string> positionals;
};

// The options and arguments a command's --help lists.
Usage HelpUsage(const std::string& strHelp)
{
    Usage usage;
    // Exactly two spaces must come before the name, so the deeper indented continuation lines of a
    // description do not match.
    static const std::regex kPositional("^  ([A-Z][A-Z-]*) ");
    // The short form is skipped when there is one: a line starting "  -h,--help" gives --help.
    static const std::regex kOption("^  (?:-[A-Za-z],)?(--[a-z][a-z-]*)");
    std::string strSection;
    size_t nFrom = 0;
    while (nFrom < strHelp.size()) {
        size_t nEnd = strHelp.find('\n', nFrom);
        std::string strLine = strHelp.substr(nFrom, nEnd == std::string::npos ? std::string::npos : nEnd - nFrom);
        nFrom = nEnd == std::string::npos ? strHelp.size() : nEnd + 1;
        std::smatch m;
        // An unindented line opens a section and is kept whole, colon included, for the
        // comparisons below. An empty line falls through and leaves the section as it is.
        if (!strLine.empty() && strLine[0] != ' ')
            strSection = strLine;
        else if (strSection == "Positionals:" && std::regex_search(strLine, m, kPositional))
            usage.positionals.push_back(m[1]);
        else if (strSection == "Options:" && std::regex_search(strLine, m, kOption) && m[1] != "--help")
            usage.options.insert(m[1]);
    }
    return usage;
}

// The long options named in a piece of the manual page's source.
std::set<std::string> ManOptions(const std::string& strRoff)
{
    // Roff source writes a hyphen as \-, so \-\-code\-page becomes --code-page here; without this
    // step the pattern below would miss such names.
    std::string str = std::regex_replace(strRoff, std::regex("\\\\-"), "-");
    std::set<std::string> options;
    static const std::regex kOption("--[a-z][a-z-]*");
    for (std::sregex_iterator it(str.begin(), str.end(), kOption), end; it != end; ++it)
        if (it->str() != "--help")
            options.insert(it->str());
    return options;
}

}  // namespace

// The manual page's synopsis of each command has the options and arguments
// of its --help, and its description says what each option does.
TEST(CommandLine, ManualPageMatchesEachCommandsHelp)
{
    std::string strMan;
    ASSERT_TRUE(ReadFileBytes(std::string(PORTICO_SOURCE_DIR) + "/doc/portico-cd.1", &strMan));
    size_t nSynopsis = strMan.find(".SH SYNOPSIS\n");
    size_t nDescription = strMan.find(".SH DESCRIPTION\n");
    size_t nAfter = strMan.find("\n.SH ", nDescription + 1);
    ASSERT_TRUE(nSynopsis != std::string::npos && nDescription != std::string::npos && nAfter != std::string::npos);
    std::string strSynopsis = strMan.substr(nSynopsis, nDescription - nSynopsis) + ".br\n";
    std::string strDescription = strMan.substr(nDescription, nAfter - nDescription) + "\n.TP\n";

    // Each synopsis line, by its command: ".B portico-cd check" up to ".br".
    std::map<std::string, std::string> synopses;
    static const std::regex kLine("\\.B portico-cd ?([a-z]*)\n([\\s\\S]*?)\n\\.br\n");
    for (std::sregex_iterator it(strSynopsis.begin(), strSynopsis.end(), kLine), end; it != end; ++it)
        synopses[(*it)[1]] = (*it)[2];
    ScratchDir dir;
    for (const char* pszCommand : { "check", "preview", "picture", "master", "sign", "init" }) {
        SCOPED_TRACE(pszCommand);
        CdRun run = RunPorticoCd({ pszCommand, "--help" }, dir);
        ASSERT_EQ(0, run.nStatus);
        Usage help = HelpUsage(run.strOut);
        ASSERT_FALSE(help.positionals.empty()) << run.strOut;
        ASSERT_EQ(1u, synopses.count(pszCommand)) << strSynopsis;
        const std::string& strLine = synopses[pszCommand];
        EXPECT_EQ(help.options, ManOptions(strLine)) << strLine;
        std::vector<std::string> positionals;
        static const std::regex kArguments("(?:^|\n)\\.I ([^\n]*)");
        for (std::sregex_iterator it(strLine.begin(), strLine.end(), kArguments), end; it != end; ++it) {
            std::istringstream words((*it)[1]);
            for (std::string strWord; words >> strWord;)
                positionals.push_back(strWord);
        }
        EXPECT_EQ(help.positionals, positionals) << strLine;

        size_t nAt = strDescription.find("\n.TP\n.B " + std::string(pszCommand) + "\n");
        ASSERT_NE(std::string::npos, nAt);
        std::string strBlock = strDescription.substr(nAt + 1, strDescription.find("\n.TP\n", nAt + 1) - nAt);
        EXPECT_EQ(help.options, ManOptions(strBlock)) << strBlock;
    }
    CdRun run = RunPorticoCd({ "--help" }, dir);
    EXPECT_EQ(HelpUsage(run.strOut).options, ManOptions(synopses[""])) << run.strOut;
}

// tools/run-cd.sh names a folder that is not there, in the kit's error form.
TEST(CommandLine, RunCdRefusesAMissingFolder)
{
    ScratchDir dir;
    const std::string strScript = std::string(PORTICO_SOURCE_DIR) + "/tools/run-cd.sh";
    // The command is put together here because RunPorticoCd starts only portico-cd. The quoting is
    // the same, but only standard error is caught.
    std::string strCmd = "'" + strScript + "' '" + dir.Path("none") + "' 2>'" + dir.Path("err") + "'";
    int n = system(strCmd.c_str());
    EXPECT_EQ(2, WIFEXITED(n) ? WEXITSTATUS(n) : -1);
    // The script is expected to name itself by the path it was called with, so strScript serves
    // both the call and the expected text.
    EXPECT_EQ(strScript + ": error: " + dir.Path("none") + ": no such folder\n", ReadFileBytes(dir.Path("err")));
}

// A file name with a line break in it cannot make a line of its own in
// check's findings, its plans, or master's: it is escaped, as texts are.
TEST(CommandLine, NoFileNameForgesALine)
{
    ScratchDir dir;
    const std::string strForged = "\nZZ:1:1: error: forged finding";
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path("cd")));
    const char kInfo[] = "[Products]\r\nCount=2\r\nProduct1=A\r\nProduct2=B\r\n[A]\r\nButton=A\r\nSetup=A.EXE\r\n"
                         "[B]\r\nButton=B\r\nSetup=B.EXE\r\n";
    for (const std::string& strName : { std::string("SETUP"), "EV" + strForged + "\r\x1B[2K" })
        ASSERT_TRUE(WriteFileBytes(dir.Path("cd/" + strName + ".EXE"), "MZ") && WriteFileBytes(dir.Path("cd/" + strName + ".CD"), kInfo));
    ASSERT_TRUE(WriteFileBytes(dir.Path("cd/evil" + strForged + ".TXT"), "x"));
    const std::vector<std::vector<std::string>> runs = {
        { "check", dir.Path("cd") },
        { "check", "--plan", dir.Path("cd") },
        { "master", "--force", dir.Path("cd"), dir.Path("cd.iso") },
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        CdRun run = RunPorticoCd(args, dir);
        std::string strAll = run.strOut + run.strErr;
        EXPECT_EQ(std::string::npos, ("\n" + strAll).find("\nZZ")) << strAll;
        EXPECT_EQ(std::string::npos, strAll.find_first_of("\r\x1B")) << strAll;
        EXPECT_NE(std::string::npos, strAll.find("\\nZZ:1:1: error: forged finding")) << strAll;
    }
}
