// A launcher signed by portico-cd sign with a throwaway self-signed
// certificate: osslsigncode verifies it, it still shows its bitmap face
// under Wine, and it imports exactly what the unsigned launcher imports.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "tests/e2e/Harness.h"

using namespace e2e;

namespace {

// Makes a key and certificate with openssl, packs them into a .pfx file and signs the launcher of
// a two-product CD folder in place. That same file is then verified, compared by its imports with
// LauncherExe() and started. The steps build on one another, so each tool must end with exit code
// 0 before the next runs.
const char kCaption[] = "Signed Test CD";

TEST(SignedLauncher, VerifiesStartsAndImportsWhatItDid)
{
    CdFolder cd;
    ASSERT_TRUE(cd.Ok());
    std::vector<uint32_t> table = { RGB(0, 0, 128), RGB(255, 255, 255) };
    ASSERT_TRUE(cd.WriteInfo(TwoProductInfo(kCaption)));
    ASSERT_TRUE(cd.WriteFile("IMAGE.BMP", BitmapFile(300, 200, 8, table,
                                                     [](int x, int y) { return uint32_t((x / 10 + y / 10) % 2); }).Str()));
    // The password file is outside the CD, as an author would keep it.
    std::string strDir = TestWorkDirUnix(), strOut;
    ASSERT_NE("", strDir);
    std::string strKey = strDir + "/key.pem", strCert = strDir + "/cert.pem", strPfx = strDir + "/author.pfx";
    std::string strPass = strDir + "/password.txt";
    ASSERT_TRUE(WriteFileBytes(WorkDir() + "tests\\" + CurrentTestName() + "\\password.txt", "throwaway-Pa55\n"));
    ASSERT_EQ(0, RunUnix({ "openssl", "req", "-x509", "-newkey", "rsa:2048", "-keyout", strKey, "-out", strCert,
                           "-days", "365", "-nodes", "-subj", "/CN=Portico Test Author", "-addext",
                           "extendedKeyUsage=codeSigning" }, &strOut)) << strOut;
    ASSERT_EQ(0, RunUnix({ "openssl", "pkcs12", "-export", "-inkey", strKey, "-in", strCert, "-out", strPfx,
                           "-passout", "file:" + strPass }, &strOut)) << strOut;

    std::string strExe = ToUnixPath(cd.ExePath());
    ASSERT_EQ(0, RunUnix({ PorticoCdUnix(), "sign", strExe, "--pfx", strPfx, "--password-file", strPass }, &strOut))
        << strOut;
    EXPECT_EQ(strExe + ": note: signed, the signer /CN=Portico Test Author; not timestamped, so the signature ends "
              "with the certificate (--timestamp URL adds one)\n", strOut);
    ASSERT_EQ(0, RunUnix({ "osslsigncode", "verify", "-CAfile", strCert, "-in", strExe }, &strOut)) << strOut;
    EXPECT_NE(std::string::npos, strOut.find("Signature verification: ok")) << strOut;

    std::set<std::string> dlls, functions, signedDlls, signedFunctions;
    ASSERT_TRUE(ReadImports(LauncherExe(), &dlls, &functions));
    ASSERT_TRUE(ReadImports(cd.ExePath(), &signedDlls, &signedFunctions));
    EXPECT_EQ(dlls, signedDlls);
    EXPECT_EQ(functions, signedFunctions);

    Process launcher;
    ASSERT_TRUE(launcher.Start(cd));
    HWND hwnd = launcher.WaitForWindowTitled(kCaption);
    ASSERT_NE(nullptr, hwnd) << "the signed launcher shows no window";
    EXPECT_NE("#32770", Inspect(hwnd).className) << "the chooser instead of the bitmap face";
    EXPECT_EQ(2u, Children(hwnd).size());
}

}  // namespace
