// The pictures of portico-cd preview: what the sessions saved, their names
// and what each shows, the 256-colour pictures computed from the
// true-colour ones, and their way into the output folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "bitmap/DibDrawPlan.h"
#include "cdtool/preview/PreviewPalette.h"
#include "cdtool/preview/PreviewSessions.h"
#include "cdtool/preview/PreviewStage.h"

// One picture a session saved, from its manifest line "NAME FACE TITLE".
struct PreviewPicture
{
    std::string strName;
    std::string strFace;
    std::string strTitle;
    const PreviewSession* pSession;
};

std::vector<PreviewPicture> ReadManifest(const PreviewSession& s);

// The name a picture is saved under (without the launcher's stem): a
// session on 256 colours shows Wine's own drawing, which the computed
// picture stands beside.
std::string FinalName(const PreviewPicture& p);

// What a picture shows, for the line that names it.
std::string Describe(const PreviewPicture& p, const PreviewLauncher& launcher);

// The bitmap the launcher shows for this information file, as it opens it
// from the CD's top folder: its colour table and size. False with the
// reason when it cannot be read. With a language, the one its variants name.
bool ReadShownBitmap(const std::string& strCdFolder, const std::string& strInfoText,
                     std::vector<PaletteColor>* pTable, DibSize* pSize, std::string* pstrName,
                     std::string* pWhy, const char* pszLanguage = nullptr);

// Where the picture lies in a shot of the bitmap face: centred in the
// client area, as the launcher puts it, and left of the product buttons.
PixelRect PictureInShot(const WindowLook& look, DibSize size);

// The 256-colour picture computed from the true-colour one, with work as
// the folder for ImageMagick's files.
bool Compute256Colors(const PreviewTools& tools, const std::filesystem::path& trueColor,
                       const PixelRect& picture, const std::vector<PaletteColor>& table,
                       const std::filesystem::path& work, const std::filesystem::path& to, std::string* pWhy);

// Puts the file from into to whole or not at all: copied beside it under a
// name no other run uses, then renamed. False with the reason in *pWhy.
bool PlaceFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* pWhy);
