// The folders that portico-cd preview runs the launcher in.
#include "cdtool/preview/PreviewStage.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include "model/InfoFile.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"

namespace fs = std::filesystem;

std::vector<PreviewLauncher> FindPreviewLaunchers(const std::string& strCdFolder)
{
    std::vector<PreviewLauncher> launchers;
    CCdFolder folder;
    std::string strError;
    if (!folder.Open(strCdFolder, &strError))
        return launchers;
    for (const CdEntry& entry : folder.Top()) {
        if (entry.bFolder || entry.strName.size() <= 3 || !EndsWithNoCase(entry.strName, ".CD"))
            continue;
        PreviewLauncher l;
        l.strStem = entry.strName.substr(0, entry.strName.size() - 3);
        l.strInfoName = entry.strName;
        // The platform finds files without regard to case, and so does Wine.
        std::string strStored;
        l.bBuiltLauncher = !folder.Find(l.strStem + ".EXE", &strStored, nullptr);
        l.strExeName = l.bBuiltLauncher ? l.strStem + ".EXE" : strStored;
        launchers.push_back(l);
    }
    return launchers;
}

bool EmptyTheBitmapKey(const std::string& strText, std::string* pResult)
{
    // Wine shows the preview, so its reading of a UTF-8 byte-order mark holds:
    // the mark is no part of the first line.
    CProfileFile file;
    file.Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size(), Utf8MarkRule::AsWine);
    const ProfileSection* pSection = file.FindSection(kProductsSection);
    // A UTF-16 file's text is not its bytes, so offsets into it are no use here.
    if (!pSection || !pSection->nLine || file.Encoding() == ProfileEncoding::Utf16LE
        || file.Encoding() == ProfileEncoding::Utf16BE)
        return false;
    size_t nMark = file.Encoding() == ProfileEncoding::Utf8Mark ? 3 : 0;
    size_t nEnd = strText.find_first_of("\r\n", pSection->nLineStart + nMark);
    if (nEnd == std::string::npos)
        nEnd = strText.size();
    *pResult = strText.substr(0, nEnd) + "\r\nBitmap=" + strText.substr(nEnd);
    return true;
}

bool StageWindowsReading(const std::string& strText, std::string* pResult)
{
    static const char kMark[] = "\xEF\xBB\xBF";
    if (strText.compare(0, 3, kMark) != 0)
        return false;
    *pResult = "\xEF\xBB\xBE" + strText.substr(3);
    return true;
}

bool MakePreviewView(const std::string& strCdFolder, const PreviewLauncher& launcher,
                     const std::string& strBuiltLauncher, const std::string* pstrInfoText,
                     const std::string& strDir, std::string* pWhy)
{
    std::error_code ec;
    fs::create_directories(strDir, ec);
    if (ec) {
        *pWhy = "cannot make " + strDir + ": " + ec.message();
        return false;
    }
    const fs::path cd = fs::absolute(strCdFolder);
    for (const fs::directory_entry& e : fs::directory_iterator(cd, ec)) {
        std::string strName = e.path().filename().string();
        std::error_code ecType;
        if (pstrInfoText && strName == launcher.strInfoName)
            continue;
        if (!e.is_regular_file(ecType) && !e.is_directory(ecType))
            continue;
        fs::create_symlink(e.path(), fs::path(strDir) / strName, ec);
        if (ec) {
            *pWhy = "cannot link " + e.path().string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        *pWhy = "cannot read " + cd.string() + ": " + ec.message();
        return false;
    }
    if (launcher.bBuiltLauncher) {
        fs::copy_file(strBuiltLauncher, fs::path(strDir) / launcher.strExeName, ec);
        if (ec) {
            *pWhy = "cannot copy the launcher " + strBuiltLauncher + ": " + ec.message();
            return false;
        }
    }
    if (pstrInfoText) {
        std::ofstream out(fs::path(strDir) / launcher.strInfoName, std::ios::binary);
        out << *pstrInfoText;
        if (!out.flush()) {
            *pWhy = "cannot write the copy of " + launcher.strInfoName;
            return false;
        }
    }
    return true;
}

std::string ReadTextFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteTextFile(const std::string& strPath, const std::string& strText)
{
    std::ofstream out(strPath, std::ios::binary);
    out << strText;
    return static_cast<bool>(out.flush());
}
