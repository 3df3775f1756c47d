// Where portico-cd finds the files that come with it (see KitFiles.h).
#include "cdtool/shell/KitFiles.h"
#include <stdlib.h>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string EnvValue(const char* pszName)
{
    const char* psz = getenv(pszName);
    return psz ? psz : "";
}

namespace {

std::string OwnFolder()
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

}  // namespace

std::string KitFile(const char* pszName, const char* pszInTree)
{
    std::string strShare = EnvValue("PORTICO_SHARE_DIR");
    if (!strShare.empty())
        return strShare + "/" + pszName;
    fs::path installed = fs::path(OwnFolder()) / ".." / "share" / "portico" / pszName;
    std::error_code ec;
    if (fs::exists(installed, ec))
        return fs::weakly_canonical(installed, ec).string();
    return pszInTree;
}

std::string KitLauncher(const std::string& strGiven)
{
    if (!strGiven.empty())
        return strGiven;
    std::string str = EnvValue("PORTICO_LAUNCHER");
    return str.empty() ? KitFile("portico.exe", PORTICO_LAUNCHER_IN_TREE) : str;
}
