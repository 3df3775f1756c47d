// portico-cd check: the CD folder, its launchers and their information files.
#include "cdtool/CdCheck.h"
#include <string.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include "app/CommandLine.h"
#include "app/InfoFile.h"
#include "app/LaunchFlow.h"
#include "app/ProfileFile.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "cdtool/CdFolder.h"
#include "cdtool/TextChecks.h"
#include "cdtool/TextFit.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/ImagePlace.h"
#include "launcher/ProductColumn.h"
#include "res/resource.h"
#include "res/strings.h"

using nlohmann::json;

namespace {

// The launcher's string-table messages that the checker names.
const char* ReportText(unsigned nId)
{
    switch (nId) {
    case IDS_NO_INFO_FILE: return TEXT_NO_INFO_FILE;
    case IDS_NO_START: return TEXT_NO_START;
    case IDS_START_FAILED: return TEXT_START_FAILED;
    case IDS_TOO_MANY: return TEXT_TOO_MANY;
    case IDS_ONE_PRODUCT: return TEXT_ONE_PRODUCT;
    }
    return "";
}

std::string Report(unsigned nId)
{
    return "message " + std::to_string(nId) + " \"" + ReportText(nId) + "\"";
}

// The launcher's own text in its string table, as stored there (UTF-16):
// how a copy of the launcher under any name is known.
bool IsLauncherExe(const std::vector<uint8_t>& data)
{
    static const char kMarker[] = "Unable to find CD information file";
    std::string wide;
    for (const char* p = kMarker; *p; ++p) {
        wide += *p;
        wide += '\0';
    }
    return std::search(data.begin(), data.end(), wide.begin(), wide.end()) != data.end();
}

// The launcher is some 40 KB; a setup program of many megabytes is not it.
const size_t kMaxLauncherBytes = 4 << 20;

bool EndsWithNoCase(const std::string& str, const char* pszTail)
{
    size_t n = strlen(pszTail);
    return str.size() >= n && UpperAscii(str.substr(str.size() - n)) == UpperAscii(pszTail);
}

// The information file's name for a launcher's name, as the launcher makes it.
std::string InfoFileNameOf(const std::string& strExe)
{
    std::vector<char> buf(strExe.begin(), strExe.end());
    buf.push_back('\0');
    EndAtLastDot(buf.data(), StepSingleByte);
    return std::string(buf.data()) + ".CD";
}

std::string FolderOf(const std::string& strStored)
{
    size_t n = strStored.rfind('/');
    return n == std::string::npos ? std::string() : strStored.substr(0, n);
}

std::string NameOf(const std::string& strStored)
{
    size_t n = strStored.rfind('/');
    return n == std::string::npos ? strStored : strStored.substr(n + 1);
}

// A start-up message, whatever the display.
void ShowOnEveryDisplay(unsigned nId, json* pPlan)
{
    for (const char* pszDisplay : { "true colour", "256 colours", "16 colours" })
        (*pPlan)["displays"].push_back({ { "display", pszDisplay }, { "face", "message" }, { "report", nId },
                                         { "reportText", ReportText(nId) } });
}

const char* const kProductsKeys[] = { "Count", "Bitmap", "Caption", "Cancel", "r", "g", "b",
                                      "Product1", "Product2", "Product3", "Product4", "Product5", "Product6" };
const char* const kProductKeys[] = { "Setup", "Minimize", "Open", "Button", "Description", "Button2" };

bool ReadSettingFromProfile(void* p, const char* pszSection, const char* pszKey, char* pszValue)
{
    return static_cast<const CProfileFile*>(p)->ReadString(pszSection, pszKey, pszValue, 255) > 0;
}

int ReadIntegerFromProfile(void* p, const char* pszSection, const char* pszKey, int nDefault)
{
    return static_cast<int>(static_cast<const CProfileFile*>(p)->ReadInt(pszSection, pszKey, nDefault));
}

// lstrcmpiA for the texts compared here ("YES"): ASCII letters without case.
bool SameNoCaseAscii(const char* p1, const char* p2)
{
    return SameNameNoCase(p1, strlen(p1), p2, strlen(p2));
}

// A name the platform takes as a full path: a drive, or a network share.
bool IsFullPath(const std::string& str)
{
    return (str.size() >= 2 && str[1] == ':') || str.rfind("\\\\", 0) == 0 || str.rfind("//", 0) == 0;
}

// A document the shell opens that is no file: "https://...", "mailto:...".
bool IsUrl(const std::string& str)
{
    size_t n = str.find(':');
    if (n == std::string::npos || n < 2)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!isalpha(static_cast<unsigned char>(str[i])) && str[i] != '+' && str[i] != '-' && str[i] != '.')
            return false;
    return true;
}

// Finds setup programs on the CD for SplitProgram, as the process start
// finds them first: from the launcher's folder, ".exe" added to a name
// without an extension.
struct ProgramSearch
{
    const CCdFolder* pFolder;
    std::string strBase;                  // the launcher's folder, stored
    std::string strFound;                 // stored name of the last one found
};

bool FindProgramOnCd(void* pContext, const char* pszName, char* pszPath, size_t cbPath)
{
    ProgramSearch& search = *static_cast<ProgramSearch*>(pContext);
    std::string strName = pszName;
    if (strName.empty() || IsFullPath(strName))
        return false;
    size_t nSlash = strName.find_last_of("\\/");
    if (strName.find('.', nSlash == std::string::npos ? 0 : nSlash + 1) == std::string::npos)
        strName += ".exe";
    std::string strRelative = search.strBase.empty() ? strName : search.strBase + "/" + strName;
    std::string strStored;
    bool bFolder = false;
    if (!search.pFolder->Find(strRelative, &strStored, &bFolder) || bFolder)
        return false;
    if (strStored.size() + 1 > cbPath)
        return false;
    memcpy(pszPath, strStored.c_str(), strStored.size() + 1);
    search.strFound = strStored;
    return true;
}

// Checks one information file and works out its launcher's plan.
class CInfoCheck
{
public:
    CInfoCheck(const CCdFolder& folder, const std::string& strExe, const std::string& strInfo,
               const CheckOptions& options, CFindings* pFindings)
        : m_folder(folder), m_strExe(strExe), m_strInfo(strInfo), m_options(options),
          m_findings(*pFindings), m_strShown(folder.Shown(strInfo)), m_strBase(FolderOf(strInfo))
    {
    }

    // False when the file could not be read as text at all.
    bool Run(json* pPlan);

private:
    void Add(uint32_t nLine, uint32_t nColumn, Severity severity, std::string strMessage,
             std::string strFix = std::string())
    {
        m_findings.Add(m_strShown, nLine, nColumn, severity, std::move(strMessage), std::move(strFix));
    }
    uint32_t NameColumn(const ProfileKey& key) const { return key.name.nOffset - key.nLineStart + 1; }
    uint32_t ValueColumn(const ProfileKey& key) const { return key.value.nOffset - key.nLineStart + 1; }
    std::string Name(const ProfileKey& key) const { return m_profile.TextOf(key.name); }
    std::string Value(const ProfileKey& key) const { return m_profile.TextOf(key.value); }
    std::string SectionName(const ProfileSection& s) const { return m_profile.TextOf(s.name); }
    const ProfileKey* Key(const char* pszSection, const char* pszKey) const
    {
        const ProfileKey* pKey = m_profile.FindKey(pszSection, pszKey);
        return pKey && pKey->bHasValue ? pKey : nullptr;
    }
    std::string Read(const char* pszSection, const char* pszKey) const
    {
        char sz[256];
        m_profile.ReadString(pszSection, pszKey, sz, 255);
        return sz;
    }
    bool IsBinary(const std::vector<uint8_t>& data);
    void CheckEncoding();
    void CheckLines();
    void CheckKey(const ProfileSection& section, const ProfileKey& key, const char* pszKind);
    void CheckCount();
    void CheckProducts();
    void CheckBitmap(json* pBitmap);
    void CheckChooserTexts(const ChooserPlan& plan);
    void CheckColumnTexts(const ProductColumn& column);
    void CheckStart(int nProduct, const LaunchPlan& plan, json* pClick);
    void PlanDisplays(json* pPlan);

