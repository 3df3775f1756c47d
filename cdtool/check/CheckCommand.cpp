// portico-cd check: the command line of the checker and its output.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <stdio.h>
#include "cdtool/check/CdCheck.h"
#include "cdtool/check/CheckPlan.h"
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/shell/OptionChecks.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

struct CheckArgs
{
    std::string strFolder;
    bool bJson = false;
    bool bStrict = false;
    bool bPlan = false;
    unsigned nCodePage = 1252;
    bool bCodePageNamed = false;
};

int RunCheck(const CheckArgs& args)
{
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
    if (args.bJson) {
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
    pCheck->add_flag("--json", args->bJson, "print the findings and the display plans as JSON");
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
