// portico-cd picture IN OUT.BMP [--fit | --fill] [--size WxH] [--background COLOUR] [--scales LIST]
#include <CLI/CLI.hpp>
#include <set>
#include <memory>
#include <stdio.h>
#include <string>
#include "cdtool/shell/AtomicOutput.h"
#include "cdtool/shell/Commands.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/shell/OptionChecks.h"
#include "cdtool/picture/Picture.h"
#include "cdtool/picture/PictureReport.h"
#include "launcher/DpiScale.h"
#include "model/LauncherKeys.h"

namespace {

struct PictureArgs
{
    PictureOptions options;
    bool bFill = false;
    std::string strSize;
    std::string strBackground;
    std::vector<int> scales;              // percent: 100, 150, 200; empty for OUT alone
};

// Percent of a picture scale: 100, 150 or 200.
int PercentOf(int nScale)
{
    return kPictureDpi[nScale] * 100 / kBaseDpi;
}

// The file of one scale: OUT for 100 %, else the percent before OUT's
// extension (BACK.BMP, BACK150.BMP).
std::string ScaledName(const std::string& strOutput, int nScale)
{
    if (!nScale)
        return strOutput;
    size_t nSlash = strOutput.find_last_of('/');
    size_t nDot = strOutput.find_last_of('.');
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        nDot = strOutput.size();
    return strOutput.substr(0, nDot) + std::to_string(PercentOf(nScale)) + strOutput.substr(nDot);
}

int MakeOne(const PictureOptions& options)
{
    PictureFailure failure;
    PictureReport report;
    if (!MakePicture(options, &failure, &report)) {
        // A problem in a file names the file; misuse names the command.
        if (failure.strFile.empty())
            PrintCommandError("picture", failure.strText);
        else
            PrintFileError(failure.strFile, failure.strText);
        return 1;
    }
    fputs(PictureReportText(options, report).c_str(), stdout);
    fputs(PictureWarningText(options, report).c_str(), stderr);
    return 0;
}

int RunPicture(PictureArgs& args)
{
    args.options.fit = args.bFill ? PictureFit::kFill : PictureFit::kFit;
    if (!args.strSize.empty())
        ParseSizeText(args.strSize, &args.options.cxArea, &args.options.cyArea);
    if (!args.strBackground.empty())
        ParseColorText(args.strBackground, &args.options.crBackground);
    // Stopped during a large picture, it leaves no temporary file; the old
    // bitmaps stay as they were.
    CSignalRemovesTemporaries removeOnSignal;
    if (args.scales.empty())
        return MakeOne(args.options);
    // Each bitmap is made from the photo itself, for its own size, rather
    // than by scaling the smaller one up.
    std::set<int> scales(args.scales.begin(), args.scales.end());
    std::string strLines;
    for (int nScale = 0; nScale < kPictureScales; ++nScale) {
        if (!scales.count(PercentOf(nScale)))
            continue;
        PictureOptions options = args.options;
        options.nDpi = kPictureDpi[nScale];
        options.strOutput = ScaledName(args.options.strOutput, nScale);
        options.cxArea = ScaleToDpi(args.options.cxArea, options.nDpi);
        options.cyArea = ScaleToDpi(args.options.cyArea, options.nDpi);
        if (int nStatus = MakeOne(options))
            return nStatus;
        size_t nSlash = options.strOutput.find_last_of('/');
        strLines += std::string(kPictureKeys[nScale]) + "="
            + (nSlash == std::string::npos ? options.strOutput : options.strOutput.substr(nSlash + 1)) + "\n";
    }
    fputs(("for the .CD file's [Products]:\n" + strLines).c_str(), stdout);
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
    CLI::Validator color([](std::string& s) {
        Rgb cr;
        return ParseColorText(s, &cr) ? std::string()
            : std::string("a colour is #RRGGBB, #RGB or R,G,B; of names only black and white");
    }, "COLOUR");
    pCommand->add_option("--background", pArgs->strBackground,
        "The colour of the margins and behind transparent parts, in numbers: #RRGGBB, #RGB or R,G,B "
        "(0-255 each); of colour names only black (the default, the launcher's backdrop) and white")
        ->check(color);
    pCommand->add_option("--scales", pArgs->scales,
        "Make a bitmap for each display scale listed, of 100, 150 and 200 (percent): OUT for 100, and "
        "OUT with 150 or 200 before its extension for the others, each the window's size at its scale; "
        "prints the Bitmap=, Bitmap150= and Bitmap200= lines for the .CD file")
        ->delimiter(',')->check(CLI::IsMember({ 100, 150, 200 }));
    pCommand->callback([pArgs, pnStatus] { *pnStatus = RunPicture(*pArgs); });
}
