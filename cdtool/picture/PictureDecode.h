// Reads an author's picture, PNG, JPEG or BMP, a row of RGB at a time: PNG
// through libpng's row reading, JPEG through libjpeg-turbo (at a reduced
// scale where that is enough), BMP through SDL's bitmap loader, which takes
// the kinds image editors write. The EXIF orientation comes with it.
#pragma once
#include <memory>
#include <string>
#include "cdtool/picture/PictureReader.h"

// Opens strPath and reads its header. On failure returns null with the
// reason, for the author, in *pstrError.
std::unique_ptr<PictureReader> OpenPicture(const std::string& strPath, Rgb crBackground, std::string* pstrError);
