// The lines that say what picture made, and the warnings about it: what the
// bitmap holds, where the picture lies in the launcher's window, and what of
// it is cut or soft.
#pragma once
#include <string>
#include "cdtool/picture/Picture.h"

std::string PictureReportText(const PictureOptions& options, const PictureReport& report);
std::string PictureWarningText(const PictureOptions& options, const PictureReport& report);
