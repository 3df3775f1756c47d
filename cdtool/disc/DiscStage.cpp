// Laying out the disc for the image tools (see DiscStage.h).
#include "cdtool/disc/DiscStage.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <system_error>
#include "cdtool/disc/DiscAutorun.h"

namespace fs = std::filesystem;

std::string FatLongName(const std::string& strName)
{
    std::string str;
    for (size_t i = 0; i < strName.size();) {
        uint8_t b = static_cast<uint8_t>(strName[i]);
        size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        bool bOk = n != 0 && i + n <= strName.size();
        for (size_t k = 1; bOk && k < n; ++k)
            bOk = (static_cast<uint8_t>(strName[i + k]) & 0xC0) == 0x80;
        if (!bOk || b < 0x20 || (n == 1 && strchr("\"*/:<>?\\|", b))) {
            str += '_';
            i += bOk ? n : 1;
            continue;
        }
        str.append(strName, i, n);
        i += n;
    }
    while (!str.empty() && (str.back() == '.' || str.back() == ' '))
        str.pop_back();
    return str.empty() ? std::string("_") : str;
}

namespace {

// Each part of a stored path through FatLongName.
std::string FatPath(const std::string& strStored)
{
    std::string strPath;
    for (size_t nFrom = 0; nFrom <= strStored.size();) {
        size_t nEnd = std::min(strStored.find('/', nFrom), strStored.size());
        strPath += (strPath.empty() ? "" : "/") + FatLongName(strStored.substr(nFrom, nEnd - nFrom));
        nFrom = nEnd + 1;
    }
    return strPath;
}

}  // namespace

// The disc as a folder of its own in the temporary folder: each folder made
// anew, each file a link to the checked file whose contents go there, and
// the generated autorun.inf, if any, as a file. The images are made from
// it, so that neither tool ever meets a link of the author's or a special
// file, and nothing is written into the author's folder. bFat: under the
// names a FAT image can hold, which mcopy refuses otherwise.
bool StageDisc(const DiscTree& tree, const fs::path& stage, const std::string& strAutorun, bool bFat,
               std::string* pstrError)
{
    std::error_code ec;
    fs::create_directory(stage, ec);
    for (const DiscEntry& entry : tree.entries) {
        if (ec)
            break;
        fs::path path = stage / fs::u8path(bFat ? FatPath(entry.strStored) : entry.strStored);
        if (entry.bFolder)
            fs::create_directory(path, ec);
        else if (!fs::exists(fs::symlink_status(path, ec)))   // two names may be one on FAT: the first stays
            fs::create_symlink(fs::u8path(entry.strSource), path, ec);
    }
    if (!ec && !strAutorun.empty()) {
        FILE* pFile = fopen((stage / kAutorunName).c_str(), "wbx");
        if (!pFile || fwrite(strAutorun.data(), 1, strAutorun.size(), pFile) != strAutorun.size())
            ec = std::error_code(errno, std::generic_category());
        if (pFile && fclose(pFile) != 0)
            ec = std::error_code(errno, std::generic_category());
    }
    if (ec) {
        *pstrError = "cannot lay out the disc in " + stage.string() + ": " + ec.message();
        return false;
    }
    return true;
}
