// What the launcher needs of the system to start at all: it imports only
// system DLLs that every Windows version has, and nothing that the oldest
// systems it runs on lack.
#include "Harness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace e2e;

namespace {

// The DLLs and functions of a PE file's import table, as "DLL!Function".
bool ReadImports(const std::string& strPath, std::set<std::string>* pDlls,
                 std::set<std::string>* pFunctions)
{
    std::string image;
    if (!ReadWholeFile(strPath, &image) || image.size() < sizeof(IMAGE_DOS_HEADER))
        return false;
    auto at = [&](size_t off, size_t cb) { return off + cb <= image.size() ? image.data() + off : nullptr; };
    auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(at(pDos->e_lfanew, sizeof(IMAGE_NT_HEADERS32)));
    if (!pNt || pNt->Signature != IMAGE_NT_SIGNATURE)
        return false;
    auto* pSections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        at(pDos->e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + pNt->FileHeader.SizeOfOptionalHeader,
           sizeof(IMAGE_SECTION_HEADER) * pNt->FileHeader.NumberOfSections));
    if (!pSections)
        return false;
    auto fileOffset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < pNt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = pSections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return image.size();
    };
    DWORD rvaImports = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (size_t off = fileOffset(rvaImports);; off += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        auto* pDesc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(off, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (!pDesc)
            return false;
        if (!pDesc->Name)
            return true;
        const char* pszDll = at(fileOffset(pDesc->Name), 1);
        if (!pszDll)
            return false;
        std::string dll = pszDll;
        for (char& c : dll)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        pDlls->insert(dll);
        DWORD rvaThunks = pDesc->OriginalFirstThunk ? pDesc->OriginalFirstThunk : pDesc->FirstThunk;
        for (size_t t = fileOffset(rvaThunks);; t += sizeof(DWORD)) {
            auto* pThunk = reinterpret_cast<const DWORD*>(at(t, sizeof(DWORD)));
            if (!pThunk)
                return false;
            if (!*pThunk)
                break;
            if (*pThunk & IMAGE_ORDINAL_FLAG32)
                continue;
            const char* pszName = at(fileOffset(*pThunk) + 2, 1);
            if (!pszName)
                return false;
            pFunctions->insert(dll + "!" + pszName);
        }
    }
}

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