    const CCdFolder& m_folder;
    std::string m_strExe;
    std::string m_strInfo;
    const CheckOptions& m_options;
    CFindings& m_findings;
    std::string m_strShown;
    std::string m_strBase;                // the launcher's folder, stored
    CProfileFile m_profile;
    SettingsSource m_settings = {};
    std::set<std::string> m_productSections;   // upper-cased names that Product1-6 give
    bool m_bMarkBreaksProducts = false;
    bool m_bHasBitmap = false;
    int m_nCount = 6;
};

bool CInfoCheck::IsBinary(const std::vector<uint8_t>& data)
{
    if (m_profile.Encoding() == ProfileEncoding::Utf16LE || m_profile.Encoding() == ProfileEncoding::Utf16BE)
        return false;
    const void* pNul = memchr(data.data(), 0, data.size());
    size_t nControl = 0;
    size_t nLook = std::min<size_t>(data.size(), 4096);
    for (size_t i = 0; i < nLook; ++i) {
        uint8_t c = data[i];
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != 0x0B && c != 0x0C && c != 0x1A)
            ++nControl;
    }
    if (!pNul && nControl * 10 <= nLook)
        return false;
    size_t nAt = pNul ? static_cast<const uint8_t*>(pNul) - data.data() : 0;
    Add(0, 0, Severity::Error,
        pNul ? "not a text file: a NUL byte at offset " + std::to_string(nAt) + ", and the launcher reads nothing after a NUL on its line"
             : "not a text file: most of its first bytes are control characters",
        "save the information file as plain ANSI text");
    return true;
}

void CInfoCheck::CheckEncoding()
{
    switch (m_profile.Encoding()) {
    case ProfileEncoding::Ansi:
        break;
    case ProfileEncoding::Utf8Mark: {
        // Windows reads the mark as three characters of the first line.
        const std::vector<ProfileKey>& keys = m_profile.Keys();
        std::string strFirst;
        for (const ProfileKey& key : keys)
            if (key.nLine == 1)
                strFirst = Name(key);
        bool bHeader = strFirst.size() > 3 && strFirst[3] == '[';
        m_bMarkBreaksProducts = bHeader && UpperAscii(strFirst).find("[PRODUCTS]") == 3;
        Add(1, 1, bHeader ? Severity::Error : Severity::Warning,
            std::string("the file starts with a UTF-8 byte-order mark, which Windows reads as the ANSI characters \"\xC3\xAF\xC2\xBB\xC2\xBF\"") +
                (bHeader ? ": line 1 is then no section header, and its keys are lost"
                                + std::string(m_bMarkBreaksProducts ? " ([Products] with them: the launcher finds no products)" : "")
                         : "") +
                " (Wine skips the mark, so the launcher works under Wine; the checker follows Windows)",
            "save the file as ANSI text, without the mark");
        break;
    }
    case ProfileEncoding::Utf16LE:
    case ProfileEncoding::Utf16BE:
        Add(1, 1, Severity::Warning,
            "the file is saved as UTF-16: Windows NT and later read it, converting its text to the system's ANSI code page; Windows 95, 98 and Me find nothing in it",
            "save the file as ANSI text");
        break;
    }
}

void CInfoCheck::CheckKey(const ProfileSection& section, const ProfileKey& key, const char* pszKind)
{
    std::string strName = Name(key);
    std::string strSection = SectionName(section);
    if (strName.empty() && !key.bHasValue)
        return;
    if (strName[0] == ';')
        return;                           // a comment line
    if (strName[0] == '#') {
        Add(key.nLine, NameColumn(key), Severity::Warning,
            "'#' does not start a comment: the launcher reads this line as a key", "start comment lines with ';'");
        return;
    }
    if (!key.bHasValue) {
        if (strName[0] == '[')
            Add(key.nLine, NameColumn(key), Severity::Error,
                "no ']' closes this section header, so it starts no section: the keys below it belong to the section before",
                "end the line with ']'");
        else
            Add(key.nLine, NameColumn(key), Severity::Warning, "no '=' on this line: it sets no key");
        return;
    }
    if (!pszKind)
        return;

    // Unknown keys, with the nearest known one.
    std::vector<std::string> known;
    if (!strcmp(pszKind, "products"))
        known.assign(std::begin(kProductsKeys), std::end(kProductsKeys));
    else
        known.assign(std::begin(kProductKeys), std::end(kProductKeys));
    bool bKnown = std::any_of(known.begin(), known.end(), [&](const std::string& k) {
        return SameNameNoCase(k.data(), k.size(), strName.data(), strName.size());
    });
    if (!bKnown) {
        std::string strUpper = UpperAscii(strName);
        bool bLaterProduct = !strcmp(pszKind, "products") && strUpper.rfind("PRODUCT", 0) == 0 &&
                             strUpper.size() > 7 &&
                             strUpper.find_first_not_of("0123456789", 7) == std::string::npos;
        if (bLaterProduct) {
            Add(key.nLine, NameColumn(key), Severity::Warning,
                "the launcher offers six products at most: " + strName + " is never read");
        } else {
            std::string strNear = NearestName(strName, known);
            Add(key.nLine, NameColumn(key), Severity::Warning,
                "unknown key " + Quote(strName) + " in [" + strSection + "]: the launcher never reads it",
                strNear.empty() ? std::string() : "did you mean " + strNear + "?");
        }
    }

    // Inline comments: the platform keeps them in the value.
    std::string strValue = Value(key);
    for (size_t i = 0; i < strValue.size(); ++i) {
        if (strValue[i] == ';' && (i == 0 || strValue[i - 1] == ' ' || strValue[i - 1] == '\t')) {
            Add(key.nLine, ValueColumn(key) + static_cast<uint32_t>(i), Severity::Warning,
                "';' starts a comment only at the start of a line: the value of " + strName + " is " + Quote(strValue),
                "put the comment on a line of its own");
            break;
        }
    }

    // The 254-character cut.
    char sz[256];
    size_t nRead = m_profile.ReadString(strSection.c_str(), strName.c_str(), sz, 255);
    size_t nWhole = strValue.size();
    if (nWhole >= 2 && (strValue[0] == '"' || strValue[0] == '\'') && strValue.back() == strValue[0])
        nWhole -= 2;
    if (&key == m_profile.FindKey(strSection.c_str(), strName.c_str()) && nWhole > nRead && nWhole > 254)
        Add(key.nLine, ValueColumn(key) + 254, Severity::Warning,
            "the value of " + strName + " is " + std::to_string(nWhole) +
                " characters long; the launcher reads only its first 254",
            "shorten it to 254 characters");

    // Text that depends on the code page.
    if (HasNonAscii(strValue)) {
        bool bUnicode = m_profile.Encoding() == ProfileEncoding::Utf16LE ||
                        m_profile.Encoding() == ProfileEncoding::Utf16BE;
        if (bUnicode) {
            std::string strPages = CodePagesWithAll(strValue);
            Add(key.nLine, ValueColumn(key), Severity::Warning,
                "the value of " + strName + " holds non-ASCII text " + Quote(strValue) +
                    ", which the launcher sees in the system's ANSI code page: " +
                    (strPages.empty() ? std::string("no single-byte code page has all of it")
                                      : "it shows whole only on code pages " + strPages));
        } else if (LooksLikeUtf8(strValue)) {
            std::vector<std::string> readings = ReadingsByCodePage(strValue);
            Add(key.nLine, ValueColumn(key), Severity::Warning,
                "the value of " + strName + " is UTF-8 text, which the launcher shows byte by byte in the system's ANSI code page: " +
                    readings.front() + (readings.size() > 1 ? ", ..." : ""),
                "save the file in the ANSI code page of its users (1252 for Western European languages)");
        } else {
            std::vector<std::string> readings = ReadingsByCodePage(strValue);
            std::string str;
            for (size_t i = 0; i < readings.size(); ++i)
                str += (i ? "; " : "") + readings[i];
            Add(key.nLine, ValueColumn(key), Severity::Warning,
                "the value of " + strName + " holds non-ASCII text, which reads differently by the system's ANSI code page: " +
                    str + "; on 932, 936, 949 and 950 its bytes from 0x81 start double-byte characters");
        }
    }
}

