// The CD folder's tree as it goes on the disc (see DiscTree.h).
#include "cdtool/disc/DiscTree.h"
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string.h>
#include <sys/stat.h>
#include <system_error>
#include "cdtool/shell/AtomicOutput.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/shell/NativePath.h"

namespace fs = std::filesystem;

namespace {

const size_t kJolietMax = 64;                 // characters in a Joliet name; Windows reads no more
const size_t kJolietMaxPath = 120;            // characters in a Joliet path, "/" before each name

const char* SpecialKind(fs::file_type type)
{
    switch (type) {
    case fs::file_type::fifo: return "a fifo";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "a special file";
    }
}

class CTreeWalk
{
public:
    CTreeWalk(const fs::path& root, DiscTree* pTree) : m_root(root), m_tree(*pTree) {}
    void Walk(const std::string& strStored, const fs::path& real);

private:
    bool IsInside(const fs::path& real) const
    {
        auto r = m_root.begin();
        auto p = real.begin();
        for (; r != m_root.end(); ++r, ++p)
            if (p == real.end() || *p != *r)
                return false;
        return true;
    }
    void Problem(RuleId rule, const std::string& strStored, std::string strMessage, std::string strFix)
    {
        m_tree.problems.push_back(DiscProblem{ rule, strStored, RuleInfoOf(rule).level, std::move(strMessage),
                                               std::move(strFix) });
    }
    void AddLink(const std::string& strStored, const fs::path& path);
    void Add(const std::string& strStored, const fs::path& real, fs::file_type type, const std::string& strTarget = "");

    fs::path m_root;
    DiscTree& m_tree;
    std::vector<fs::path> m_chain;            // the real paths of the folders being walked, outermost first
};

// strTarget: what the link that led here says, if one did.
void CTreeWalk::Add(const std::string& strStored, const fs::path& real, fs::file_type type, const std::string& strTarget)
{
    std::error_code ec;
    if (type == fs::file_type::directory) {
        if (std::find(m_chain.begin(), m_chain.end(), real) != m_chain.end()) {
            Problem(RuleId::DiscLinkLoop, strStored,
                    "this link to " + Quote(strTarget) + " leads back to a folder that holds it: the disc would hold "
                    "that folder inside itself without end",
                    "replace the link by the files it should show, or remove it");
            return;
        }
        m_tree.entries.push_back(DiscEntry{ strStored, real.u8string(), true, 0 });
        Walk(strStored, real);
    } else if (type == fs::file_type::regular) {
        uintmax_t cb = fs::file_size(real, ec);
        DiscEntry entry{ strStored, real.u8string(), false, ec ? 0 : cb };
#ifndef _WIN32
        struct stat st;
        if (lstat(real.c_str(), &st) == 0) {
            entry.nDevice = static_cast<uint64_t>(st.st_dev);
            entry.nInode = static_cast<uint64_t>(st.st_ino);
        }
#endif
        m_tree.entries.push_back(entry);
    } else {
        Problem(RuleId::DiscSpecialFile, strStored,
                std::string("this is ") + SpecialKind(type) + ", not a file: a disc holds only files and folders",
                "remove it from the CD folder");
    }
}

void CTreeWalk::AddLink(const std::string& strStored, const fs::path& path)
{
    std::error_code ec;
    std::string strTarget = fs::read_symlink(path, ec).u8string();
    const std::string strReplace = "replace the link by what it should show, or remove it";
    fs::path real = fs::canonical(path, ec);
    if (ec) {
        if (ec == std::errc::too_many_symbolic_link_levels)
            Problem(RuleId::DiscLinkLoop, strStored, "this link to " + Quote(strTarget) + " goes round in a loop of links", strReplace);
        else if (ec == std::errc::no_such_file_or_directory)
            Problem(RuleId::DiscLinkBroken, strStored, "this link to " + Quote(strTarget) + " points to nothing", strReplace);
        else
            Problem(RuleId::DiscLinkBroken, strStored, "this link to " + Quote(strTarget) + " cannot be followed: " + ec.message(),
                    strReplace);
        return;
    }
    if (!IsInside(real)) {
        Problem(RuleId::DiscLinkOutside, strStored,
                "this link points to " + Quote(strTarget) + ", outside the CD folder: nothing outside the folder goes on the disc",
                "copy what it should show into the CD folder in place of the link");
        return;
    }
    fs::file_status status = fs::status(real, ec);
    if (ec) {
        Problem(RuleId::DiscLinkBroken, strStored, "this link to " + Quote(strTarget) + " cannot be followed: " + ec.message(),
                strReplace);
        return;
    }
    Add(strStored, real, status.type(), strTarget);
}

void CTreeWalk::Walk(const std::string& strStored, const fs::path& real)
{
    std::vector<fs::path> children;
    std::error_code ec;
    for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    if (ec) {
        Problem(RuleId::DiscUnreadable, strStored, "this folder cannot be read: " + ec.message(), "give yourself the right to read it");
        return;
    }
    std::sort(children.begin(), children.end());
    m_chain.push_back(real);
    for (const fs::path& child : children) {
        std::string strName = child.filename().u8string();
        std::string strChild = strStored.empty() ? strName : strStored + "/" + strName;
        fs::file_status status = fs::symlink_status(child, ec);
        if (ec) {
            Problem(RuleId::DiscUnreadable, strChild, "cannot be read: " + ec.message(), std::string());
            continue;
        }
        if (status.type() == fs::file_type::directory && IsTemporaryName(strName)) {
            Problem(RuleId::DiscTemporary, strChild,
                    "a temporary folder of a portico-cd run that was stopped: it is left off the disc", "remove it");
            continue;
        }
        if (status.type() == fs::file_type::symlink)
            AddLink(strChild, child);
        else
            Add(strChild, child, status.type());
    }
    m_chain.pop_back();
}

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

// The stored path that a path as shown in a plan stands for.
bool StoredOf(const CCdFolder& folder, const std::string& strShown, std::string* pstrStored)
{
    std::string strPrefix = folder.Shown("");
    if (strShown.compare(0, strPrefix.size(), strPrefix) != 0)
        return false;
    std::string strStored = strShown.substr(strPrefix.size());
    std::replace(strStored.begin(), strStored.end(), '\\', '/');
    *pstrStored = strStored;
    return !strStored.empty();
}

}  // namespace

