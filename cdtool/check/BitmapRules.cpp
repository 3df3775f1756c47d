// The rules over the bitmap face's picture: found on the CD as the launcher
// finds it, read and drawn by the launcher's own bitmap code.
#include <string.h>
#include "model/LauncherKeys.h"
#include "model/InfoFile.h"
#include "medium/MediumNames.h"
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/InfoRules.h"
#include "launcher/DpiScale.h"
#include "launcher/ImagePlace.h"

namespace {

#define GREY "the launcher window shows a grey area where the picture should be"
#define SAVE_BMP                                                                        \
    "make it with portico-cd picture PICTURE {file}, or with ImageMagick: "              \
    "convert PICTURE -resize {size} -alpha off -colors 256 -type Palette BMP3:{file}"

const Rule kFullPath = { RuleId::BitmapFullPath,
                         "the picture {name} is named by a full path: the CD's drive letter differs from one "
                         "computer to the next",
                         "name it relative to the launcher's folder" };
const Rule kNotOnCd = { RuleId::BitmapNotOnCd, "the picture {name} is not on the CD: " GREY,
                        "put it beside the launcher, or correct the name" };
const Rule kCurrentFolder = { RuleId::BitmapCurrentFolder,
                              "the picture {name} is {why}, so it is found from the current folder only, {found}: "
                              "started from {missing}, " GREY,
                              "{fix}" };
const Rule kUnreadable = { RuleId::BitmapUnreadable, "the picture {name} cannot be read: {error}",
                           nullptr };
const Rule kNotRead = { RuleId::BitmapNotRead,
                        "the launcher cannot read the picture {name}: {why}, so " GREY, SAVE_BMP };
const Rule kNoPalette = { RuleId::BitmapNoColorTable,
                          "the picture {name} has {bits} bits per pixel and no colour table, so " GREY, SAVE_BMP };
const Rule kNotDrawn = { RuleId::BitmapNotDrawn,
                         "the launcher cannot draw the picture {name} (its bit count, compression or size is not "
                         "one it draws), so " GREY,
                         SAVE_BMP };
const Rule kTooLarge = { RuleId::BitmapTooLarge,
                         "the picture is {width} x {height} pixels, larger than the 639 x 439 area: {cut} are cut",
                         "make it 639 x 439 at most, with what matters in the 441 pixels left of the buttons" };

// A larger picture that does not load leaves its place to Bitmap's.
#define STRETCHED "where it would be drawn, the launcher stretches Bitmap's picture instead"
const Rule kScaledNotOnCd = { RuleId::BitmapScaledNotOnCd,
                              "{key}'s picture {name} is not on the CD: " STRETCHED,
                              "put it beside the launcher, or correct the name" };
const Rule kScaledNotRead = { RuleId::BitmapScaledNotRead,
                              "the launcher cannot read {key}'s picture {name}: {why}; " STRETCHED,
                              "make the set with portico-cd picture --scales 100,150,200 PICTURE {bitmap}, or this "
                              "one with ImageMagick: convert PICTURE -resize {size} -alpha off -colors 256 -type "
                              "Palette BMP3:{file}" };
const Rule kScaledSize = { RuleId::BitmapScaledSize,
                           "{key}'s picture is {width} x {height} pixels, not {area}, the window's inside at "
                           "{percent} %: {effect}",
                           "make it {area}; portico-cd picture --scales 100,150,200 makes each picture at its size" };

// Why the launcher's reader refused the file, in the author's terms.
std::string RefusalText(const std::vector<uint8_t>& data, DibRefusal why)
{
    auto starts = [&](const char* psz, size_t n) { return data.size() >= n && !memcmp(data.data(), psz, n); };
    if (starts("\x89PNG", 4))
        return "it is a PNG picture";
    if (starts("\xFF\xD8\xFF", 3))
        return "it is a JPEG picture";
    if (starts("GIF8", 4))
        return "it is a GIF picture";
    switch (why) {
    case DibRefusal::HeaderForm: {
        uint32_t nOffset = starts("BM", 2) ? 14 : 0;
        uint32_t nSize = data.size() >= nOffset + 4 ? data[nOffset] | data[nOffset + 1] << 8 |
                                                          data[nOffset + 2] << 16 | uint32_t(data[nOffset + 3]) << 24
                                                    : 0;
        return "its header is of " + std::to_string(nSize) + " bytes" +
               (nSize == 108 ? " (BMP version 4, ImageMagick's default)" : nSize == 124 ? " (BMP version 5)" : "") +
               ", and the launcher reads only the 40-byte and 12-byte forms";
    }
    case DibRefusal::Short:
        return "it is too short to be a bitmap";
    case DibRefusal::ImageSize:
        return "its image size is negative or above 256 MB";
    case DibRefusal::TableSize:
        return "its colour table is too large";
    default:
        return "there is not enough memory";
    }
}

// What of a picture larger than the area (cx by cy) is cut, side by side.
std::string CutText(const Rect& rcImage, int cx = kLauncherClientWidth, int cy = kLauncherClientHeight)
{
    std::string strCut;
    auto part = [&](int n, const char* pszWhere) {
        if (n > 0)
            strCut += (strCut.empty() ? "" : ", ") + std::to_string(n) + " " + pszWhere;
    };
    part(-rcImage.left, "columns on the left");
    part(rcImage.right - cx, "on the right");
    part(-rcImage.top, "rows at the top");
    part(rcImage.bottom - cy, "at the bottom");
    return strCut;
}

// Finds the picture where the launcher's open looks for it: in its own
// folder first, then in the current folder of each way it is started, the
// first of which the plan shows. False when that finds none, with the
// finding.
bool FindBitmap(InfoFileCheck& info, int nScale, const std::string& strName, uint32_t nLine, uint32_t nColumn,
                std::string* pstrStored)
{
    NameBase base = SearchedNameBase(strName.c_str());
    bool bFolder = false;
    std::string strFrom = base == NameBase::DriveTop ? std::string() : info.strBase;
    if (base != NameBase::CurrentFolder && info.folder.FindFrom(strFrom, strName, pstrStored, &bFolder) && !bFolder)
        return true;
    std::string strFound;
    std::string strMissing;
    bool bFirst = false;
    for (size_t i = 0; base != NameBase::DriveTop && i < info.starts.size(); ++i) {
        const LauncherStart& start = info.starts[i];
        std::string strStored;
        bool bThere = info.folder.FindFrom(start.strFolder, strName, &strStored, &bFolder) && !bFolder;
        std::string& strList = bThere ? strFound : strMissing;
        strList += (strList.empty() ? "" : " or ") + (bThere ? start.strHow : start.strWhere);
        if (bThere && i == 0) {
            *pstrStored = strStored;
            bFirst = true;
        }
    }
    if (strFound.empty()) {
        info.Add(nLine, nColumn, nScale ? kScaledNotOnCd : kNotOnCd,
                 { { "name", Quote(strName) }, { "key", kPictureKeys[nScale] } });
        return false;
    }
    info.Add(nLine, nColumn, kCurrentFolder,
             { { "name", Quote(strName) }, { "found", strFound },
               { "why", base == NameBase::CurrentFolder ? "named from the current folder"
                                                        : "not in the launcher's folder" },
               { "missing", strMissing + (strMissing.empty() ? "" : " or ") + "any other folder" },
               { "fix", std::string("put it in the launcher's folder and name it from there") +
                            (base == NameBase::CurrentFolder ? ", without \".\\\"" : "") } });
    return bFirst;
}

std::string AreaText(int nScale)
{
    return std::to_string(kPictureWidth[nScale]) + " x " + std::to_string(kPictureHeight[nScale]);
}

std::string SizeText(int nScale)
{
    return std::to_string(kPictureWidth[nScale]) + "x" + std::to_string(kPictureHeight[nScale]);
}

// The picture of Bitmap (nScale 0), Bitmap150 (1) or Bitmap200 (2): found,
// read and drawn as the launcher does. Bitmap's findings say the area
// stays grey; a larger picture that is missing or unreadable gives way to
// Bitmap's, stretched.
void CheckPicture(InfoFileCheck& info, int nScale, const char* pszName, BitmapShown* pBitmap)
{
    const char* pszKey = kPictureKeys[nScale];
    std::string strName = pszName;
    const ProfileKey* pKey = info.Key(kProductsSection, pszKey);
    uint32_t nLine = pKey ? pKey->nLine : 0;
    uint32_t nColumn = pKey ? info.ValueColumn(*pKey) : 0;
    BitmapShown& bitmap = *pBitmap;
    const std::string strQuoted = Quote(strName);
    if (IsFullPath(strName)) {
        info.Add(nLine, nColumn, kFullPath, { { "name", strQuoted } });
        return;
    }
    std::string strStored;
    if (!FindBitmap(info, nScale, strName, nLine, nColumn, &strStored))
        return;
    bitmap.strPath = info.folder.Shown(strStored);
    std::vector<uint8_t> data;
    std::string strError;
    if (!ReadWholeFile(info.folder.Path(strStored), &data, &strError, kMaxPictureBytes)) {
        info.Add(nLine, nColumn, kUnreadable, { { "name", strQuoted }, { "error", strError } });
        return;
    }
    DibStdIo io(data.data(), data.size());
    uint32_t cbBlock = 0;
    DibRefusal why = DibRefusal::None;
    const uint8_t* pBlock = ReadBitmapFile(io, &cbBlock, &why);
    if (!pBlock) {
        // The fix names the file as the author wrote it.
        info.Add(nLine, nColumn, nScale ? kScaledNotRead : kNotRead,
                 { { "name", strQuoted }, { "why", RefusalText(data, why) }, { "file", strName },
                   { "key", pszKey }, { "size", SizeText(nScale) },
                   { "bitmap", info.Read(kProductsSection, kKeyBitmap) } });
        return;
    }
    uint16_t nBits = pBlock[kBiBitCount] | pBlock[kBiBitCount + 1] << 8;
    DibSize size = DibPlacedSize(pBlock);
    int cx = static_cast<int>(size.cx);
    int cy = static_cast<int>(size.cy);
    const int cxArea = kPictureWidth[nScale];
    const int cyArea = kPictureHeight[nScale];
    Rect rcImage = CenterImage(Rect{ 0, 0, cxArea, cyArea }, cx, cy);
    bitmap.bRead = true;
    bitmap.cx = cx;
    bitmap.cy = cy;
    bitmap.nBits = nBits;
    bitmap.rc = rcImage;
    DibDrawPlan draw;
    if (!DibHasPalette(pBlock)) {
        info.Add(nLine, nColumn, kNoPalette,
                 { { "name", strQuoted }, { "bits", std::to_string(nBits) }, { "file", strName }, { "size", SizeText(nScale) } });
        return;
    }
    if (!PlanDibDraw(pBlock, cbBlock, &draw)) {
        info.Add(nLine, nColumn, kNotDrawn, { { "name", strQuoted }, { "file", strName }, { "size", SizeText(nScale) } });
        return;
    }
    bitmap.bPicture = true;
    if (!nScale) {
        if (cx > cxArea || cy > cyArea)
            info.Add(nLine, nColumn, kTooLarge,
                     { { "width", std::to_string(cx) }, { "height", std::to_string(cy) }, { "cut", CutText(rcImage) } });
        return;
    }
    if (cx == cxArea && cy == cyArea)
        return;
    std::string strEffect;
    if (cx > cxArea || cy > cyArea)
        strEffect = CutText(rcImage, cxArea, cyArea) + " are cut";
    if (cx < cxArea || cy < cyArea)
        strEffect += (strEffect.empty() ? "" : ", and ") + std::string("black borders show around it");
    info.Add(nLine, nColumn, kScaledSize,
             { { "key", pszKey }, { "width", std::to_string(cx) }, { "height", std::to_string(cy) },
               { "area", AreaText(nScale) }, { "percent", std::to_string(kPictureDpi[nScale] * 100 / kBaseDpi) },
               { "effect", strEffect } });
}

}  // namespace

void CheckBitmap(InfoFileCheck& info, const BitmapFaceSettings& face, BitmapShown* pBitmap)
{
    CheckPicture(info, 0, face.szBitmap, pBitmap);
    // Older launchers read neither key; an absent one leaves its scales to the others.
    for (int nScale = 1; nScale < kPictureScales; ++nScale) {
        BitmapShown larger;
        if (face.aszLarger[nScale - 1][0])
            CheckPicture(info, nScale, face.aszLarger[nScale - 1], &larger);
    }
}
