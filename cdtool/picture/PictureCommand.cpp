// portico-cd picture IN OUT.BMP [--fit | --fill] [--size WxH] [--background COLOUR]
#include <CLI/CLI.hpp>
#include <memory>
#include <stdio.h>
#include <string>
#include "cdtool/shell/AtomicOutput.h"
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/shell/OptionChecks.h"
#include "cdtool/picture/Picture.h"
#include "cdtool/picture/PictureReport.h"

namespace {

struct PictureArgs
{
    PictureOptions options;
    bool bFill = false;
    std::string strSize;
    std::string strBackground;
};

int RunPicture(PictureArgs& args)
{
    args.options.fit = args.bFill ? PictureFit::kFill : PictureFit::kFit;
    if (!args.strSize.empty())
        ParseSizeText(args.strSize, &args.options.cxArea, &args.options.cyArea);
    if (!args.strBackground.empty())
        ParseColourText(args.strBackground, &args.options.crBackground);
    PictureFailure failure;
    PictureReport report;
    // Stopped during a large picture, it leaves no temporary file; the old
    // bitmap stays as it was.
    CSignalRemovesTemporaries removeOnSignal;
    if (!MakePicture(args.options, &failure, &report)) {
        // A problem in a file names the file; misuse names the command.
        if (failure.strFile.empty())
            PrintCommandError("picture", failure.strText);
        else
            PrintFileError(failure.strFile, failure.strText);
        return 1;
    }
    fputs(PictureReportText(args.options, report).c_str(), stdout);
    fputs(PictureWarningText(args.options, report).c_str(), stderr);
    return 0;
}

}  // namespace

void AddPictureCommand(CLI::App& app, int* pnStatus)
{
    Rect rcVisible = VisibleImageArea();
    std::string strDefault = std::to_string(rcVisible.Width()) + "x" + std::to_string(rcVisible.Height());
    CLI::App* pCommand = app.add_subcommand("picture", "Make the launcher's background bitmap from a PNG, JPEG or BMP picture");
    pCommand->footer(
        "Scales the picture to the part of the window left of the buttons (" + strDefault + "), reduces\n"
        "it to 256 colours that keep the 20 static colours of 256-colour displays in their places,\n"
        "and writes it as an 8-bit BMP that the launcher puts exactly there. A photo is turned as\n"
        "its EXIF orientation says. Prints what it wrote.");
    auto pArgs = std::make_shared<PictureArgs>();
    pCommand->add_option("IN", pArgs->options.strInput, "The picture: PNG, JPEG or BMP")
        ->required()->check(ExistingFileCheck());
    pCommand->add_option("OUT", pArgs->options.strOutput,
                         "The bitmap to write, named in the .CD file's Bitmap=; replaced only when done")
        ->required();
    CLI::Option* pFit = pCommand->add_flag("--fit",
        "Show all of the picture, with margins in the background colour where its shape "
        "differs from the area's (the default)");
    CLI::Option* pFill = pCommand->add_flag("--fill", pArgs->bFill,
        "Cover the whole area, cutting off what overflows on both sides evenly");
    pFit->excludes(pFill);
    CLI::Validator size([](std::string& s) {
        int cx, cy;
        return ParseSizeText(s, &cx, &cy) ? std::string()
            : "a size is WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxAreaSide);
    }, "WxH");
    pCommand->add_option("--size", pArgs->strSize,
        "The picture's area, instead of " + strDefault + ": 639x439 is the whole window. An area "
        "that fits left of the buttons is centred there; a larger one over the whole window, which cuts what "
        "is beyond 639x439")
        ->check(size);
    CLI::Validator colour([](std::string& s) {
        Rgb cr;
        return ParseColourText(s, &cr) ? std::string()
            : std::string("a colour is #RRGGBB, #RGB or R,G,B; of names only black and white");
    }, "COLOUR");
    pCommand->add_option("--background", pArgs->strBackground,
        "The colour of the margins and behind transparent parts, in numbers: #RRGGBB, #RGB or R,G,B "
        "(0-255 each); of colour names only black (the default, the launcher's backdrop) and white")
        ->check(colour);
    pCommand->callback([pArgs, pnStatus] { *pnStatus = RunPicture(*pArgs); });
}
