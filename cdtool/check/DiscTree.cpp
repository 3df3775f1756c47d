// Walking the CD folder's tree as it goes on the disc (see DiscTree.h).
#include "cdtool/check/DiscTree.h"
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include "cdtool/shell/AtomicOutput.h"
#include "cdtool/shell/NativePath.h"

namespace fs = std::filesystem;

namespace {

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
    std::vector<NativeEntry> entries;
    std::string strError;
    // Listed as check lists folders: on Windows past 260 characters too.
    if (!ListNativeFolder(real.u8string(), &entries, &strError)) {
        Problem(RuleId::DiscUnreadable, strStored, "this folder cannot be read: " + strError, "give yourself the right to read it");
        return;
    }
    for (const NativeEntry& entry : entries)
        children.push_back(real / fs::u8path(entry.strName));
    std::error_code ec;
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

}  // namespace

bool ScanDiscTree(const std::string& strFolder, DiscTree* pTree, std::string* pstrError)
{
    *pTree = DiscTree();
    std::error_code ec;
    fs::path root = fs::canonical(NativePath(strFolder), ec);
#ifdef _WIN32
    // The C runtime makes no canonical path past 260 characters; the long
    // form is a full path already.
    if (ec && NativePath(strFolder).wstring().compare(0, 4, L"\\\\?\\") == 0) {
        root = NativePath(strFolder);
        ec.clear();
    }
#endif
    if (ec || !fs::is_directory(root, ec)) {
        *pstrError = ec ? ec.message() : "not a folder";
        return false;
    }
    pTree->strRoot = root.u8string();
    CTreeWalk walk(root, pTree);
    walk.Walk(std::string(), root);
    return true;
}

