// The names Windows reads from a disc's Joliet tree (see JolietNames.h).
#include "cdtool/check/JolietNames.h"
#include <algorithm>
#include <map>
#include <string.h>

namespace {

const size_t kJolietMax = 64;                 // characters in a Joliet name; Windows reads no more
const size_t kJolietMaxPath = 120;            // characters in a Joliet path, "/" before each name

// UTF-8 into characters; each byte that is not part of one becomes 0xFFFF,
// which is no character.
std::vector<uint32_t> DecodeUtf8(const std::string& str)
{
    std::vector<uint32_t> units;
    size_t i = 0;
    while (i < str.size()) {
        uint8_t b = static_cast<uint8_t>(str[i]);
        size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        uint32_t c = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool bOk = n != 0 && i + n <= str.size();
        for (size_t k = 1; bOk && k < n; ++k) {
            uint8_t t = static_cast<uint8_t>(str[i + k]);
            bOk = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3Fu);
        }
        static const uint32_t kMin[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (bOk && (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            bOk = false;
        if (!bOk) {
            units.push_back(0xFFFF);
            ++i;
            continue;
        }
        units.push_back(c);
        i += n;
    }
    return units;
}

bool IsJolietCharacter(uint32_t c)
{
    return c >= 0x20 && c <= 0xFFFD && !strchr("*/:;?\\", static_cast<int>(c < 0x80 ? c : 'a'));
}

std::string EncodeUtf8(const std::vector<uint32_t>& chars)
{
    std::string str;
    for (uint32_t c : chars) {
        if (!IsJolietCharacter(c))
            c = '_';
        if (c < 0x80) {
            str += static_cast<char>(c);
        } else if (c < 0x800) {
            str += static_cast<char>(0xC0 | (c >> 6));
            str += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            str += static_cast<char>(0xE0 | (c >> 12));
            str += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            str += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return str;
}

}  // namespace

std::string JolietName(const std::string& strName, bool bFolder)
{
    std::vector<uint32_t> chars;
    // Characters beyond UCS-2 take a place of their own each and become "_".
    for (uint32_t c : DecodeUtf8(strName))
        chars.push_back(c > 0xFFFF ? 0xFFFF : c);
    size_t nLength = chars.size();
    if (bFolder) {
        chars.resize(std::min(nLength, kJolietMax));
        return EncodeUtf8(chars);
    }
    // A file name that is too long keeps its extension, cut to three
    // characters when the name before it leaves less room; the dot is not
    // counted, so that cut names have 65 characters with it.
    auto dot = std::find(chars.rbegin(), chars.rend(), static_cast<uint32_t>('.'));
    if (dot == chars.rend() || dot == chars.rbegin() || nLength <= kJolietMax + 1) {
        chars.resize(std::min(nLength, dot == chars.rend() || dot == chars.rbegin() ? kJolietMax : nLength));
        return EncodeUtf8(chars);
    }
    size_t nExt = static_cast<size_t>(dot - chars.rbegin());
    size_t nStem = nLength - nExt - 1;
    size_t nNewExt = nExt > 3 ? (nStem < kJolietMax - 3 ? kJolietMax - nStem : 3) : nExt;
    size_t nNewStem = kJolietMax - nNewExt;
    std::vector<uint32_t> cut(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(nNewStem));
    cut.push_back('.');
    cut.insert(cut.end(), chars.begin() + static_cast<std::ptrdiff_t>(nStem + 1),
               chars.begin() + static_cast<std::ptrdiff_t>(nStem + 1 + nNewExt));
    return EncodeUtf8(cut);
}

void CheckDiscNames(const DiscTree& tree, const std::vector<std::string>& referenced, std::vector<DiscProblem>* pProblems)
{
    std::map<std::string, size_t> pathLengths;   // of the Joliet path, in characters, by stored path
    pathLengths[""] = 0;
    for (const DiscEntry& entry : tree.entries) {
        size_t nSlash = entry.strStored.rfind('/');
        std::string strParent = nSlash == std::string::npos ? std::string() : entry.strStored.substr(0, nSlash);
        std::string strName = entry.strStored.substr(nSlash + 1);
        std::string strJoliet = JolietName(strName, entry.bFolder);
        size_t nParentPath = pathLengths[strParent];
        size_t nPath = pathLengths[entry.strStored] = nParentPath + 1 + DecodeUtf8(strJoliet).size();
        bool bReferenced = std::binary_search(referenced.begin(), referenced.end(), entry.strStored);
        const char* pszKind = entry.bFolder ? "folder" : "file";
        const std::string strRename = "rename it, and its mention in the information file, to a name of at most "
            + std::to_string(kJolietMax) + " characters without \\ / : * ? ;";
        // A path too long for Joliet is left out of its tree: Windows sees
        // nothing there, and nothing inside a folder left out.
        if (nPath > kJolietMaxPath && (nParentPath <= kJolietMaxPath || bReferenced)) {
            std::string strWhy = "its path on the disc is " + std::to_string(nPath) + " characters, and a disc's Joliet names hold "
                + std::to_string(kJolietMaxPath) + ": Windows does not see it" + (entry.bFolder ? " or anything in it" : "");
            pProblems->push_back(DiscProblem{ RuleId::DiscPathWindows, entry.strStored, bReferenced ? Severity::Error : Severity::Warning,
                                              bReferenced ? "the launcher names this " + std::string(pszKind) + ", but " + strWhy : strWhy,
                                              "shorten the names of its folders, or move it nearer the top of the CD" });
            continue;
        }
        if (strJoliet == strName || nPath > kJolietMaxPath)
            continue;
        size_t nChars = DecodeUtf8(strName).size();
        std::string strWhy = nChars > kJolietMax ? std::to_string(nChars) + " characters, and Windows reads at most "
                                                       + std::to_string(kJolietMax) + " of a name on a disc"
                                                 : std::string("characters that a disc's Joliet names cannot hold");
        if (bReferenced)
            pProblems->push_back(DiscProblem{ RuleId::DiscNameWindows, entry.strStored, Severity::Error,
                                              "the launcher names this " + std::string(pszKind) + ", but its name has " + strWhy
                                                  + ": on Windows it is \"" + strJoliet + "\" and the launcher cannot find it",
                                              strRename });
        else
            pProblems->push_back(DiscProblem{ RuleId::DiscNameWindows, entry.strStored, Severity::Warning,
                                              "its name has " + strWhy + ": on Windows it is \"" + strJoliet + "\"", std::string() });
    }
}
