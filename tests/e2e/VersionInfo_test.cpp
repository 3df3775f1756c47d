// The launcher's version resource, read back from the built file the way
// the file's properties and the security prompts read it: file
// description, product name, version and copyright, and a version that
// agrees with the one its manifest declares.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "res/resource.h"
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

struct VersionBlock
{
    std::vector<char> data;

    bool Read(const std::string& strPath)
    {
        DWORD dwHandle = 0;
        DWORD cb = GetFileVersionInfoSizeA(strPath.c_str(), &dwHandle);
        if (!cb)
            return false;
        data.resize(cb);
        return GetFileVersionInfoA(strPath.c_str(), 0, cb, data.data()) != FALSE;
    }

    // A string of the US English, Unicode table; "<missing>" when absent.
    std::string Text(const char* pszName)
    {
        std::string strPath = std::string("\\StringFileInfo\\040904B0\\") + pszName;
        char* psz = nullptr;
        UINT cch = 0;
        if (!VerQueryValueA(data.data(), strPath.c_str(), reinterpret_cast<void**>(&psz), &cch) || !psz)
            return "<missing>";
        return psz;
    }
};

TEST(VersionInfo, NamesTheLauncherAndItsVersion)
{
    VersionBlock block;
    ASSERT_TRUE(block.Read(LauncherExe())) << "no version resource in " << LauncherExe();

    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT cb = 0;
    ASSERT_TRUE(VerQueryValueA(block.data.data(), "\\", reinterpret_cast<void**>(&pFixed), &cb));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), cb);
    EXPECT_EQ(VS_FFI_SIGNATURE, pFixed->dwSignature);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), pFixed->dwFileType);
    EXPECT_EQ(static_cast<DWORD>(VOS__WINDOWS32), pFixed->dwFileOS);
    EXPECT_EQ(pFixed->dwFileVersionMS, pFixed->dwProductVersionMS);
    EXPECT_EQ(pFixed->dwFileVersionLS, pFixed->dwProductVersionLS);
    char szFixed[64];
    wsprintfA(szFixed, "%u.%u.%u.%u", HIWORD(pFixed->dwFileVersionMS), LOWORD(pFixed->dwFileVersionMS),
              HIWORD(pFixed->dwFileVersionLS), LOWORD(pFixed->dwFileVersionLS));
    EXPECT_STREQ(PORTICO_VERSION_TEXT, szFixed);

    EXPECT_EQ("Portico CD launcher", block.Text("FileDescription"));
    EXPECT_EQ("Portico", block.Text("ProductName"));
    EXPECT_EQ(szFixed, block.Text("FileVersion"));
    EXPECT_EQ(0u, block.Text("LegalCopyright").find("Copyright (C) ")) << block.Text("LegalCopyright");

    // The table the strings are looked up in is the one the resource lists.
    WORD* pLangCp = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&pLangCp), &cb));
    ASSERT_GE(cb, 4u);
    EXPECT_EQ(0x0409, pLangCp[0]);
    EXPECT_EQ(1200, pLangCp[1]);
}

// The manifest's assembly version is the same version, so the two cannot
// drift apart when one of them is raised.
TEST(VersionInfo, AgreesWithTheManifest)
{
    HMODULE hExe = LoadLibraryExA(LauncherExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(hExe) << LauncherExe();
    HRSRC hRes = FindResourceA(hExe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_TRUE(hRes);
    const char* p = static_cast<const char*>(LockResource(LoadResource(hExe, hRes)));
    std::string manifest(p, SizeofResource(hExe, hRes));
    FreeLibrary(hExe);
    size_t nIdentity = manifest.find("<assemblyIdentity");
    ASSERT_NE(std::string::npos, nIdentity) << manifest;
    std::string identity = manifest.substr(nIdentity, manifest.find('>', nIdentity) - nIdentity);
    EXPECT_NE(std::string::npos, identity.find(std::string("version=\"") + PORTICO_VERSION_TEXT + "\""))
        << identity;
}

}  // namespace
