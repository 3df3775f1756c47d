// portico-cd check: the command line of the checker and its output.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <stdio.h>
#include <filesystem>
#include <system_error>
#include "cdtool/check/CdCheck.h"
#include "cdtool/check/CiFindings.h"
#include "cdtool/check/CheckPlan.h"
#include "cdtool/check/PlanJson.h"
#include "cdtool/shell/FindingsJson.h"
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/shell/OptionChecks.h"
#include "PorticoVersion.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

struct CheckArgs
{
    std::string strFolder;
    bool bJson = false;                   // --json, short for --format json
    std::string strFormat = "text";
    bool bStrict = false;
    bool bPlan = false;
    unsigned nCodePage = 1252;
    bool bCodePageNamed = false;
};

// The folder CI paths are given from: the working folder.
std::string WorkFolder()
{
    std::error_code ec;
    std::string str = std::filesystem::current_path(ec).string();
    return ec ? std::string("/") : str;
}

int RunCheck(CheckArgs args)
{
    if (args.bJson && args.strFormat != "text" && args.strFormat != "json") {
        PrintCommandError("check", "--json is --format json; give one format");
        return 2;
    }
    if (args.bJson)
        args.strFormat = "json";

#ifdef _WIN32
    // The same bytes as the native build: LF line ends.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    CheckOptions options;
    options.nCodePage = args.nCodePage;
    options.bCodePageNamed = args.bCodePageNamed;
    CFindings findings;
    std::vector<LauncherPlan> plans;
    std::string strMisuse;
    if (CheckCd(args.strFolder, options, &findings, &plans, &strMisuse) == CheckResult::NoFolder) {
        PrintCommandError("check", strMisuse);
        return 2;
    }
    if (args.strFormat == "sarif") {
        // Findings about the folder point at its first launcher's information file.
        std::string strInfoFile;
        for (const LauncherPlan& plan : plans)
            if (strInfoFile.empty())
                strInfoFile = plan.strInfoFile;
        nlohmann::json out = FindingsSarif(findings, SarifTool{ PORTICO_VERSION, PORTICO_HOMEPAGE }, WorkFolder(),
                                           strInfoFile);
        std::string str = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        fwrite(str.data(), 1, str.size(), stdout);
        fputc('\n', stdout);
    } else if (args.strFormat == "github") {
        std::string str = FindingsGithub(findings, WorkFolder());
        fwrite(str.data(), 1, str.size(), stdout);
    } else if (args.strFormat == "json") {
        nlohmann::json out = FindingsJson(findings);
        out["launchers"] = PlansJson(plans, args.nCodePage);
        // Bytes that are still no UTF-8 (in a finding) are written as U+FFFD.
        std::string str = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        fwrite(str.data(), 1, str.size(), stdout);
        fputc('\n', stdout);
    } else {
        std::string str = FindingsText(findings);
        if (args.bPlan)
            str += FormatPlans(plans, args.nCodePage);
        fwrite(str.data(), 1, str.size(), stdout);
    }
    if (findings.Errors() || (args.bStrict && findings.Warnings()))
        return 1;
    return 0;
}

}  // namespace

void AddCheckCommand(CLI::App& app, int* pnStatus)
{
    auto args = std::make_shared<CheckArgs>();
    CLI::App* pCheck = app.add_subcommand("check", "Find what will go wrong on a CD, before it ships");
    pCheck->footer(
        "Finds each launcher's .CD information file as the launcher finds it, reads it by the\n"
        "platform's rules, works out what each display shows and what each click does with the\n"
        "launcher's own code, and reports every problem as FILE:LINE:COLUMN: error|warning: text.\n"
        "Exit status: 0 without errors, 1 with errors (or warnings with --strict), 2 for misuse.");
    pCheck->add_option("CD-FOLDER", args->strFolder, "the CD's top folder, with the launcher in it")
        ->required();
    pCheck->add_option("--format", args->strFormat,
                       "text (FILE:LINE:COLUMN: ...), json (with the display plans), github (workflow "
                       "commands, which GitHub shows as annotations) or sarif (SARIF 2.1.0, for code scanning)")
        ->check(CLI::IsMember({ "text", "json", "github", "sarif" }));
    pCheck->add_flag("--json", args->bJson, "the same as --format json");
    pCheck->add_flag("--strict", args->bStrict, "exit 1 on warnings too");
    pCheck->add_flag("--plan", args->bPlan,
                     "after the findings, print what each display shows and what each click does");
    pCheck->add_option("--code-page", args->nCodePage,
                       "the users' ANSI code page, for line breaks in captions and the chooser's template: "
                       "874, 932, 936, 949, 950 or 1250 to 1258 (default 1252)")
        ->check(AnsiCodePageCheck());
    CLI::Option* pCodePage = pCheck->get_option("--code-page");
    pCheck->callback([args, pnStatus, pCodePage]() {
        args->bCodePageNamed = pCodePage->count() > 0;
        *pnStatus = RunCheck(*args);
    });
}