void CInfoCheck::CheckLines()
{
    const std::vector<ProfileSection>& sections = m_profile.Sections();
    const std::vector<ProfileKey>& keys = m_profile.Keys();
    std::map<std::string, const ProfileSection*> seenSections;
    for (const ProfileSection& section : sections) {
        std::string strName = SectionName(section);
        std::string strUpper = UpperAscii(strName);
        bool bImplicit = section.nLine == 0;
        const char* pszKind = nullptr;
        if (!bImplicit) {
            auto it = seenSections.find(strUpper);
            if (it != seenSections.end()) {
                Add(section.nLine, 1, Severity::Warning,
                    "[" + strName + "] again: only the first one (line " + std::to_string(it->second->nLine) +
                        ") is read, and the keys of this one never are",
                    "move its keys into the first one");
            } else {
                seenSections[strUpper] = &section;
                if (strUpper == "PRODUCTS")
                    pszKind = "products";
                else if (m_productSections.count(strUpper))
                    pszKind = "product";
                else
                    Add(section.nLine, 2, Severity::Warning,
                        "no ProductN names [" + strName + "]: the launcher never reads it");
            }
        }
        std::map<std::string, const ProfileKey*> seenKeys;
        for (uint32_t i = 0; i < section.nKeys; ++i) {
            const ProfileKey& key = keys[section.nFirstKey + i];
            std::string strKey = Name(key);
            if (bImplicit) {
                if (!strKey.empty() && strKey[0] != ';' &&
                    !(m_profile.Encoding() == ProfileEncoding::Utf8Mark && key.nLine == 1))
                    Add(key.nLine, NameColumn(key), Severity::Warning,
                        "this line comes before any section header: the launcher never reads it");
                continue;
            }
            if (key.bHasValue && !strKey.empty() && strKey[0] != ';' && pszKind) {
                std::string strKeyUpper = UpperAscii(strKey);
                auto it = seenKeys.find(strKeyUpper);
                if (it != seenKeys.end()) {
                    Add(key.nLine, NameColumn(key), Severity::Warning,
                        strKey + " again in [" + strName + "]: the first one (line " +
                            std::to_string(it->second->nLine) + ", " + Quote(Value(*it->second)) +
                            ") wins, and this one is never read",
                        "remove one of them");
                    continue;
                }
                seenKeys[strKeyUpper] = &key;
            }
            CheckKey(section, key, pszKind);
        }
    }
}

void CInfoCheck::CheckCount()
{
    const ProfileKey* pKey = Key(kProductsSection, "Count");
    m_nCount = ReadProductCount(m_settings);
    int nDefined = 0;
    for (int n = 1; n <= kMaxProducts; ++n)
        if (Key(kProductsSection, ("Product" + std::to_string(n)).c_str()))
            nDefined = n;
    uint32_t nLine = pKey ? pKey->nLine : 0;
    uint32_t nColumn = pKey ? ValueColumn(*pKey) : 0;
    if (pKey) {
        std::string strText = Read(kProductsSection, "Count");
        size_t nStart = strText.find_first_not_of(" \t");
        std::string strDigits = nStart == std::string::npos ? "" : strText.substr(nStart);
        bool bPlain = !strDigits.empty() &&
                      strDigits.find_first_not_of("0123456789", strDigits[0] == '-' || strDigits[0] == '+') == std::string::npos &&
                      strDigits.size() > (strDigits[0] == '-' || strDigits[0] == '+' ? 1u : 0u);
        if (!bPlain && !strText.empty()) {
            bool bNoDigit = m_nCount == 0 && strDigits.find_first_of("0123456789") != 0 &&
                            !(strDigits.size() > 1 && (strDigits[0] == '-' || strDigits[0] == '+') && isdigit(static_cast<unsigned char>(strDigits[1])));
            if (bNoDigit) {
                Add(nLine, nColumn, Severity::Error,
                    "Count=" + strText + " is not a number: the launcher reads it as 0 and shows no products",
                    nDefined > 1 ? "write Count=" + std::to_string(nDefined) : "write the number of products in digits");
                return;
            }
            // A comment after the number is reported as such.
            if (strText.find(" ;") == std::string::npos && strText.find("\t;") == std::string::npos)
                Add(nLine, nColumn, Severity::Warning,
                    "Count=" + strText + " reads as " + std::to_string(m_nCount) + ": only the number it starts with counts",
                    "write Count=" + std::to_string(m_nCount));
        }
    }
    std::string strCount = "Count=" + std::to_string(m_nCount);
    if (m_nCount == 1) {
        Add(nLine, nColumn, Severity::Error,
            strCount + ": the launcher shows " + Report(IDS_ONE_PRODUCT) + " and nothing else",
            "offer two products or more, or start the one product's setup program directly");
        return;
    }
    if (m_nCount == 0) {
        Add(nLine, nColumn, Severity::Error,
            strCount + ": no products; the bitmap face shows no buttons, the chooser only its Cancel button",
            nDefined > 1 ? "write Count=" + std::to_string(nDefined) : std::string());
        return;
    }
    if (m_nCount < 0) {
        Add(nLine, nColumn, Severity::Error,
            strCount + ": the bitmap face shows no buttons, and the chooser six rows of \"??\"",
            nDefined > 1 ? "write Count=" + std::to_string(nDefined) : std::string());
        return;
    }
    if (m_nCount > kMaxProducts) {
        if (m_bHasBitmap)
            Add(nLine, nColumn, Severity::Error,
                strCount + ": the launcher window first shows " + Report(IDS_TOO_MANY) + ", then six products",
                "offer six products at most");
        else
            Add(nLine, nColumn, Severity::Warning, strCount + ": the chooser shows six products at most",
                "write Count=" + std::to_string(nDefined > 1 ? nDefined : 6));
    }
    int nShown = std::min(m_nCount, static_cast<int>(kMaxProducts));
    if (!pKey && nDefined < kMaxProducts && nDefined > 1) {
        Add(0, 0, Severity::Warning,
            "no Count in [Products]: the launcher counts six products, but only " + std::to_string(nDefined) +
                " are defined, so the bitmap face leaves empty places and the chooser hides rows",
            "add Count=" + std::to_string(nDefined) + " to [Products]");
        nShown = 0;                       // the missing rows are said above
    }
    std::vector<int> missing;
    for (int n = 1; n <= nShown; ++n)
        if (!Key(kProductsSection, ("Product" + std::to_string(n)).c_str()))
            missing.push_back(n);
    if (!missing.empty()) {
        std::string strKeys;
        for (size_t i = 0; i < missing.size(); ++i)
            strKeys += std::string(i ? (i + 1 == missing.size() ? " or " : ", ") : "") + "Product" + std::to_string(missing[i]);
        bool bOne = missing.size() == 1;
        Add(nLine, nColumn, Severity::Warning,
            strCount + ", but there is no " + strKeys + ": " + (bOne ? "its place" : "their places") +
                " in the bitmap face " + (bOne ? "stays" : "stay") + " empty and " + (bOne ? "its row" : "their rows") +
                " in the chooser " + (bOne ? "is" : "are") + " hidden",
            nDefined < m_nCount && nDefined > 1 ? "write Count=" + std::to_string(nDefined)
                                                : "add " + strKeys + " to [Products]");
    }
    for (int n = nShown + 1; n <= kMaxProducts && pKey; ++n) {
        const ProfileKey* pProduct = Key(kProductsSection, ("Product" + std::to_string(n)).c_str());
        if (pProduct)
            Add(pProduct->nLine, NameColumn(*pProduct), Severity::Warning,
                "Product" + std::to_string(n) + " comes after " + strCount + ": it is never shown",
                "write Count=" + std::to_string(nDefined));
    }
}

