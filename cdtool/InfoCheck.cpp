// portico-cd check of one information file (see InfoCheck.h).
#include "cdtool/InfoCheck.h"
#include <algorithm>
#include <ctype.h>
#include <map>
#include <set>
#include <stdio.h>
#include <string.h>
#include "app/CommandLine.h"
#include "app/FacePlans.h"
#include "app/InfoFile.h"
#include "app/LaunchFlow.h"
#include "app/ProfileFile.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "cdtool/CdFolder.h"
#include "cdtool/CheckFacts.h"
#include "cdtool/TextChecks.h"
#include "cdtool/TextFit.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/ButtonFace.h"
#include "launcher/ImagePlace.h"
#include "launcher/ProductColumn.h"
#include "res/Products.h"
#include "res/resource.h"

using nlohmann::json;

namespace {

const char* const kProductsKeys[] = { "Count", "Bitmap", "Caption", "Cancel", "r", "g", "b",
                                      "Product1", "Product2", "Product3", "Product4", "Product5", "Product6" };
const char* const kProductKeys[] = { "Setup", "Minimize", "Open", "Button", "Description", "Button2" };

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
    // The key of [Products] that names product n's section, named as the launcher names it.
    const ProfileKey* ProductKey(int nProduct) const
    {
        char szKey[20];
        FormatProductKey(szKey, nProduct);
        return Key(kProductsSection, szKey);
    }
    std::string ProductSection(int nProduct) const
    {
        char sz[256];
        ReadProductSection(m_settings, nProduct, sz);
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
    void PlanDisplays(json* pPlan);      // for a Count other than 1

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
    bool m_bHasBitmap = false;            // Bitmap is set: the bitmap face, where colours allow
    int m_nCount = 6;                     // Count as the launcher reads it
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
    int nDefined = 0;
    for (int n = 1; n <= kMaxProducts; ++n)
        if (ProductKey(n))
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
        if (!ProductKey(n))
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
        const ProfileKey* pProduct = ProductKey(n);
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
        Add(pSection->nLine, 2, Severity::Error,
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
        uint32_t nLine = pKey ? pKey->nLine : 0;
        uint32_t nColumn = pKey ? ValueColumn(*pKey) : 0;
        ProgramSearch search = { &m_folder, m_strBase, std::string() };
        ProgramSplit split;
        if (SplitProgram(plan.szValue, FindProgramOnCd, &search, &split) && split.bFound) {
            click["program"] = m_folder.Shown(search.strFound);
        } else {
            std::string strProgram = split.szProgram;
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
        if (IsBatchFile(split.szProgram)) {
            Add(nLine, nColumn, Severity::Warning,
                "the setup program " + Quote(split.szProgram) + " is a batch file: the launcher finds it in its "
                "own folder, but the command interpreter then looks for it again from the current folder, so "
                "a launcher started from another folder closes and nothing runs",
                "name a program (.EXE) in Setup=");
        }
        std::string strMinimize = Read(pszSection, "Minimize");
        if (!strMinimize.empty() && !m_profile.SameText(strMinimize.c_str(), "YES") &&
            !m_profile.SameText(strMinimize.c_str(), "NO")) {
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
        const ProfileKey* pKey = ProductKey(n);
        if (!pKey)
            continue;
        std::string strSection = ProductSection(n);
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
    if (!ReadWholeFile(m_folder.Path(strStored), &data, &strError, kMaxPictureBytes)) {
        Add(nLine, nColumn, Severity::Error, "the picture " + Quote(strName) + " cannot be read: " + strError);
        bitmap["shows"] = "grey";
        return;
    }
    DibStdIo io(data.data(), data.size());
    uint32_t cbBlock = 0;
    DibRefusal why = DibRefusal::None;
    const uint8_t* pBlock = ReadBitmapFile(io, &cbBlock, &why);
    const std::string strSave = "make it with portico-cd picture PICTURE " + strName + ", or with ImageMagick: "
                                "convert PICTURE -resize 639x439 -alpha off -colors 256 -type Palette BMP3:" + strName;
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
        if (!place.bButton) {
            const ProfileSection* pSection = place.szSection[0] ? m_profile.FindSection(place.szSection) : nullptr;
            if (pSection) {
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
        std::vector<std::string> lines = WrapWords(place.szCaption, FitFont::System, nWidth, m_options.nCodePage);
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
    for (int i = 0; i < kMaxProducts; ++i) {
        const ChooserRow& row = plan.rows[i];
        const ProfileSection* pSection = row.bShown && row.szSection[0] ? m_profile.FindSection(row.szSection) : nullptr;
        if (!pSection)
            continue;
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
        switch (DecideStartup(true, m_nCount, m_bHasBitmap, nColors)) {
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
            // The caption's colour while its button has the focus, as the button picks it.
            uint32_t crFocus = ChooseCaptionLook(kStateFocus, column.crFocus).crText;
            char szColor[16];
            snprintf(szColor, sizeof szColor, "#%02X%02X%02X", crFocus & 0xFF, (crFocus >> 8) & 0xFF,
                     (crFocus >> 16) & 0xFF);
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
            for (int i = 0; i < kMaxProducts; ++i) {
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
    std::string strWindowsPath = "D:\\" + m_strInfo;
    std::replace(strWindowsPath.begin(), strWindowsPath.end(), '/', '\\');
    int nProducts = m_nCount < 0 ? kMaxProducts : std::min(m_nCount, static_cast<int>(kMaxProducts));
    for (int n = 1; n <= nProducts; ++n) {
        LaunchPlan launch;
        PlanProductLaunch(n, strWindowsPath.c_str(), StepSingleByte, m_settings, &launch);
        json click;
        CheckStart(n, launch, &click);
        clicks.push_back(click);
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
    bool bCut = false;
    if (!ReadWholeFile(m_folder.Path(m_strInfo), &data, &strError, kMaxTextFileBytes, &bCut)) {
        m_findings.Add(m_strShown, 0, 0, Severity::Error,
                       "cannot read the information file: " + strError + "; the launcher shows " + Report(IDS_NO_INFO_FILE));
        return false;
    }
    if (bCut)
        m_findings.Add(m_strShown, 0, 0, Severity::Warning, "the information file is far too large: " + strError + " and checked",
                       "keep to the settings the launcher reads; an information file is a few KB");
    m_profile.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows, m_options.nCodePage);
    if (IsBinary(data))
        return false;
    m_settings = ProfileSettings(m_profile);

    for (int n = 1; n <= kMaxProducts; ++n) {
        std::string strSection = ProductSection(n);
        if (!strSection.empty())
            m_productSections.insert(UpperAscii(strSection));
    }
    m_bHasBitmap = !Read(kProductsSection, "Bitmap").empty();
    m_nCount = ReadProductCount(m_settings);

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

}  // namespace

bool CheckInfoFile(const CCdFolder& folder, const std::string& strExe, const std::string& strInfo,
                   const CheckOptions& options, CFindings* pFindings, json* pPlan)
{
    CInfoCheck check(folder, strExe, strInfo, options, pFindings);
    return check.Run(pPlan);
}
