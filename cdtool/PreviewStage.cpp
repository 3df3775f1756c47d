// The folders that portico-cd preview runs the launcher in.
#include "cdtool/PreviewStage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether one line (without its end) is the header of the Products section.
bool IsProductsHeader(const std::string& strLine)
{
    size_t nStart = 0;
    while (nStart < strLine.size() && IsBlank(strLine[nStart]))
        ++nStart;
    if (nStart == strLine.size() || strLine[nStart] != '[')
        return false;
    size_t nEnd = strLine.find(']', nStart);
    if (nEnd == std::string::npos)
        return false;
    std::string strName = strLine.substr(nStart + 1, nEnd - nStart - 1);
    while (!strName.empty() && IsBlank(strName.back()))
        strName.pop_back();
    size_t nFirst = 0;
    while (nFirst < strName.size() && IsBlank(strName[nFirst]))
        ++nFirst;
    return Upper(strName.substr(nFirst)) == "PRODUCTS";
}

bool ReadFile(const fs::path& path, std::string* pText)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *pText = ss.str();
    return !in.bad();
}

}  // namespace

std::vector<PreviewLauncher> FindPreviewLaunchers(const std::string& strCdFolder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(strCdFolder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());

    std::vector<PreviewLauncher> launchers;
    for (const std::string& strName : names) {
        std::string strUpper = Upper(strName);
        if (strUpper.size() <= 3 || strUpper.compare(strUpper.size() - 3, 3, ".CD") != 0
            || fs::is_directory(fs::path(strCdFolder) / strName, ec))
            continue;
        PreviewLauncher l;
        l.strStem = strName.substr(0, strName.size() - 3);
        l.strInfoName = strName;
        l.strExeName = l.strStem + ".EXE";
        l.bBuiltLauncher = true;
        // The platform finds files without regard to case, and so does Wine.
        const std::string strWant = Upper(l.strExeName);
        for (const std::string& strOther : names)
            if (Upper(strOther) == strWant) {
                l.strExeName = strOther;
                l.bBuiltLauncher = false;
            }
        launchers.push_back(l);
    }
    return launchers;
}

bool EmptyTheBitmapKey(const std::string& strText, std::string* pResult)
{
    // Wine reads a UTF-8 file with a byte-order mark as UTF-8: the mark is
    // not part of the first line.
    size_t nPos = strText.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (nPos < strText.size()) {
        size_t nEnd = strText.find_first_of("\r\n", nPos);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        if (IsProductsHeader(strText.substr(nPos, nEnd - nPos))) {
            *pResult = strText.substr(0, nEnd) + "\r\nBitmap=" + strText.substr(nEnd);
            return true;
        }
        nPos = nEnd;
        if (nPos < strText.size() && strText[nPos] == '\r')
            ++nPos;
        if (nPos < strText.size() && strText[nPos] == '\n')
            ++nPos;
    }
    return false;
}

bool MakePreviewView(const std::string& strCdFolder, const PreviewLauncher& launcher,
                     const std::string& strBuiltLauncher, bool bChooser, const std::string& strDir,
                     std::string* pWhy)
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
        if (bChooser && strName == launcher.strInfoName)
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
    if (bChooser) {
        std::string strText, strEdited;
        if (!ReadFile(cd / launcher.strInfoName, &strText)) {
            *pWhy = "cannot read " + (cd / launcher.strInfoName).string();
            return false;
        }
        if (!EmptyTheBitmapKey(strText, &strEdited)) {
            *pWhy = launcher.strInfoName + " has no [Products] section";
            return false;
        }
        std::ofstream out(fs::path(strDir) / launcher.strInfoName, std::ios::binary);
        out << strEdited;
        if (!out.flush()) {
            *pWhy = "cannot write the copy of " + launcher.strInfoName;
            return false;
        }
    }
    return true;
}
