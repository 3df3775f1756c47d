// The folders that portico-cd preview runs the launcher in.
#include "cdtool/preview/PreviewStage.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <memory>
#include "model/FacePlans.h"
#include "model/InfoFile.h"
#include "model/LauncherKeys.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "launcher/BitmapFace.h"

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

bool InsertBitmapKey(const std::string& strText, const std::string& strValue, std::string* pResult,
                     const char* pszLanguage, const char* pszKey)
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
    // The language's variants of [Products] get the key too, each as its
    // first: the launcher asks them first.
    std::vector<const ProfileSection*> sections = { pSection };
    std::string strTag = pszLanguage ? pszLanguage : "";
    for (size_t nEnd : { strTag.size(), strTag.find('-') }) {
        if (strTag.empty() || nEnd == std::string::npos)
            continue;
        std::string strVariant = std::string(kProductsSection) + "." + strTag.substr(0, nEnd);
        const ProfileSection* pVariant = file.FindSection(strVariant.c_str());
        if (pVariant && pVariant->nLine)
            sections.push_back(pVariant);
    }
    std::sort(sections.begin(), sections.end(),
              [](const ProfileSection* a, const ProfileSection* b) { return a->nLineStart > b->nLineStart; });
    sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
    size_t nMark = file.Encoding() == ProfileEncoding::Utf8Mark ? 3 : 0;
    *pResult = strText;
    for (const ProfileSection* p : sections) {
        size_t nEnd = pResult->find_first_of("\r\n", p->nLineStart + nMark);
        if (nEnd == std::string::npos)
            nEnd = pResult->size();
        pResult->insert(nEnd, std::string("\r\n") + pszKey + "=" + strValue);
    }
    return true;
}

bool EmptyTheBitmapKey(const std::string& strText, std::string* pResult, const char* pszLanguage)
{
    return InsertBitmapKey(strText, "", pResult, pszLanguage);
}

ShownBitmap FindShownBitmap(const std::string& strCdFolder, const std::string& strInfoText, std::string* pstrName,
                            std::string* pstrStored, std::string* pWhy, const char* pszLanguage, int nPicture)
{
    // The name the launcher's bitmap face opens, as the CD model reads it
    // (Wine runs the launcher in code page 1252 here).
    CProfileFile info;
    info.Parse(reinterpret_cast<const uint8_t*>(strInfoText.data()), strInfoText.size(), Utf8MarkRule::AsWine);
    SettingsSource settings = ProfileSettings(info, pszLanguage);
    StartReads reads;
    ReadStartReads(settings, &reads);
    auto pFace = std::make_unique<BitmapFaceSettings>();
    ReadBitmapFace(settings, reads, true, 1252, StepSingleByte, pFace.get());
    const char* szBitmap = nPicture ? pFace->aszLarger[nPicture - 1] : pFace->szBitmap;
    *pstrName = szBitmap;
    pstrStored->clear();
    if (pstrName->empty())
        return ShownBitmap::None;
    if (IsFullPath(szBitmap)) {
        *pWhy = *pstrName + " is a full path, which leads off the CD";
        return ShownBitmap::LeadsOut;
    }
    CCdFolder folder;
    bool bFolder = false;
    if (!folder.Open(strCdFolder, pWhy))
        return ShownBitmap::NotOnCd;
    if (!folder.Find(szBitmap, pstrStored, &bFolder) || bFolder) {
        *pWhy = *pstrName + " is not on the CD";
        return ShownBitmap::NotOnCd;
    }
    // The disc holds what a link inside the folder points to, and nothing
    // outside it.
    std::error_code ec;
    const fs::path root = fs::canonical(fs::u8path(strCdFolder), ec);
    const fs::path real = fs::canonical(fs::u8path(folder.Path(*pstrStored)), ec);
    if (ec || std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end()) {
        *pWhy = *pstrName + " leads out of the CD folder";
        return ShownBitmap::LeadsOut;
    }
    if (!fs::is_regular_file(real, ec)) {
        *pWhy = *pstrName + " is not a regular file";   // a fifo would never end
        return ShownBitmap::LeadsOut;
    }
    return ShownBitmap::OnCd;
}

