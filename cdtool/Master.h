// portico-cd master: checks a CD folder, gives it an autorun.inf when it has
// none, and makes the disc image with xorriso (ISO 9660 with Joliet and Rock
// Ridge names) and, for sticks, a FAT image with dosfstools and mtools.
#pragma once
#include <string>

struct MasterOptions
{
    std::string strFolder;
    std::string strIso;
    std::string strLabel;                     // empty: from the launcher's caption
    std::string strUsb;                       // empty: no FAT image
    bool bForce = false;                      // master even when check finds errors
};

struct MasterReport
{
    int nStatus = 0;                          // 0 done, 1 refused or failed, 2 misuse or a missing tool
    std::string strOut;                       // findings, notes and the image sizes
    std::string strErr;                       // errors
};

MasterReport MasterCd(const MasterOptions& options);

// Longest volume label of an ISO 9660 image; Windows shows the Joliet
// label, which holds the first 16 characters.
inline constexpr size_t kMaxIsoLabel = 32;
inline constexpr size_t kMaxJolietLabel = 16;

// The volume label made from a caption: ISO 9660's letters (upper case,
// digits, "_" for anything else), at most kMaxJolietLabel of them, so that
// Windows shows all of it.
std::string IsoLabelFromCaption(const std::string& strCaption);
// A FAT volume label: at most 11 upper-case letters, digits or "_".
std::string FatLabel(const std::string& strLabel);
// The autorun.inf that master writes: open= and icon= the launcher,
// label=, with CRLF line ends.
std::string AutorunText(const std::string& strLauncher, const std::string& strLabel);
