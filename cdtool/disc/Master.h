// portico-cd master: checks a CD folder, gives its disc an autorun.inf when
// it has none, and makes the disc image with xorriso (ISO 9660 with Joliet
// and Rock Ridge names) and, for sticks, a FAT image with dosfstools and
// mtools, both from what check lets onto the disc.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "cdtool/shell/Findings.h"
#include "cdtool/disc/VolumeLabel.h"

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
