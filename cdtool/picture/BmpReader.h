// A BMP picture read through SDL's bitmap loader, which takes the kinds
// image editors write.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>
#include "cdtool/picture/PictureReader.h"

// pFile reads the bytes pBytes holds.
std::unique_ptr<PictureReader> OpenBmp(FILE* pFile, std::shared_ptr<const std::vector<uint8_t>> pBytes, Rgb crBackground,
                                       std::string* pstrError);
