// portico-cd picture: turns an author's picture into the launcher's
// background bitmap, scaled, reduced to 256 colours with the static colours
// in place, and placed so that the launcher's centring puts it where it is
// meant to be.
#pragma once
#include <string>
#include "cdtool/picture/RgbImage.h"
#include "classlib/Rect.h"

enum class PictureFit
{
    kFit,                                     // all of the picture, margins in the background colour
    kFill,                                    // the whole area, the overflow cut off evenly
};

struct PictureOptions
{
    std::string strInput;
    std::string strOutput;
    PictureFit fit = PictureFit::kFit;
    int cxArea = 0;                           // 0 x 0: the part left of the button column
    int cyArea = 0;
    Rgb crBackground = { 0, 0, 0 };           // the launcher's backdrop is black
    int nDpi = 96;                            // the display the bitmap is made for: 144 for 150 %
};

// Largest area that --size takes, each way.
inline constexpr int kMaxAreaSide = 4096;

// The launcher's client area at nDpi, and the part of it that the buttons
// leave visible.
Rect ClientArea(int nDpi = 96);
Rect VisibleImageArea(int nDpi = 96);

// Where a picture area of cx x cy pixels goes. An area that fits in the
// visible part is centred there: the bitmap is then as large as the client
// area, so that the launcher's centring puts it at the client area's corner,
// and the area lies inside it at rcArea. A larger area is the bitmap itself,
// centred by the launcher over the whole client area.
struct PicturePlan
{
    int cxBitmap;
    int cyBitmap;
    Rect rcArea;                              // in the bitmap
};
PicturePlan PlanPicture(int cxArea, int cyArea, int nDpi = 96);

// "441x439" (also with X or a multiplication sign), each side 1 to kMaxAreaSide.
bool ParseSizeText(const std::string& strText, int* pcx, int* pcy);
// The numeric forms "#RRGGBB", "RRGGBB", "#RGB", "R,G,B" (each 0 to 255),
// and of names only "black" and "white", the launcher's own.
bool ParseColorText(const std::string& strText, Rgb* pcr);

struct PictureFailure
{
    std::string strFile;                      // the input or the output; empty for misuse
    std::string strText;
};

// What was made, for the author.
struct PictureReport
{
    int cxBitmap = 0;
    int cyBitmap = 0;
    int nColors = 0;                         // the table's entries
    int nColorsUsed = 0;
    int cxSource = 0;                         // the picture as seen, turned
    int cySource = 0;
    int nOrientation = 1;                     // EXIF's number; 1 as stored
    Rect rcOnScreen = {};                     // the scaled picture in the launcher's client area
    double dScale = 1.0;                      // output pixels per picture pixel
};

// The first step of MakePicture, before the colours are reduced: the
// picture decoded, turned as it is seen, and scaled to the size it takes in
// a cxArea x cyArea area; *prcPicture is where it lies in the area. The
// report gets the picture's size, orientation and scale.
bool ScalePicture(const PictureOptions& options, int cxArea, int cyArea, RgbImage* pScaled, Rect* prcPicture,
                  PictureReport* pReport, std::string* pstrError);

// Enlarging by more than this is warned about: the picture will look soft.
inline constexpr double kMaxSharpScale = 2.0;

// Makes the bitmap. Nothing is written unless everything succeeded; the
// input is never the output.
bool MakePicture(const PictureOptions& options, PictureFailure* pFailure, PictureReport* pReport = nullptr);