void CInfoCheck::CheckStart(int nProduct, const LaunchPlan& plan, json* pClick)
{
    const char* pszSection = plan.szSection;
    json& click = *pClick;
    click["product"] = nProduct;
    switch (plan.action) {
    case LaunchAction::Nothing:
        click["action"] = "nothing";
        return;
    case LaunchAction::ReportNoStart: {
        click["action"] = "report";
        click["report"] = IDS_NO_START;
        click["reportText"] = ReportText(IDS_NO_START);
        const ProfileSection* pSection = m_profile.FindSection(pszSection);
        if (!pSection)
            return;                       // the missing section is reported at its ProductN
        Add(pSection ? pSection->nLine : 0, pSection ? 2 : 0, Severity::Error,
            "[" + std::string(pszSection) + "] has neither Setup nor Open: a click on product " +
                std::to_string(nProduct) + " shows " + Report(IDS_NO_START),
            "add Setup=PROGRAM or Open=FILE");
        return;
    }
    case LaunchAction::StartSetup: {
        char* pszCommand = BuildSetupCommand(plan.szValue, "ARGUMENTS");
        click["action"] = "setup";
        click["command"] = pszCommand ? pszCommand : "";
        delete[] pszCommand;
        click["arguments"] = "ARGUMENTS stands for the launcher's own command line, passed on unchanged";
        click["show"] = plan.nShow == kShowMinimized ? "minimised" : "normal";
        click["folder"] = "the launcher's working folder (the CD's top folder when AutoPlay or Explorer start it)";
        const ProfileKey* pKey = Key(pszSection, "Setup");
        ProgramSearch search = { &m_folder, m_strBase, std::string() };
        ProgramSplit split;
        if (SplitProgram(plan.szValue, FindProgramOnCd, &search, &split) && split.bFound) {
            click["program"] = m_folder.Shown(search.strFound);
        } else {
            std::string strProgram = split.szProgram;
            uint32_t nLine = pKey ? pKey->nLine : 0;
            uint32_t nColumn = pKey ? ValueColumn(*pKey) : 0;
            if (IsFullPath(strProgram))
                Add(nLine, nColumn, Severity::Warning,
                    "the setup program " + Quote(strProgram) + " is named by a full path, which is not on this CD: "
                    "the CD's drive letter differs from one computer to the next",
                    "name it relative to the launcher's folder");
            else if (strProgram.find_first_of("\\/") == std::string::npos)
                Add(nLine, nColumn, Severity::Warning,
                    "the setup program " + Quote(strProgram) + " is not on the CD: the launcher's search goes on to "
                    "the working, system and Windows folders and PATH, so this works only for a program every system has",
                    "put it on the CD, or name it relative to the launcher's folder");
            else
                Add(nLine, nColumn, Severity::Error,
                    "the setup program " + Quote(strProgram) + " is not on the CD: a click on product " +
                        std::to_string(nProduct) + " shows " + Report(IDS_START_FAILED),
                    "put it there, or correct the name (relative to the launcher's folder)");
        }
        std::string strMinimize = Read(pszSection, "Minimize");
        if (!strMinimize.empty() && !SameNoCaseAscii(strMinimize.c_str(), "YES") &&
            !SameNoCaseAscii(strMinimize.c_str(), "NO")) {
            const ProfileKey* pMin = Key(pszSection, "Minimize");
            Add(pMin->nLine, ValueColumn(*pMin), Severity::Warning,
                "Minimize=" + strMinimize + " starts the setup program normally: only YES starts it minimised",
                "write Minimize=YES or remove the line");
        }
        if (const ProfileKey* pOpen = Key(pszSection, "Open"))
            Add(pOpen->nLine, NameColumn(*pOpen), Severity::Warning,
                "Open is never read: [" + std::string(pszSection) + "] has a Setup, which wins",
                "remove one of them");
        return;
    }
    case LaunchAction::OpenFile: {
        click["action"] = "open";
        click["file"] = plan.szValue;
        click["folder"] = "the information file's folder, " +
                          std::string(m_strBase.empty() ? "the CD's top folder" : m_folder.Shown(m_strBase));
        std::string strFile = plan.szValue;
        if (IsUrl(strFile))
            return;
        const ProfileKey* pKey = Key(pszSection, "Open");
        uint32_t nLine = pKey ? pKey->nLine : 0;
        uint32_t nColumn = pKey ? ValueColumn(*pKey) : 0;
        if (IsFullPath(strFile)) {
            Add(nLine, nColumn, Severity::Warning,
                "the file " + Quote(strFile) + " is named by a full path, which is not on this CD: the CD's drive letter differs from one computer to the next",
                "name it relative to the launcher's folder");
            return;
        }
        std::string strStored;
        bool bFolder = false;
        std::string strRelative = m_strBase.empty() ? strFile : m_strBase + "/" + strFile;
        if (m_folder.Find(strRelative, &strStored, &bFolder)) {
            click["opens"] = m_folder.Shown(strStored);
            return;
        }
        Add(nLine, nColumn, Severity::Error,
            "the file " + Quote(strFile) + " is not on the CD: a click on product " + std::to_string(nProduct) +
                " does nothing visible",
            "put it there, or correct the name (relative to the launcher's folder)");
        return;
    }
    }
}

void CInfoCheck::CheckProducts()
{
    for (int n = 1; n <= std::min(m_nCount, static_cast<int>(kMaxProducts)); ++n) {
        const ProfileKey* pKey = Key(kProductsSection, ("Product" + std::to_string(n)).c_str());
        if (!pKey)
            continue;
        std::string strSection = Read(kProductsSection, ("Product" + std::to_string(n)).c_str());
        if (strSection.empty())
            continue;
        if (!m_profile.FindSection(strSection.c_str())) {
            std::vector<std::string> names;
            for (const ProfileSection& s : m_profile.Sections())
                if (s.nLine && UpperAscii(SectionName(s)) != "PRODUCTS")
                    names.push_back(SectionName(s));
            std::string strNear = NearestName(strSection, names);
            Add(pKey->nLine, ValueColumn(*pKey), Severity::Error,
                "Product" + std::to_string(n) + " names the section [" + strSection +
                    "], which is not in the file: product " + std::to_string(n) +
                    " gets no button over the bitmap, \"??\" in the chooser, and a click shows " + Report(IDS_NO_START),
                strNear.empty() ? "add the section [" + strSection + "]" : "did you mean [" + strNear + "]?");
        }
    }
}

