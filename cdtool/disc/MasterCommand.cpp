// portico-cd master CD-FOLDER OUT.iso [--label L] [--force] [--usb OUT.img] [--json] ...
#include <CLI/CLI.hpp>
#include <memory>
#include <stdio.h>
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/OptionChecks.h"
#include "cdtool/shell/ExternalTool.h"
#include "cdtool/disc/Master.h"
#include "cdtool/disc/MasterJson.h"

void AddMasterCommand(CLI::App& app, int* pnStatus)
{
    CLI::App* pCommand = app.add_subcommand("master", "Check a CD folder and make its disc image (ISO, and FAT for sticks)");
    pCommand->footer(
        "Makes an ISO 9660 image with Joliet and Rock Ridge names through xorriso, and with --usb a\n"
        "FAT image for sticks. Refuses when check finds errors, unless --force. Puts an autorun.inf\n"
        "(open= and icon= the launcher, label=) on the disc when the folder has none, and writes\n"
        "nothing into the folder unless --write-autorun.");
    auto pOptions = std::make_shared<MasterOptions>();
    auto pbJson = std::make_shared<bool>(false);
    pCommand->add_option("CD-FOLDER", pOptions->strFolder, "The CD's top folder, with the launcher in it")->required();
    pCommand->add_option("OUT", pOptions->strIso, "The ISO image to write, outside the CD folder")->required();
    pCommand->add_option("--label", pOptions->strLabel,
        "The volume label, at most 32 characters, of which Windows shows the first 16; default: the "
        "launcher's caption in ISO 9660's letters");
    pCommand->add_flag("--force", pOptions->bForce, "Master even when check finds errors");
    pCommand->add_option("--usb", pOptions->strUsb,
        "Also write a FAT image with the same files, for USB sticks (Windows 7 and later ignore "
        "autorun.inf on sticks)");
    pCommand->add_flag("--write-autorun", pOptions->bWriteAutorun,
        "Also write the generated autorun.inf into the CD folder");
    CLI::Option* pCodePage = pCommand->add_option("--code-page", pOptions->nCodePage,
        "The users' ANSI code page, which check reads the texts in and autorun.inf's label= is "
        "written in (default 1252)")
        ->check(AnsiCodePageCheck());
    pCommand->add_flag("--json", *pbJson, "Print the findings and the images written as JSON");
    pCommand->callback([pOptions, pbJson, pnStatus, pCodePage] {
        pOptions->bCodePageNamed = pCodePage->count() > 0;
        // Ctrl-C fails the run like any error, so that its temporaries go.
        CInterruptScope interrupts;
        MasterReport report = MasterCd(*pOptions);
        std::string strOut = *pbJson ? MasterJson(report).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"
                                     : FindingsText(report.findings);
        fwrite(strOut.data(), 1, strOut.size(), stdout);
        fflush(stdout);
        fputs(report.strErr.c_str(), stderr);
        *pnStatus = report.nStatus;
    });
}
