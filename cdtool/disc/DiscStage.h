// The disc laid out as a folder of its own beside the image, which xorriso
// and mcopy make the images from: each file opened once, without following
// links, and checked to be the one the scan saw, so that nothing swapped in
// meanwhile (a link to a file outside the CD folder) goes on the disc.
#pragma once
#include <filesystem>
#include <string>
#include "cdtool/check/DiscTree.h"

inline constexpr char kAutorunName[] = "autorun.inf";

// A name as a FAT long name can hold it: "_" for what it cannot (" * / : <
// > ? \ | control characters, bytes that are not UTF-8), without the dots
// and blanks at its end that Windows drops.
std::string FatLongName(const std::string& strName);

// Makes stage the disc: each folder made anew, each file the one the scan
// saw, opened from the CD folder without following a link and hard-linked
// or copied from what was opened, and the generated autorun.inf, if any.
// False with the reason in *pstrError, naming the file, when one is no
// longer the regular file the scan saw.
bool StageDisc(const DiscTree& tree, const std::filesystem::path& stage, const std::string& strAutorun,
               std::string* pstrError);

// The same disc under the names a FAT image can hold, which mcopy refuses
// otherwise: links to the files of isoStage, made by StageDisc.
bool StageFatDisc(const DiscTree& tree, const std::filesystem::path& isoStage,
                  const std::filesystem::path& stage, const std::string& strAutorun, std::string* pstrError);
