// The disc laid out as a folder of its own, that the image tools make the
// images from, and the names a FAT image can hold.
#pragma once
#include <filesystem>
#include <string>
#include "cdtool/check/DiscTree.h"

// A name as a FAT long name can hold it: "_" for what it cannot (" * / : <
// > ? \ | control characters, bytes that are not UTF-8), without the dots
// and blanks at its end that Windows drops.
std::string FatLongName(const std::string& strName);

// Each folder of the tree made anew under stage, each file a link to the
// checked file whose contents go there, and strAutorun, unless empty, as
// autorun.inf. bFat: under the names a FAT image can hold.
bool StageDisc(const DiscTree& tree, const std::filesystem::path& stage, const std::string& strAutorun, bool bFat,
               std::string* pstrError);
