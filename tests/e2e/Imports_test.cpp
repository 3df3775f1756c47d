// What the launcher needs of the system to start at all: it imports only
// system DLLs that every Windows version has, and nothing that the oldest
// systems it runs on lack.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

TEST(Imports, OnlySystemDllsAndNothingTheOldestSystemsLack)
{
    std::set<std::string> dlls, functions;
    ASSERT_TRUE(ReadImports(LauncherExe(), &dlls, &functions)) << LauncherExe();
    // Not even the C runtime DLL, which a bare Windows 95 or NT 3.51 lacks.
    const std::set<std::string> system = { "KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "SHELL32.DLL" };
    for (const std::string& dll : dlls)
        EXPECT_TRUE(system.count(dll)) << dll << " is not a system DLL of every Windows";
    EXPECT_TRUE(functions.count("USER32.DLL!CreateWindowExA")) << "the import table was not read";
    // Functions that version-3 systems do not have must be looked up at run
    // time, or the launcher does not start there.
    for (const char* pszNewer : { "SHELL32.DLL!ShellExecuteExA", "USER32.DLL!GetAncestor",
                                  "KERNEL32.DLL!GetFileAttributesExA" })
        EXPECT_FALSE(functions.count(pszNewer)) << pszNewer << " is imported";
}

}  // namespace
