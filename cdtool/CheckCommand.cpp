// portico-cd check: the command line of the checker and its output.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <stdio.h>
#include "cdtool/CdCheck.h"
#include "cdtool/CheckPlan.h"
#include "cdtool/Commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Registers the check subcommand and turns one run of the checker into output and an exit status.
// AddCheckCommand binds the options to one shared CheckArgs; when the command line has been
// parsed, the callback notes whether a code page was given and calls RunCheck. RunCheck hands the
// folder to CheckCd, prints the findings on standard output, and returns the status that the
// callback stores in *pnStatus.
struct CheckArgs
{
    std::string strFolder;
    bool bJson = false;
    bool bStrict = false;
    bool bPlan = false;
    unsigned nCodePage = 1252;
    // Tells a given "--code-page 1252" from the default, which nCodePage alone cannot show.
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
        fprintf(stderr, "portico-cd check: %s\n", strMisuse.c_str());
        return 2;
    }
    if (args.bJson) {
        nlohmann::json out;
        out["findings"] = nlohmann::json::array();
        for (const Finding& f : findings.Sorted()) {
            nlohmann::json j = { { "file", f.strFile }, { "severity", SeverityName(f.severity) },
                                 { "message", f.strMessage } };
            if (f.nLine)
                j["line"] = f.nLine;
            if (f.nColumn)
                j["column"] = f.nColumn;
            if (!f.strFix.empty())
                j["fix"] = f.strFix;
            if (f.pszRule)
                j["rule"] = f.pszRule;
            out["findings"].push_back(j);
        }
        for (const auto& o : findings.Omitted())
            out["omitted"][o.first] = o.second;
        out["errors"] = findings.Errors();
        out["warnings"] = findings.Warnings();
        out["launchers"] = PlansJson(plans);
        // Bytes that are no UTF-8 (texts of an ANSI file) are written as U+FFFD.
        std::string str = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        fwrite(str.data(), 1, str.size(), stdout);
        fputc('\n', stdout);
    } else {
        std::string str = FindingsText(findings);
        if (args.bPlan)
            str += FormatPlans(plans);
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
    CLI::App* pCheck = app.add_subcommand(
        "check",
        "Check a CD folder before it ships: find each launcher's .CD information file as the launcher "
        "finds it, read it by the platform's rules, work out what each display shows and what each "
        "click does with the launcher's own code, and report every problem as FILE:LINE:COLUMN: "
        "error|warning: text. Exit status: 0 without errors, 1 with errors (or warnings with --strict), "
        "2 for misuse.");
    pCheck->add_option("CD-FOLDER", args->strFolder, "the CD's top folder, with the launcher in it")
        ->required();
    pCheck->add_flag("--json", args->bJson, "print the findings and the display plans as JSON");
    pCheck->add_flag("--strict", args->bStrict, "exit 1 on warnings too");
    pCheck->add_flag("--plan", args->bPlan,
                     "after the findings, print what each display shows and what each click does");
    pCheck->add_option("--code-page", args->nCodePage,
                       "the users' ANSI code page, for line breaks in captions and the chooser's template (default 1252)")
        ->check(CLI::Range(1u, 65535u));
    CLI::Option* pCodePage = pCheck->get_option("--code-page");
    pCheck->callback([args, pnStatus, pCodePage]() {
        args->bCodePageNamed = pCodePage->count() > 0;
        *pnStatus = RunCheck(*args);
    });
}
