// portico-cd picture: turns an author's picture into the launcher's
// background bitmap, scaled, reduced to 256 colours with the static colours
// in place, and placed so that the launcher's centring puts it where it is
// meant to be.
#pragma once
#include <string>
#include "cdtool/RgbImage.h"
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
};

// Largest area that --size takes, each way.
inline constexpr int kMaxAreaSide = 4096;

// The part of the launcher's client area that the buttons leave visible.
Rect VisibleImageArea();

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
PicturePlan PlanPicture(int cxArea, int cyArea);

// "441x439" (also with X or a multiplication sign), each side 1 to kMaxAreaSide.
bool ParseSizeText(const std::string& strText, int* pcx, int* pcy);
// "#RRGGBB", "RRGGBB", "R,G,B" (each 0 to 255), "black" or "white".
bool ParseColourText(const std::string& strText, Rgb* pcr);

struct PictureFailure
{
    std::string strFile;                      // the input or the output
    std::string strText;
};

// Makes the bitmap. Nothing is written unless everything succeeded.
bool MakePicture(const PictureOptions& options, PictureFailure* pFailure);
