// portico-cd master CD-FOLDER OUT.iso [--label L] [--force] [--usb OUT.img]
#include <CLI/CLI.hpp>
#include <memory>
#include <stdio.h>
#include "cdtool/Commands.h"
#include "cdtool/Master.h"

void AddMasterCommand(CLI::App& app, int* pnStatus)
{
    CLI::App* pCommand = app.add_subcommand("master", "Check a CD folder and make its disc image (ISO, and FAT for sticks)");
    pCommand->footer(
        "Makes an ISO 9660 image with Joliet and Rock Ridge names through xorriso, and with --usb a\n"
        "FAT image for sticks. Refuses when check finds errors, unless --force. Writes autorun.inf\n"
        "(open= and icon= the launcher, label=) when the folder has none, and nothing else into the\n"
        "folder.");
    auto pOptions = std::make_shared<MasterOptions>();
    pCommand->add_option("CD-FOLDER", pOptions->strFolder, "The CD's top folder, with the launcher in it")->required();
    pCommand->add_option("OUT", pOptions->strIso, "The ISO image to write, outside the CD folder")->required();
    pCommand->add_option("--label", pOptions->strLabel,
        "The volume label, at most 32 characters, of which Windows shows the first 16; default: the "
        "launcher's caption in ISO 9660's letters");
    pCommand->add_flag("--force", pOptions->bForce, "Master even when check finds errors");
    pCommand->add_option("--usb", pOptions->strUsb,
        "Also write a FAT image with the same files, for USB sticks (Windows 7 and later ignore "
        "autorun.inf on sticks)");
    pCommand->callback([pOptions, pnStatus] {
        MasterReport report = MasterCd(*pOptions);
        fputs(report.strOut.c_str(), stdout);
        fflush(stdout);
        fputs(report.strErr.c_str(), stderr);
        *pnStatus = report.nStatus;
    });
}