void CInfoCheck::CheckBitmap(json* pBitmap)
{
    std::string strName = Read(kProductsSection, "Bitmap");
    const ProfileKey* pKey = Key(kProductsSection, "Bitmap");
    uint32_t nLine = pKey ? pKey->nLine : 0;
    uint32_t nColumn = pKey ? ValueColumn(*pKey) : 0;
    json& bitmap = *pBitmap;
    bitmap["file"] = strName;
    std::string strGrey = "the launcher window shows a grey area where the picture should be";
    if (IsFullPath(strName)) {
        Add(nLine, nColumn, Severity::Error,
            "the picture " + Quote(strName) + " is named by a full path: the CD's drive letter differs from one computer to the next",
            "name it relative to the launcher's folder");
        bitmap["shows"] = "grey";
        return;
    }
    std::string strStored;
    bool bFolder = false;
    std::string strRelative = m_strBase.empty() ? strName : m_strBase + "/" + strName;
    if (!m_folder.Find(strRelative, &strStored, &bFolder) || bFolder) {
        Add(nLine, nColumn, Severity::Error, "the picture " + Quote(strName) + " is not on the CD: " + strGrey,
            "put it beside the launcher, or correct the name");
        bitmap["shows"] = "grey";
        return;
    }
    bitmap["path"] = m_folder.Shown(strStored);
    std::vector<uint8_t> data;
    std::string strError;
    if (!ReadWholeFile(m_folder.Path(strStored), &data, &strError)) {
        Add(nLine, nColumn, Severity::Error, "the picture " + Quote(strName) + " cannot be read: " + strError);
        bitmap["shows"] = "grey";
        return;
    }
    DibStdIo io(data.data(), data.size());
    uint32_t cbBlock = 0;
    DibRefusal why = DibRefusal::None;
    const uint8_t* pBlock = ReadBitmapFile(io, &cbBlock, &why);
    const std::string strSave = "save it as a Windows BMP of 8 bits per pixel with a colour table, for example "
                                "with ImageMagick: convert PICTURE -colors 256 BMP3:" + strName;
    if (!pBlock) {
        std::string strWhy;
        auto starts = [&](const char* psz, size_t n) { return data.size() >= n && !memcmp(data.data(), psz, n); };
        if (starts("\x89PNG", 4))
            strWhy = "it is a PNG picture";
        else if (starts("\xFF\xD8\xFF", 3))
            strWhy = "it is a JPEG picture";
        else if (starts("GIF8", 4))
            strWhy = "it is a GIF picture";
        else if (why == DibRefusal::HeaderForm) {
            uint32_t nOffset = starts("BM", 2) ? 14 : 0;
            uint32_t nSize = data.size() >= nOffset + 4 ? data[nOffset] | data[nOffset + 1] << 8 |
                                                              data[nOffset + 2] << 16 | uint32_t(data[nOffset + 3]) << 24
                                                        : 0;
            strWhy = "its header is of " + std::to_string(nSize) + " bytes" +
                     (nSize == 108 ? " (BMP version 4, ImageMagick's default)" : nSize == 124 ? " (BMP version 5)" : "") +
                     ", and the launcher reads only the 40-byte and 12-byte forms";
        } else if (why == DibRefusal::Short)
            strWhy = "it is too short to be a bitmap";
        else if (why == DibRefusal::ImageSize)
            strWhy = "its image size is negative or above 256 MB";
        else if (why == DibRefusal::TableSize)
            strWhy = "its colour table is too large";
        else
            strWhy = "there is not enough memory";
        Add(nLine, nColumn, Severity::Error,
            "the launcher cannot read the picture " + Quote(strName) + ": " + strWhy + ", so " + strGrey, strSave);
        bitmap["shows"] = "grey";
        return;
    }
    uint16_t nBits = pBlock[kBiBitCount] | pBlock[kBiBitCount + 1] << 8;
    DibSize size = DibPlacedSize(pBlock);
    int cx = static_cast<int>(size.cx);
    int cy = static_cast<int>(size.cy);
    bitmap["width"] = cx;
    bitmap["height"] = cy;
    bitmap["bitsPerPixel"] = nBits;
    Rect rcImage = CentreImage(Rect{ 0, 0, 639, 439 }, cx, cy);
    bitmap["rect"] = { rcImage.left, rcImage.top, rcImage.right, rcImage.bottom };
    DibDrawPlan draw;
    if (!DibHasPalette(pBlock)) {
        Add(nLine, nColumn, Severity::Error,
            "the picture " + Quote(strName) + " has " + std::to_string(nBits) +
                " bits per pixel and no colour table, so " + strGrey,
            strSave);
        bitmap["shows"] = "grey";
        return;
    }
    if (!PlanDibDraw(pBlock, cbBlock, &draw)) {
        Add(nLine, nColumn, Severity::Error,
            "the launcher cannot draw the picture " + Quote(strName) +
                " (its bit count, compression or size is not one it draws), so " + strGrey,
            strSave);
        bitmap["shows"] = "grey";
        return;
    }
    bitmap["shows"] = "picture";
    if (cx > 639 || cy > 439) {
        std::string strCut;
        auto part = [&](int n, const char* pszWhere) {
            if (n > 0)
                strCut += (strCut.empty() ? "" : ", ") + std::to_string(n) + " " + pszWhere;
        };
        part(-rcImage.left, "columns on the left");
        part(rcImage.right - 639, "on the right");
        part(-rcImage.top, "rows at the top");
        part(rcImage.bottom - 439, "at the bottom");
        Add(nLine, nColumn, Severity::Warning,
            "the picture is " + std::to_string(cx) + " x " + std::to_string(cy) +
                " pixels, larger than the 639 x 439 area: " + strCut + " are cut",
            "make it 639 x 439 at most, with what matters in the 441 pixels left of the buttons");
    }
}

void CInfoCheck::CheckColumnTexts(const ProductColumn& column)
{
    for (int i = 0; i < column.nProducts; ++i) {
        const ProductPlace& place = column.places[i];
        char szKey[20];
        FormatProductKey(szKey, i + 1);
        if (!place.bButton) {
            if (place.szSection[0] && m_profile.FindSection(place.szSection)) {
                const ProfileSection* pSection = m_profile.FindSection(place.szSection);
                Add(pSection->nLine, 2, Severity::Error,
                    "[" + std::string(place.szSection) + "] has no Button2: product " + std::to_string(i + 1) +
                        " gets no button over the bitmap, so users of that face cannot start it",
                    "add Button2=CAPTION");
            }
            continue;
        }
        const ProfileKey* pKey = Key(place.szSection, "Button2");
        // The button draws inside its one-pixel frame.
        int nWidth = place.rc.Width() - 2;
        int nHeight = place.rc.Height() - 2;
        std::vector<std::string> lines = WrapWords(place.szCaption, FitFont::System, nWidth);
        int nLines = static_cast<int>(lines.size());
        int nFit = nHeight / LineHeight(FitFont::System);
        for (const std::string& line : lines) {
            int nLineWidth = TextWidth(line, FitFont::System, false);
            if (nLineWidth > nWidth) {
                Add(pKey->nLine, ValueColumn(*pKey), Severity::Warning,
                    Quote(line) + " is about " + std::to_string(nLineWidth) + " pixels wide, wider than its " +
                        std::to_string(nWidth) + "-pixel button, and is cut at both sides (approximate metrics of the system font)",
                    "use shorter words, or break the line with \\n");
                break;
            }
        }
        if (nLines > nFit)
            Add(pKey->nLine, ValueColumn(*pKey), Severity::Warning,
                "the caption takes " + std::to_string(nLines) + " lines, but its " + std::to_string(nHeight) +
                    "-pixel button holds " + std::to_string(nFit) + ": the lines above and below are cut (approximate metrics of the system font)",
                "shorten it");
    }
}

