// portico-cd init FOLDER: a CD folder that works at once, the launcher as
// SETUP.EXE, a commented SETUP.CD with example products and an autorun.inf,
// for the author to fill in.
#include <CLI/CLI.hpp>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include "cdtool/disc/DiscAutorun.h"
#include "cdtool/disc/VolumeLabel.h"
#include "cdtool/init/CdTemplate.h"
#include "cdtool/picture/Picture.h"
#include "cdtool/picture/PictureReport.h"
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/shell/KitFiles.h"
#include "cdtool/shell/OptionChecks.h"

namespace fs = std::filesystem;

namespace {

struct InitArgs
{
    std::string strFolder;
    std::string strPicture;
    int nProducts = 3;
    std::string strCaption = "My Product CD";
    std::string strLauncher;
};

const char kLauncherName[] = "SETUP.EXE";
const char kInfoName[] = "SETUP.CD";
const char kBitmapName[] = "BACKDROP.BMP";
// The information file's code page: the one check assumes unless told.
const unsigned kCodePage = 1252;

int Misuse(const std::string& strText)
{
    PrintCommandError("init", strText);
    return 2;
}

bool WriteTextFile(const fs::path& path, const std::string& strText)
{
    std::ofstream file(path, std::ios::binary);
    file << strText;
    file.close();
    return !file.fail();
}

// The files, made in dir.
bool MakeFiles(const InitArgs& args, const std::string& strCaption, const fs::path& dir, std::string* pstrWhy)
{
    std::error_code ec;
    fs::copy_file(args.strLauncher, dir / kLauncherName, ec);
    if (ec) {
        *pstrWhy = args.strLauncher + ": " + ec.message();
        return false;
    }
    CdTemplate cd;
    cd.nProducts = args.nProducts;
    cd.strCaption = strCaption;
    if (!args.strPicture.empty()) {
        PictureOptions options;
        options.strInput = args.strPicture;
        options.strOutput = (dir / kBitmapName).string();
        PictureFailure failure;
        PictureReport report;
        if (!MakePicture(options, &failure, &report)) {
            *pstrWhy = (failure.strFile.empty() ? std::string() : failure.strFile + ": ") + failure.strText;
            return false;
        }
        fputs(PictureWarningText(options, report).c_str(), stderr);
        cd.strBitmap = kBitmapName;
    }
    if (!WriteTextFile(dir / kInfoName, CdTemplateText(cd))
        || !WriteTextFile(dir / "autorun.inf", AutorunText(kLauncherName, strCaption))) {
        *pstrWhy = "cannot write into " + dir.string();
        return false;
    }
    return true;
}

int RunInit(InitArgs args)
{
    std::error_code ec;
    const fs::path folder = fs::absolute(args.strFolder, ec).lexically_normal();
    const fs::path target = folder.has_filename() ? folder : folder.parent_path();
    if (fs::exists(target, ec) && !(fs::is_directory(target, ec) && fs::is_empty(target, ec)))
        return Misuse(args.strFolder + " is not an empty folder; init makes a new CD folder, or fills an empty one");
    if (!fs::is_directory(target.parent_path(), ec))
        return Misuse(target.parent_path().string() + ": no such folder");
    std::string strCaption;
    if (args.strCaption.empty() || !TextInCodePage(args.strCaption, kCodePage, &strCaption))
        return Misuse("the caption \"" + args.strCaption + "\" cannot be written in code page "
                      + std::to_string(kCodePage) + ", which SETUP.CD is written in; give one in its characters");
    args.strLauncher = KitLauncher(args.strLauncher);
    if (!fs::is_regular_file(args.strLauncher, ec))
        return Misuse("the launcher is not at " + args.strLauncher
                      + ": build it (the README's Windows build), or give --launcher");

    // Made beside the folder, then renamed into its place (over the empty
    // folder, if there is one): a failed run leaves nothing.
    std::string strTemp = (target.parent_path() / ".portico-cd-init-XXXXXX").string();
    if (!mkdtemp(strTemp.data()))
        return Misuse("cannot make a folder in " + target.parent_path().string());
    std::string strWhy;
    bool bMade = MakeFiles(args, strCaption, strTemp, &strWhy);
    if (bMade) {
        fs::permissions(strTemp, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                     | fs::perms::others_read | fs::perms::others_exec, ec);
        fs::rename(strTemp, target, ec);
        if (ec)
            strWhy = target.string() + ": " + ec.message();
    }
    if (!bMade || ec) {
        fs::remove_all(strTemp, ec);
        PrintCommandError("init", strWhy);
        return 1;
    }

    std::string strPlaceholders;
    for (int n = 1; n <= args.nProducts; ++n)
        strPlaceholders += (n == 1 ? "" : n == args.nProducts ? " and " : ", ") + PlaceholderSetup(n);
    printf("made %s: %s (the launcher), %s with %d example products, autorun.inf%s\n", args.strFolder.c_str(),
           kLauncherName, kInfoName, args.nProducts,
           args.strPicture.empty() ? "" : (std::string(", ") + kBitmapName + " from " + args.strPicture).c_str());
    printf("note: the setup programs %s are placeholders: put your products' setup programs there, or name "
           "them in %s's Setup= lines; until then check reports them missing\n",
           strPlaceholders.c_str(), kInfoName);
    return 0;
}

}  // namespace

void AddInitCommand(CLI::App& app, int* pnStatus)
{
    auto pArgs = std::make_shared<InitArgs>();
    CLI::App* pCmd = app.add_subcommand("init", "Make a new CD folder that works at once, for you to fill in");
    pCmd->footer(
        "Makes FOLDER (new, or empty) with the launcher as SETUP.EXE, a commented SETUP.CD with\n"
        "example products whose setup programs you then put in place, and an autorun.inf; with\n"
        "--picture, the background BACKDROP.BMP made from a photo as portico-cd picture makes it.\n"
        "Exit status: 0, 1 when it could not be made, 2 for misuse.");
    pCmd->add_option("FOLDER", pArgs->strFolder, "the CD folder to make")->required();
    pCmd->add_option("--picture", pArgs->strPicture, "a PNG, JPEG or BMP picture for the background")
        ->check(ExistingFileCheck());
    pCmd->add_option("--products", pArgs->nProducts, "how many example products, 2 to 6 (default 3)")
        ->check(CLI::Range(2, 6));
    pCmd->add_option("--caption", pArgs->strCaption, "the window's title (default \"My Product CD\")");
    pCmd->add_option("--launcher", pArgs->strLauncher,
                     "the launcher to copy (default: $PORTICO_LAUNCHER, else the built portico.exe)");
    pCmd->callback([pArgs, pnStatus] { *pnStatus = RunInit(*pArgs); });
}
