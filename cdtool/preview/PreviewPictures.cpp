// The pictures of portico-cd preview (see PreviewPictures.h).
#include "model/LauncherKeys.h"
#include "cdtool/preview/PreviewPictures.h"
#include <stdlib.h>
#include <unistd.h>
#include <algorithm>
#include <sstream>
#include <system_error>
#include "model/InfoFile.h"
#include "platform/ProfileFile.h"
#include "model/Startup.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "cdtool/check/CdFolder.h"
#include "launcher/BitmapFace.h"
#include "launcher/ButtonLayout.h"
#include "launcher/ImagePlace.h"

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& str, const std::string& strTail)
{
    return str.size() >= strTail.size() && str.compare(str.size() - strTail.size(), strTail.size(), strTail) == 0;
}

const char kWineRunTag[] = "-wine";

}  // namespace

std::vector<PreviewPicture> ReadManifest(const PreviewSession& s)
{
    std::vector<PreviewPicture> pictures;
    std::istringstream in(ReadTextFile((s.out / "manifest").string()));
    std::string strLine;
    while (std::getline(in, strLine)) {
        PreviewPicture p;
        std::istringstream line(strLine);
        line >> p.strName >> p.strFace;
        std::getline(line >> std::ws, p.strTitle);
        p.pSession = &s;
        if (!p.strName.empty())
            pictures.push_back(p);
    }
    return pictures;
}

std::string FinalName(const PreviewPicture& p)
{
    if (p.pSession->pDisplay != &PaletteDisplay())
        return p.strName;
    std::string strName = p.strName;
    strName.insert(std::string(PaletteDisplay().pszTag).size(), kWineRunTag);
    return strName;
}

std::string Describe(const PreviewPicture& p, const PreviewLauncher& launcher)
{
    const PreviewSession& s = *p.pSession;
    std::string strWhat;
    if (EndsWith(p.strName, "-message"))
        strWhat = "the message box \"" + p.strTitle + "\" shown before the face";
    else if (p.strFace == "message")
        strWhat = "the message box \"" + p.strTitle + "\", and no face after it";
    else if (p.strName == s.strTab)
        strWhat = "the bitmap face with button 1 focused (Tab)";
    else
        strWhat = p.strFace == "bitmap" ? "the bitmap face" : "the chooser face";
    if (s.strDir == "chooser")
        return strWhat + ", run on a copy of " + launcher.strInfoName
            + " whose [Products] section starts with an empty Bitmap= (as on 16 colours or fewer, and with high "
              "contrast on, where Windows draws it in the user's colours), "
            + s.pDisplay->pszName + "; the same in both looks (the launcher's chooser does not depend on "
            "the look, and Wine draws a dialog's frame alike in both)";
    std::string strText = strWhat + ", " + s.pDisplay->pszName + ", " + s.pLook->pszText;
    if (s.nDpi != 96)
        strText += ", at " + std::to_string(s.nDpi * 100 / 96) + " % (" + std::to_string(s.nDpi) + " DPI)";
    if (p.strFace == "dialog" && s.pLook != &kWindowLookTable[0])
        strText += "; the same as in the new look (the launcher's chooser does not depend on the look, and Wine "
                   "draws a dialog's frame alike in both)";
    // Only a picture suffers from Wine's drawing with the static colours.
    if (s.pDisplay == &PaletteDisplay() && p.strFace == "bitmap")
        strText += ": Wine's own run, for the launcher's code path on a palette display (Wine draws every "
                   "colour as the nearest of the 20 static ones, unlike Windows)";
    else if (s.pDisplay == &PaletteDisplay())
        strText += ": Wine's own run";
    return strText;
}

