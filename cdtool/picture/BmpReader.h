// A BMP picture read through SDL's bitmap loader, which takes the kinds
// image editors write.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <memory>
#include <string>
#include "cdtool/picture/PictureReader.h"

std::unique_ptr<PictureReader> OpenBmp(FILE* pFile, const std::string& strPath, uint64_t cbFile, Rgb crBackground,
                                       std::string* pstrError);