bool ScanDiscTree(const std::string& strFolder, DiscTree* pTree, std::string* pstrError)
{
    *pTree = DiscTree();
    std::error_code ec;
    fs::path root = fs::canonical(NativePath(strFolder), ec);
    if (ec || !fs::is_directory(root, ec)) {
        *pstrError = ec ? ec.message() : "not a folder";
        return false;
    }
    pTree->strRoot = root.u8string();
    CTreeWalk walk(root, pTree);
    walk.Walk(std::string(), root);
    return true;
}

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

std::vector<std::string> ReferencedPaths(const CCdFolder& folder, const std::vector<LauncherPlan>& plans)
{
    std::vector<std::string> shown;
    for (const LauncherPlan& plan : plans) {
        shown.push_back(plan.strLauncher);
        shown.push_back(plan.strInfoFile);
        for (const DisplayShown& display : plan.displays)
            shown.push_back(display.bitmap.strPath);
        for (const ClickShown& click : plan.clicks)
            shown.push_back(click.strFound);
    }
    std::set<std::string> paths;
    for (const std::string& strShown : shown) {
        std::string strStored;
        if (strShown.empty())
            continue;
        if (!StoredOf(folder, strShown, &strStored))
            continue;
        paths.insert(strStored);
        for (size_t nAt = strStored.find('/'); nAt != std::string::npos; nAt = strStored.find('/', nAt + 1))
            paths.insert(strStored.substr(0, nAt));
    }
    return std::vector<std::string>(paths.begin(), paths.end());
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

void AddDiscFindings(const CCdFolder& folder, const std::vector<DiscProblem>& problems, CFindings* pFindings)
{
    for (const DiscProblem& problem : problems)
        pFindings->Add(Finding{ folder.Shown(problem.strStored), 0, 0, problem.severity, problem.strMessage,
                                problem.strFix, RuleInfoOf(problem.rule).pszId });
}

void CheckDiscTree(const CCdFolder& folder, const std::vector<LauncherPlan>& plans, CFindings* pFindings)
{
    DiscTree tree;
    std::string strError;
    if (!ScanDiscTree(folder.Path(""), &tree, &strError))
        return;                               // check has said why the folder cannot be read
    CheckDiscNames(tree, ReferencedPaths(folder, plans), &tree.problems);
    AddDiscFindings(folder, tree.problems, pFindings);
}