namespace {

uint32_t ReadLe32(const std::vector<uint8_t>& b, size_t nAt)
{
    return nAt + 4 <= b.size() ? b[nAt] | (b[nAt + 1] << 8) | (b[nAt + 2] << 16) | (static_cast<uint32_t>(b[nAt + 3]) << 24)
                               : 0;
}

}  // namespace

bool IsKitLauncherBytes(const std::vector<uint8_t>& program, const std::vector<uint8_t>& kit)
{
    if (program == kit)
        return true;
    // The PE32 optional header follows "PE\0\0" and the 20-byte file header:
    // its checksum at 64, the certificate table's file offset and size at 128.
    const size_t nOptional = ReadLe32(kit, 0x3C) + 24;
    const size_t nChecksum = nOptional + 64, nCertificates = nOptional + 128;
    const size_t nSigned = ReadLe32(program, nCertificates);
    if (kit.size() < nCertificates + 8 || ReadLe32(kit, nCertificates + 4) != 0 || nSigned < kit.size()
        || nSigned - kit.size() >= 8 || nSigned + ReadLe32(program, nCertificates + 4) != program.size())
        return false;
    for (size_t i = 0; i < nSigned; ++i) {
        bool bHeader = (i >= nChecksum && i < nChecksum + 4) || (i >= nCertificates && i < nCertificates + 8);
        if (!bHeader && program[i] != (i < kit.size() ? kit[i] : 0))
            return false;
    }
    return true;
}

bool IsKitLauncher(const std::string& strPath, const std::string& strKitLauncher)
{
    std::vector<uint8_t> program, kit;
    std::string strWhy;
    return ReadWholeFile(strPath, &program, &strWhy, kMaxPictureBytes)
        && ReadWholeFile(strKitLauncher, &kit, &strWhy, kMaxPictureBytes) && IsKitLauncherBytes(program, kit);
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
                     const std::string& strKitLauncher, const std::string& strInfoText,
                     const std::vector<std::string>& picturesStored, const std::string& strDir, std::string* pWhy)
{
    std::error_code ec;
    const fs::path dir = fs::u8path(strDir);
    fs::create_directories(dir, ec);
    if (ec) {
        *pWhy = "cannot make " + strDir + ": " + ec.message();
        return false;
    }
    fs::copy_file(fs::u8path(strKitLauncher), dir / fs::u8path(launcher.strExeName), ec);
    if (ec) {
        *pWhy = "cannot copy the launcher " + strKitLauncher + ": " + ec.message();
        return false;
    }
    if (!WriteTextFile((dir / fs::u8path(launcher.strInfoName)).string(), strInfoText)) {
        *pWhy = "cannot write the copy of " + launcher.strInfoName;
        return false;
    }
    for (const std::string& strStored : picturesStored) {
        std::vector<uint8_t> bitmap;
        std::string strWhy;
        const fs::path to = dir / fs::u8path(strStored);
        fs::create_directories(to.parent_path(), ec);
        if (!ReadWholeFile((fs::u8path(strCdFolder) / fs::u8path(strStored)).string(), &bitmap, &strWhy,
                           kMaxPictureBytes)) {
            *pWhy = "cannot read the bitmap " + strStored + ": " + strWhy;
            return false;
        }
        if (ec || !WriteTextFile(to.string(), std::string(bitmap.begin(), bitmap.end()))) {
            *pWhy = "cannot copy the bitmap " + strStored + " into " + strDir;
            return false;
        }
    }
    return true;
}

std::string WineCacheFolder(const char* pszRoot, const char* pszXdgCache, const char* pszHome)
{
    auto absolute = [](const char* psz) { return psz && psz[0] == '/'; };
    if (pszRoot && *pszRoot)
        return pszRoot;
    if (absolute(pszXdgCache))
        return std::string(pszXdgCache) + "/portico-cd/wine";
    // A HOME of "/" is a service's, whose /.cache is nobody's to fill.
    if (absolute(pszHome) && std::string(pszHome).find_first_not_of('/') != std::string::npos)
        return std::string(pszHome) + "/.cache/portico-cd/wine";
    return std::string();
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