void CInfoCheck::CheckChooserTexts(const ChooserPlan& plan)
{
    const int nButtonWidth = DialogUnitsX(50) - 6;   // inside the push button's frame
    const int nDescriptionWidth = DialogUnitsX(167);
    std::map<char, std::string> mnemonics;           // upper-cased letter -> which control
    auto mnemonic = [&](const std::string& strText, const std::string& strWhat, const ProfileKey* pKey) {
        for (size_t i = 0; i + 1 < strText.size(); ++i) {
            if (strText[i] != '&')
                continue;
            if (strText[i + 1] == '&') {
                ++i;
                continue;
            }
            char c = UpperAscii(std::string(1, strText[i + 1]))[0];
            auto it = mnemonics.find(c);
            if (it != mnemonics.end() && pKey)
                Add(pKey->nLine, ValueColumn(*pKey) + static_cast<uint32_t>(i), Severity::Warning,
                    "Alt+" + std::string(1, c) + " is the mnemonic of both " + it->second + " and " + strWhat +
                        " in the chooser: it goes to the first of them",
                    "choose another letter");
            else
                mnemonics[c] = strWhat;
            return;
        }
    };
    // A text against its control's room, from approximate metrics.
    auto fit = [&](const ProfileKey* pKey, const std::string& strText, const std::string& strWhat, int nRoom,
                   bool bMnemonics, const char* pszFix) {
        int n = TextWidth(strText, FitFont::DialogSans8, bMnemonics);
        if (n > nRoom)
            Add(pKey->nLine, ValueColumn(*pKey), Severity::Warning,
                "the chooser's " + strWhat + " " + Quote(strText) + " is about " + std::to_string(n) +
                    " pixels wide, and has room for about " + std::to_string(nRoom) +
                    ": it is cut (approximate metrics of \"MS Sans Serif\" 8)",
                pszFix);
    };
    for (int i = 0; i < kChooserRows; ++i) {
        const ChooserRow& row = plan.rows[i];
        if (!row.bShown || !row.szSection[0] || !m_profile.FindSection(row.szSection))
            continue;
        const ProfileSection* pSection = m_profile.FindSection(row.szSection);
        std::string strWhat = "product " + std::to_string(i + 1);
        if (!row.bButton)
            Add(pSection->nLine, 2, Severity::Warning,
                "[" + std::string(row.szSection) + "] has no Button: the chooser shows \"??\" on " + strWhat + "'s button",
                "add Button=CAPTION");
        else {
            const ProfileKey* pKey = Key(row.szSection, "Button");
            fit(pKey, row.szButton, "button", nButtonWidth, true, "shorten it, and put the rest in Description");
            mnemonic(row.szButton, strWhat, pKey);
        }
        if (!row.bDescription)
            Add(pSection->nLine, 2, Severity::Warning,
                "[" + std::string(row.szSection) + "] has no Description: the chooser shows " + Quote(row.szDescription),
                "add Description=TEXT");
        else {
            const ProfileKey* pKey = Key(row.szSection, "Description");
            fit(pKey, row.szDescription, "description", nDescriptionWidth, false, "shorten it");
        }
    }
    if (plan.bCancel) {
        const ProfileKey* pKey = Key(kProductsSection, "Cancel");
        fit(pKey, plan.szCancel, "Cancel button", nButtonWidth, true, "shorten it");
        mnemonic(plan.szCancel, "Cancel", pKey);
    }
}

void CInfoCheck::PlanDisplays(json* pPlan)
{
    json& plan = *pPlan;
    bool bBitmap = false;
    {
        char sz[256];
        bBitmap = m_settings.pfnReadSetting(m_settings.pContext, kProductsSection, "Bitmap", sz);
    }
    int nCount = ReadProductCount(m_settings);
    // What the launcher measures on three common displays.
    struct Display { const char* pszName; bool bPalette; int nSizePalette, nBits, nNumColors; } displays[] = {
        { "true colour", false, 0, 32, -1 },
        { "256 colours", true, 256, 8, 20 },
        { "16 colours", false, 0, 4, 16 },
    };
    json bitmapInfo;
    bool bBitmapChecked = false;
    bool bChooserChecked = false;
    for (const Display& d : displays) {
        json display;
        display["display"] = d.pszName;
        uint32_t nColors = CountDisplayColors(d.bPalette, d.nSizePalette, d.nBits, 1, d.nNumColors);
        switch (DecideStartup(true, nCount, bBitmap, nColors)) {
        case StartupAction::ReportNoInfoFile:
        case StartupAction::ReportOneProduct:
            display["face"] = "message";
            display["report"] = IDS_ONE_PRODUCT;
            display["reportText"] = ReportText(IDS_ONE_PRODUCT);
            break;
        case StartupAction::ShowBitmapFace: {
            display["face"] = "bitmap";
            ProductColumn column;
            PlanProductColumn(m_settings, 639, true, m_options.nCodePage, StepSingleByte, &column);
            char szTitle[256];
            ReadTitle(m_settings, szTitle);
            display["title"] = szTitle;
            if (column.bTooMany) {
                display["reportFirst"] = IDS_TOO_MANY;
                display["reportText"] = ReportText(IDS_TOO_MANY);
            }
            if (!bBitmapChecked) {
                CheckBitmap(&bitmapInfo);
                CheckColumnTexts(column);
                bBitmapChecked = true;
            }
            display["bitmap"] = bitmapInfo;
            char szColor[16];
            snprintf(szColor, sizeof szColor, "#%02X%02X%02X", column.crFocus ? column.crFocus & 0xFF : 0xFF,
                     column.crFocus ? (column.crFocus >> 8) & 0xFF : 0, column.crFocus ? (column.crFocus >> 16) & 0xFF : 0xFF);
            display["focusColour"] = szColor;
            json buttons = json::array();
            for (int i = 0; i < column.nProducts; ++i) {
                const ProductPlace& place = column.places[i];
                json button;
                button["product"] = i + 1;
                button["rect"] = { place.rc.left, place.rc.top, place.rc.right, place.rc.bottom };
                if (place.bButton) {
                    button["id"] = place.nId;
                    button["caption"] = place.szCaption;
                } else {
                    button["empty"] = true;
                }
                buttons.push_back(button);
            }
            display["buttons"] = buttons;
            break;
        }
        case StartupAction::ShowDialogFace: {
            display["face"] = "chooser";
            display["template"] = ChooserTemplate(m_options.nCodePage);
            ChooserPlan chooser;
            PlanChooser(m_settings, &chooser);
            display["title"] = chooser.szTitle;
            display["cancel"] = chooser.bCancel ? std::string(chooser.szCancel) : std::string("the window menu's Close text");
            json rows = json::array();
            for (int i = 0; i < kChooserRows; ++i) {
                const ChooserRow& row = chooser.rows[i];
                json r;
                r["product"] = i + 1;
                r["shown"] = row.bShown;
                if (row.bShown) {
                    r["id"] = ProductButtonId(i + 1);
                    r["button"] = row.szButton;
                    r["description"] = row.szDescription;
                }
                rows.push_back(r);
            }
            display["rows"] = rows;
            if (!bChooserChecked) {
                CheckChooserTexts(chooser);
                bChooserChecked = true;
            }
            break;
        }
        }
        plan["displays"].push_back(display);
    }

    json clicks = json::array();
    if (nCount != 1) {
        std::string strWindowsPath = "D:\\" + m_strInfo;
        std::replace(strWindowsPath.begin(), strWindowsPath.end(), '/', '\\');
        int nProducts = nCount < 0 ? kMaxProducts : std::min(nCount, static_cast<int>(kMaxProducts));
        for (int n = 1; n <= nProducts; ++n) {
            LaunchPlan launch;
            PlanProductLaunch(n, strWindowsPath.c_str(), StepSingleByte, m_settings, &launch);
            json click;
            CheckStart(n, launch, &click);
            clicks.push_back(click);
        }
    }
    plan["clicks"] = clicks;
}

