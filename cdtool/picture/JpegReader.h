// A JPEG picture read a row at a time through libjpeg-turbo, at a reduced
// scale where that is enough.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <memory>
#include <string>
#include "cdtool/picture/PictureReader.h"

std::unique_ptr<PictureReader> OpenJpeg(File file, std::string* pstrError);
