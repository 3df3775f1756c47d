// portico-cd master: checks a CD folder, gives its disc an autorun.inf when
// it has none, and makes the disc image with xorriso (ISO 9660 with Joliet
// and Rock Ridge names) and, for sticks, a FAT image with dosfstools and
// mtools, both from what check lets onto the disc.
#pragma once
#include <nlohmann/json.hpp>
#include <stdint.h>
#include <string>
#include <vector>
#include "cdtool/shell/Findings.h"

struct MasterOptions
{
    std::string strFolder;
    std::string strIso;
    std::string strLabel;                     // empty: from the launcher's caption
    std::string strUsb;                       // empty: no FAT image
    bool bForce = false;                      // master even when check finds errors
    bool bWriteAutorun = false;               // also put a generated autorun.inf into the folder
    unsigned nCodePage = 1252;                // the users' ANSI code page, that autorun.inf is read in
    bool bCodePageNamed = false;              // given by the author, as check's --code-page
};

struct MasterImage
{
    std::string strFile;
    std::string strFormat;                    // "iso9660" or "fat"
    std::string strLabel;                     // the volume label the image carries
    uintmax_t cb = 0;
};

struct MasterReport
{
    int nStatus = 0;                          // 0 done, 1 refused or failed, 2 misuse or a missing tool
    CFindings findings;                       // check's, and master's notes on autorun.inf and the images
    std::vector<MasterImage> images;          // those written
    std::string strErr;                       // why it stopped, one "FILE: error: text" line each
};

MasterReport MasterCd(const MasterOptions& options);

// The report for pipelines: check's JSON findings, and the images.
nlohmann::json MasterJson(const MasterReport& report);

// Longest volume label of an ISO 9660 image; Windows shows the Joliet
// label, which holds the first 16 characters.
inline constexpr size_t kMaxIsoLabel = 32;
inline constexpr size_t kMaxJolietLabel = 16;

// A UTF-8 text in ISO 9660's letters (upper case, digits, "_" for anything
// else, accented letters without their accents), at most nMax of them: the
// primary volume id, which older systems show.
std::string IsoVolumeId(const std::string& strText, size_t nMax = kMaxIsoLabel);
// The volume label made from a caption (UTF-8): IsoVolumeId's letters, runs
// of "_" made one, at most kMaxJolietLabel of them, so that Windows shows
// all of it.
std::string IsoLabelFromCaption(const std::string& strCaption);
// A UTF-8 text in the ANSI code page, as autorun.inf's label= is read;
// false when the code page cannot hold it or is unknown.
bool TextInCodePage(const std::string& strUtf8, unsigned nCodePage, std::string* pstrOut);
// Text in the ANSI code page as UTF-8; false for bytes it does not define.
bool TextFromCodePage(const std::string& strText, unsigned nCodePage, std::string* pstrUtf8);
// A FAT volume label: at most 11 upper-case letters, digits or "_".
std::string FatLabel(const std::string& strLabel);
// The autorun.inf that master writes: open= and icon= the launcher,
// label=, with CRLF line ends.
std::string AutorunText(const std::string& strLauncher, const std::string& strLabel);