bool CInfoCheck::Run(json* pPlan)
{
    std::vector<uint8_t> data;
    std::string strError;
    json& plan = *pPlan;
    plan["launcher"] = m_folder.Shown(m_strExe);
    plan["infoFile"] = m_strShown;
    if (!ReadWholeFile(m_folder.Path(m_strInfo), &data, &strError)) {
        m_findings.Add(m_strShown, 0, 0, Severity::Error,
                       "cannot read the information file: " + strError + "; the launcher shows " + Report(IDS_NO_INFO_FILE));
        return false;
    }
    m_profile.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows);
    if (IsBinary(data))
        return false;
    m_settings = SettingsSource{ &m_profile, ReadSettingFromProfile, ReadIntegerFromProfile, SameNoCaseAscii };

    for (int n = 1; n <= kMaxProducts; ++n) {
        std::string strSection = Read(kProductsSection, ("Product" + std::to_string(n)).c_str());
        if (!strSection.empty())
            m_productSections.insert(UpperAscii(strSection));
    }
    m_bHasBitmap = !Read(kProductsSection, "Bitmap").empty();

    CheckEncoding();
    // What else follows from a lost [Products] would only repeat the mark's finding.
    if (!m_bMarkBreaksProducts) {
        if (!m_profile.FindSection(kProductsSection))
            m_findings.Add(m_strShown, 0, 0, Severity::Error, "no [Products] section: the launcher finds no products",
                           "add [Products] with Count and Product1 to ProductN");
        CheckLines();
        CheckCount();
        CheckProducts();
    }
    if (m_nCount != 1)
        PlanDisplays(&plan);
    else
        ShowOnEveryDisplay(IDS_ONE_PRODUCT, &plan);
    return true;
}

// The launchers of the folder: the program autorun.inf opens, each program
// that is the launcher by its bytes, each program with an information file
// of its name beside it.
class CCdCheck
{
public:
    CCdCheck(const CCdFolder& folder, const CheckOptions& options, CFindings* pFindings)
        : m_folder(folder), m_options(options), m_findings(*pFindings)
    {
    }
    void Run(json* pPlans);

private:
    std::string CheckAutorun();
    bool IsLauncher(const std::string& strStored);
    void CheckLauncher(const std::string& strExe, json* pPlans);

    const CCdFolder& m_folder;
    const CheckOptions& m_options;
    CFindings& m_findings;
    std::map<std::string, bool> m_launcherBytes;
};

bool CCdCheck::IsLauncher(const std::string& strStored)
{
    auto it = m_launcherBytes.find(strStored);
    if (it != m_launcherBytes.end())
        return it->second;
    std::error_code ec;
    uintmax_t cb = std::filesystem::file_size(std::filesystem::u8path(m_folder.Path(strStored)), ec);
    bool bLauncher = false;
    if (!ec && cb <= kMaxLauncherBytes) {
        std::vector<uint8_t> data;
        std::string strError;
        bLauncher = ReadWholeFile(m_folder.Path(strStored), &data, &strError) && IsLauncherExe(data);
    }
    return m_launcherBytes[strStored] = bLauncher;
}

// Returns the stored name of the program autorun.inf opens, when it is on the CD.
std::string CCdCheck::CheckAutorun()
{
    std::string strStored;
    bool bFolder = false;
    std::string strTopShown = m_folder.Shown("autorun.inf");
    if (!m_folder.Find("autorun.inf", &strStored, &bFolder) || bFolder) {
        std::string strFirst;
        for (const CdEntry& entry : m_folder.Top())
            if (!entry.bFolder && EndsWithNoCase(entry.strName, ".exe") && IsLauncher(entry.strName)) {
                strFirst = entry.strName;
                break;
            }
        m_findings.Add(strTopShown, 0, 0, Severity::Warning,
                       "no autorun.inf: Windows will not offer the launcher when the CD is inserted",
                       "add autorun.inf with the lines [autorun] and open=" + (strFirst.empty() ? std::string("SETUP.EXE") : strFirst));
        return std::string();
    }
    std::string strShown = m_folder.Shown(strStored);
    std::vector<uint8_t> data;
    std::string strError;
    if (!ReadWholeFile(m_folder.Path(strStored), &data, &strError)) {
        m_findings.Add(strShown, 0, 0, Severity::Error, "cannot read autorun.inf: " + strError);
        return std::string();
    }
    CProfileFile autorun;
    autorun.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows);
    char sz[256];
    autorun.ReadString("autorun", "open", sz, 255);
    const ProfileKey* pKey = autorun.FindKey("autorun", "open");
    if (!sz[0]) {
        m_findings.Add(strShown, pKey ? pKey->nLine : 0, 0, Severity::Warning,
                       "autorun.inf opens no program: it has no open= in [autorun]",
                       "add the lines [autorun] and open=SETUP.EXE");
        return std::string();
    }
    uint32_t nLine = pKey->nLine;
    uint32_t nColumn = pKey->value.nOffset - pKey->nLineStart + 1;
    ProgramSearch search = { &m_folder, std::string(), std::string() };
    ProgramSplit split;
    if (!SplitProgram(sz, FindProgramOnCd, &search, &split) || !split.bFound) {
        m_findings.Add(strShown, nLine, nColumn, Severity::Error,
                       "autorun.inf opens " + Quote(split.szProgram) + ", which is not on the CD",
                       "name the launcher there");
        return std::string();
    }
    std::string strInfo;
    bool bInfoFolder = false;
    bool bHasInfo = m_folder.Find(InfoFileNameOf(search.strFound), &strInfo, &bInfoFolder);
    if (!IsLauncher(search.strFound) && !bHasInfo) {
        m_findings.Add(strShown, nLine, nColumn, Severity::Warning,
                       "autorun.inf opens " + Quote(sz) + ", which is another program than the launcher",
                       "name the launcher there, if the CD should offer it");
        return std::string();
    }
    return search.strFound;
}

