// A PNG picture read a row at a time through libpng, its transparent parts
// composited over the background, true to its own colour chunks.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <memory>
#include <string>
#include "cdtool/picture/PictureReader.h"

std::unique_ptr<PictureReader> OpenPng(File file, Rgb crBackground, std::string* pstrError);