bool ReadShownBitmap(const std::string& strCdFolder, const std::string& strInfoText,
                     std::vector<PaletteColor>* pTable, DibSize* pSize, std::string* pstrName,
                     std::string* pWhy, const char* pszLanguage)
{
    std::string strStored;
    ShownBitmap where = FindShownBitmap(strCdFolder, strInfoText, pstrName, &strStored, pWhy, pszLanguage);
    if (where == ShownBitmap::None)
        *pWhy = "no bitmap is named";
    if (where != ShownBitmap::OnCd)
        return false;
    std::vector<uint8_t> data;
    if (!ReadWholeFile((fs::u8path(strCdFolder) / fs::u8path(strStored)).string(), &data, pWhy))
        return false;
    DibStdIo io(data.data(), data.size());
    uint32_t cbBlock = 0;
    const uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    if (!pBlock) {
        *pWhy = "the launcher's bitmap reader refuses " + *pstrName;
        return false;
    }
    *pSize = DibPlacedSize(pBlock);
    pTable->clear();
    if (DibHasPalette(pBlock)) {
        uint32_t nColors = CountColors(pBlock);
        for (uint32_t i = 0; i < nColors && kInfoHeaderBytes + 4 * (i + 1) <= cbBlock; ++i) {
            const uint8_t* pEntry = pBlock + kInfoHeaderBytes + 4 * i;
            pTable->push_back({ pEntry[2], pEntry[1], pEntry[0] });
        }
    }
    return true;
}

PixelRect PictureInShot(const WindowLook& look, DibSize size)
{
    bool bNewLook = IsNewLook(look.dwVersion);
    WindowSize window = LauncherWindowSize(bNewLook, kWineBorder, kWineBorder, kWineCaption);
    int nFrame = kWineFrame + (bNewLook ? kWineClientEdge : 0);
    Rect client = { 0, 0, window.cx - 2 * nFrame, window.cy - 2 * nFrame - kWineCaption };
    Rect image = CenterImage(client, static_cast<int>(size.cx), static_cast<int>(size.cy));
    Rect buttons[kMaxProducts];
    LayoutButtons(client.right, 1, bNewLook, buttons);
    int nTop = nFrame + kWineCaption;
    return { nFrame + std::max(image.left, 0), nTop + std::max(image.top, 0),
             nFrame + std::min(image.right, buttons[0].left), nTop + std::min(image.bottom, client.bottom) };
}

bool Compute256Colors(const PreviewTools& tools, const fs::path& trueColor, const PixelRect& picture,
                       const std::vector<PaletteColor>& table, const fs::path& work, const fs::path& to,
                       std::string* pWhy)
{
    const fs::path in = work / "computed-in.ppm", out = work / "computed-out.ppm";
    ToolRun run = RunTool(tools.strConvert, { trueColor.string(), "ppm:" + in.string() });
    RgbPixels image;
    std::string strPpm = ReadTextFile(in.string());
    if (run.nExit != 0 || !ParsePpm(std::vector<uint8_t>(strPpm.begin(), strPpm.end()), &image)) {
        *pWhy = "cannot read " + trueColor.string() + ": " + TailOfOutput(run.strOutput);
        return false;
    }
    MapTo256Colors(RealisedSystemPalette(table), picture, &image);
    std::vector<uint8_t> data = FormatPpm(image);
    if (!WriteTextFile(out.string(), std::string(data.begin(), data.end()))) {
        *pWhy = "cannot write " + out.string();
        return false;
    }
    run = RunTool(tools.strConvert, { "ppm:" + out.string(), "-strip", "png:" + to.string() });
    if (run.nExit != 0) {
        *pWhy = TailOfOutput(run.strOutput);
        return false;
    }
    return true;
}

bool PlaceFile(const fs::path& from, const fs::path& to, std::string* pWhy)
{
    std::string strTemp = (to.parent_path() / ("." + to.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(strTemp.data());
    if (fd < 0) {
        *pWhy = "cannot write into " + to.parent_path().string();
        return false;
    }
    close(fd);
    std::error_code ec;
    fs::copy_file(from, strTemp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(strTemp, to, ec);
    if (ec) {
        *pWhy = "cannot write " + to.string() + ": " + ec.message();
        fs::remove(strTemp, ec);
        return false;
    }
    return true;
}