void CCdCheck::CheckLauncher(const std::string& strExe, json* pPlans)
{
    std::string strInfoName = InfoFileNameOf(strExe);
    std::string strInfo;
    bool bFolder = false;
    json plan;
    plan["launcher"] = m_folder.Shown(strExe);
    if (!m_folder.Find(strInfoName, &strInfo, &bFolder)) {
        m_findings.Add(m_folder.Shown(strExe), 0, 0, Severity::Error,
                       "no information file " + NameOf(strInfoName) + " beside the launcher: it shows " + Report(IDS_NO_INFO_FILE),
                       "add " + NameOf(strInfoName) + " beside it");
    } else if (bFolder) {
        m_findings.Add(m_folder.Shown(strInfo), 0, 0, Severity::Error,
                       "the information file is a folder, not a file: the launcher shows " + Report(IDS_NO_INFO_FILE),
                       "put the file " + NameOf(strInfoName) + " in its place");
    } else {
        CInfoCheck check(m_folder, strExe, strInfo, m_options, &m_findings);
        if (check.Run(&plan)) {
            pPlans->push_back(plan);
            return;
        }
    }
    ShowOnEveryDisplay(IDS_NO_INFO_FILE, &plan);
    pPlans->push_back(plan);
}

void CCdCheck::Run(json* pPlans)
{
    std::vector<std::string> launchers;
    auto add = [&](const std::string& strExe) {
        if (std::find(launchers.begin(), launchers.end(), strExe) == launchers.end())
            launchers.push_back(strExe);
    };
    std::string strAutorun = CheckAutorun();
    if (!strAutorun.empty())
        add(strAutorun);
    for (const CdEntry& entry : m_folder.Top()) {
        if (entry.bFolder || !EndsWithNoCase(entry.strName, ".exe"))
            continue;
        std::string strInfo;
        bool bFolder = false;
        if (IsLauncher(entry.strName) || m_folder.Find(InfoFileNameOf(entry.strName), &strInfo, &bFolder))
            add(entry.strName);
    }
    if (launchers.empty()) {
        // An author's folder before the launcher is copied in: each
        // information file is checked as its launcher would read it.
        bool bAny = false;
        for (const CdEntry& entry : m_folder.Top()) {
            if (entry.bFolder || !EndsWithNoCase(entry.strName, ".cd"))
                continue;
            bAny = true;
            std::string strExe = entry.strName.substr(0, entry.strName.size() - 3) + ".EXE";
            m_findings.Add(m_folder.Shown(entry.strName), 0, 0, Severity::Warning,
                           "no launcher beside this information file", "copy portico.exe beside it as " + strExe);
            json plan;
            CInfoCheck check(m_folder, strExe, entry.strName, m_options, &m_findings);
            check.Run(&plan);
            pPlans->push_back(plan);
        }
        if (!bAny)
            m_findings.Add(m_folder.Shown(""), 0, 0, Severity::Error,
                           "no launcher and no .CD information file in this folder",
                           "copy portico.exe into it as SETUP.EXE, with SETUP.CD beside it");
        return;
    }
    for (const std::string& strExe : launchers)
        CheckLauncher(strExe, pPlans);
    // An information file whose launcher is missing is read by nobody.
    for (const CdEntry& entry : m_folder.Top()) {
        if (entry.bFolder || !EndsWithNoCase(entry.strName, ".cd"))
            continue;
        bool bRead = std::any_of(launchers.begin(), launchers.end(), [&](const std::string& strExe) {
            return UpperAscii(InfoFileNameOf(strExe)) == UpperAscii(entry.strName);
        });
        if (!bRead)
            m_findings.Add(m_folder.Shown(entry.strName), 0, 0, Severity::Warning,
                           "no launcher reads this information file: none of its name is beside it",
                           "copy portico.exe beside it as " + entry.strName.substr(0, entry.strName.size() - 3) + ".EXE");
    }
}

}  // namespace

CheckResult CheckCd(const std::string& strFolder, const CheckOptions& options, CFindings* pFindings,
                    json* pPlans, std::string* pstrMisuse)
{
    *pPlans = json::array();
    std::error_code ec;
    std::filesystem::path path = std::filesystem::u8path(strFolder);
    if (!std::filesystem::exists(path, ec)) {
        *pstrMisuse = strFolder + ": no such folder";
        return CheckResult::NoFolder;
    }
    if (!std::filesystem::is_directory(path, ec)) {
        *pstrMisuse = strFolder + ": not a folder; give the CD's top folder";
        return CheckResult::NoFolder;
    }
    CCdFolder folder;
    std::string strError;
    if (!folder.Open(strFolder, &strError)) {
        pFindings->Add(strFolder, 0, 0, Severity::Error, "cannot read the folder: " + strError);
        return CheckResult::Checked;
    }
    CCdCheck check(folder, options, pFindings);
    check.Run(pPlans);
    return CheckResult::Checked;
}

std::string FormatPlans(const json& plans)
{
    std::string out;
    for (const json& plan : plans) {
        out += plan.value("launcher", std::string()) + " reads " + plan.value("infoFile", std::string("nothing")) + "\n";
        for (const json& d : plan.value("displays", json::array())) {
            std::string strFace = d.value("face", std::string());
            out += "  on " + d.value("display", std::string()) + ": ";
            if (strFace == "message") {
                out += "message " + std::to_string(d.value("report", 0)) + " \"" + d.value("reportText", std::string()) + "\", nothing else\n";
                continue;
            }
            if (d.contains("reportFirst"))
                out += "first message " + std::to_string(d.value("reportFirst", 0)) + " \"" + d.value("reportText", std::string()) + "\", then ";
            out += "the " + strFace + " face, titled \"" + d.value("title", std::string()) + "\"";
            if (strFace == "bitmap") {
                const json& b = d["bitmap"];
                out += ", over " + b.value("file", std::string());
                if (b.value("shows", std::string()) == "picture")
                    out += " (" + std::to_string(b.value("width", 0)) + " x " + std::to_string(b.value("height", 0)) +
                           ", " + std::to_string(b.value("bitsPerPixel", 0)) + " bits)";
                else
                    out += " (shown " + b.value("shows", std::string()) + ")";
                out += ", focus colour " + d.value("focusColour", std::string()) + "\n";
                for (const json& button : d["buttons"]) {
                    const json& rc = button["rect"];
                    out += "    product " + std::to_string(button.value("product", 0)) + " at " +
                           std::to_string(rc[0].get<int>()) + "," + std::to_string(rc[1].get<int>()) + " to " +
                           std::to_string(rc[2].get<int>()) + "," + std::to_string(rc[3].get<int>()) + ": ";
                    out += button.contains("caption") ? "button " + Quote(button.value("caption", std::string()))
                                                      : std::string("empty place");
                    out += "\n";
                }
            } else {
                out += ", template " + std::to_string(d.value("template", 0)) + "\n";
                for (const json& row : d["rows"]) {
                    out += "    product " + std::to_string(row.value("product", 0)) + ": ";
                    if (row.value("shown", false))
                        out += "button " + Quote(row.value("button", std::string())) + ", " +
                               Quote(row.value("description", std::string())) + "\n";
                    else
                        out += "hidden\n";
                }
                out += "    Cancel: " + d.value("cancel", std::string()) + "\n";
            }
        }
        for (const json& click : plan.value("clicks", json::array())) {
            out += "  a click on product " + std::to_string(click.value("product", 0)) + " ";
            std::string strAction = click.value("action", std::string());
            if (strAction == "setup")
                out += "starts " + Quote(click.value("command", std::string())) + " " + click.value("show", std::string()) +
                       ", in " + click.value("folder", std::string()) + "\n";
            else if (strAction == "open")
                out += "opens " + Quote(click.value("file", std::string())) + " with its program, in " +
                       click.value("folder", std::string()) + "; the launcher stays\n";
            else if (strAction == "report")
                out += "shows message " + std::to_string(click.value("report", 0)) + " \"" +
                       click.value("reportText", std::string()) + "\"\n";
            else
                out += "does nothing\n";
        }
    }
    return out;
}
