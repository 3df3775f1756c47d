// portico-cd sign, with a stand-in osslsigncode that records how it was
// called: the password travels only as a file name, the timestamp URL is
// passed on, the launcher is replaced only by a signed file with its
// permissions, and a missing osslsigncode names its package. Real signing
// and the signed launcher under Wine are in the end-to-end tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include "cdtool/disc/Sign.h"
#include "tests/cdtool/PictureFiles.h"

using namespace testpics;

namespace {

const char kPassword[] = "s3cret-Pa55";

// Puts the folder first on PATH for the life of the object.
class PathFirst
{
public:
    explicit PathFirst(const std::string& strDir)
    {
        const char* psz = getenv("PATH");
        m_strOld = psz ? psz : "";
        setenv("PATH", (strDir + ":" + m_strOld).c_str(), 1);
    }
    ~PathFirst() { setenv("PATH", m_strOld.c_str(), 1); }

private:
    std::string m_strOld;
};

// A stand-in that, asked to sign, writes its arguments, one a line, to ARGS
// beside it and, unless it is to fail, the input with "+signed" appended as
// the output; failing, it prints strFailure; asked to verify, it names the
// signer as osslsigncode does.
void WriteStandIn(const ScratchDir& dir, bool bFail,
                  const std::string& strFailure = "Failed to read key or certificates\n")
{
    std::string strScript = "#!/bin/sh\n"
        "if [ \"$1\" = verify ]; then printf 'Signer #0:\\n\\t\\tSubject: /CN=Stand-in Author/O=Example\\n'; exit 1; fi\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + dir.Path("ARGS") + "'\n"
        + (bFail ? "printf '%s' '" + strFailure + "'; exit 1\n"
                 : std::string("while [ $# -gt 0 ]; do case \"$1\" in -in) in=$2;; -out) out=$2;; esac; shift; done\n"
                               "cat \"$in\" > \"$out\" && printf '+signed' >> \"$out\"\n"));
    ASSERT_TRUE(WriteFileBytes(dir.Path("osslsigncode"), strScript));
    ASSERT_EQ(0, chmod(dir.Path("osslsigncode").c_str(), 0755));
}

}  // namespace

TEST(Sign, PasswordOnlyAsAFileAndTheTimestampPassedOn)
{
    ScratchDir dir;
    WriteStandIn(dir, false);
    ASSERT_TRUE(WriteFileBytes(dir.Path("SETUP.EXE"), "MZ"));
    ASSERT_EQ(0, chmod(dir.Path("SETUP.EXE").c_str(), 0751));
    ASSERT_TRUE(WriteFileBytes(dir.Path("author.pfx"), "\x01"));
    std::string strPass = std::string(kPassword) + "\n";
    ASSERT_TRUE(WriteFileBytes(dir.Path("pass.txt"), strPass));

    PathFirst path(dir.Dir());
    SignOptions o;
    o.strExe = dir.Path("SETUP.EXE");
    o.strPfx = dir.Path("author.pfx");
    o.strPasswordFile = dir.Path("pass.txt");
    o.strTimestampUrl = "http://timestamp.example/rfc3161";
    SignResult result = SignLauncher(o);
    ASSERT_EQ(0, result.nStatus) << result.strText;
    EXPECT_EQ("signed, the signer /CN=Stand-in Author/O=Example; timestamped by http://timestamp.example/rfc3161",
              result.strText);

    std::string strArgs = ReadFileBytes(dir.Path("ARGS"));
    EXPECT_EQ(std::string::npos, strArgs.find(kPassword)) << strArgs;
    EXPECT_NE(std::string::npos, strArgs.find("-readpass\n" + dir.Path("pass.txt") + "\n")) << strArgs;
    EXPECT_NE(std::string::npos, strArgs.find("-pkcs12\n" + dir.Path("author.pfx") + "\n")) << strArgs;
    EXPECT_NE(std::string::npos, strArgs.find("-ts\nhttp://timestamp.example/rfc3161\n")) << strArgs;
    EXPECT_EQ(std::string::npos, result.strText.find(kPassword));
    EXPECT_EQ("MZ+signed", ReadFileBytes(dir.Path("SETUP.EXE")));
    struct stat st;
    ASSERT_EQ(0, stat(dir.Path("SETUP.EXE").c_str(), &st));
    EXPECT_EQ(0751u, st.st_mode & 07777);
    EXPECT_EQ((std::vector<std::string>{ "ARGS", "SETUP.EXE", "author.pfx", "osslsigncode", "pass.txt" }), dir.Names());

    // Without a password file or a timestamp, neither is asked for.
    o.strPasswordFile.clear();
    o.strTimestampUrl.clear();
    result = SignLauncher(o);
    ASSERT_EQ(0, result.nStatus);
    EXPECT_EQ("signed, the signer /CN=Stand-in Author/O=Example; not timestamped, so the signature ends with the "
              "certificate (--timestamp URL adds one)", result.strText);
    strArgs = ReadFileBytes(dir.Path("ARGS"));
    EXPECT_EQ(std::string::npos, strArgs.find("-readpass")) << strArgs;
    EXPECT_EQ(std::string::npos, strArgs.find("-ts")) << strArgs;
}

TEST(Sign, FailureLeavesTheLauncherAsItWas)
{
    ScratchDir dir;
    WriteStandIn(dir, true);
    ASSERT_TRUE(WriteFileBytes(dir.Path("SETUP.EXE"), "MZ"));
    ASSERT_TRUE(WriteFileBytes(dir.Path("author.pfx"), "\x01"));
    PathFirst path(dir.Dir());
    SignOptions o;
    o.strExe = dir.Path("SETUP.EXE");
    o.strPfx = dir.Path("author.pfx");
    SignResult result = SignLauncher(o);
    EXPECT_EQ(1, result.nStatus);
    EXPECT_EQ(o.strExe, result.strFile);
    EXPECT_NE(std::string::npos, result.strText.find("Failed to read key or certificates")) << result.strText;
    EXPECT_EQ("MZ", ReadFileBytes(dir.Path("SETUP.EXE")));
    EXPECT_EQ((std::vector<std::string>{ "ARGS", "SETUP.EXE", "author.pfx", "osslsigncode" }), dir.Names());
}

// osslsigncode's failures as it prints them, each told in one line about
// the file at fault, without OpenSSL's error queue.
TEST(Sign, FailuresNameTheFileAtFault)
{
    const char kQueue[] = "40604D4FA37F0000:error:11800071:PKCS12 routines:PKCS12_parse:mac verify failure:"
                          "../crypto/pkcs12/p12_kiss.c:71:\nFailed\n";
    struct Case
    {
        std::string strOutput;
        bool bPassword;
        const char* pszFile;            // the file the message is about
        std::string strText;
    };
    const Case kCases[] = {
        { "Failed to parse PKCS#12 file: author.pfx (Wrong password?)\nFailed to read key or certificates\n"
              + std::string(kQueue), true, "author.pfx", "could not be opened with the password in PASS: is it the right one?" },
        { "Failed to parse PKCS#12 file: author.pfx (Wrong password?)\n" + std::string(kQueue), false, "author.pfx",
          "could not be opened without a password; name a file that holds it with --password-file FILE" },
        { "Failed to extract PKCS#12 data: author.pfx\nFailed to read key or certificates\n"
          "40C0EA50F07F0000:error:068000A8:asn1 encoding routines:asn1_check_tlen:wrong tag:x.c:1225:\nFailed\n", true,
          "author.pfx", "not a PKCS#12 (.pfx) file; export the certificate with its private key as one" },
        { "Initialization error or unsupported input file type.\n"
          "40602EF9FA7F0000:error:0680008E:asn1 encoding routines:asn1_d2i_read_bio:not enough data:x.c:283:\nFailed\n",
          true, "SETUP.EXE", "not a Windows program that can be signed; sign the launcher that goes on the disc" },
        { "Corrupt DOS file - too short\nInitialization error or unsupported input file type.\nFailed\n", true, "SETUP.EXE",
          "not a Windows program that can be signed (Corrupt DOS file - too short); sign the launcher that goes on the disc" },
        { "Unable to open output file\n4070AAAA997F0000:error:80000002:system library:x.c:1:\nFailed\n", true, "SETUP.EXE",
          "osslsigncode could not sign it\n    Unable to open output file" },
    };
    for (const Case& c : kCases) {
        ScratchDir dir;
        WriteStandIn(dir, true, c.strOutput);
        ASSERT_TRUE(WriteFileBytes(dir.Path("SETUP.EXE"), "MZ"));
        ASSERT_TRUE(WriteFileBytes(dir.Path("author.pfx"), "\x30\x82"));
        ASSERT_TRUE(WriteFileBytes(dir.Path("PASS"), "wrong\n"));
        PathFirst path(dir.Dir());
        SignOptions o;
        o.strExe = dir.Path("SETUP.EXE");
        o.strPfx = dir.Path("author.pfx");
        if (c.bPassword)
            o.strPasswordFile = dir.Path("PASS");
        SignResult result = SignLauncher(o);
        EXPECT_EQ(1, result.nStatus) << c.strOutput;
        EXPECT_EQ(dir.Path(c.pszFile), result.strFile) << c.strOutput;
        std::string strText = c.strText;
        size_t nAt = strText.find(" PASS:");
        if (nAt != std::string::npos)
            strText.replace(nAt + 1, 4, dir.Path("PASS"));
        EXPECT_EQ(strText, result.strText) << c.strOutput;
        EXPECT_EQ("MZ", ReadFileBytes(dir.Path("SETUP.EXE")));
    }
}

TEST(Sign, MissingOsslsigncodeNamesItsPackage)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.Path("SETUP.EXE"), "MZ"));
    const char* psz = getenv("PATH");
    std::string strOld = psz ? psz : "";
    setenv("PATH", dir.Dir().c_str(), 1);
    SignOptions o;
    o.strExe = dir.Path("SETUP.EXE");
    o.strPfx = dir.Path("author.pfx");
    SignResult result = SignLauncher(o);
    setenv("PATH", strOld.c_str(), 1);
    EXPECT_EQ(2, result.nStatus);
    EXPECT_NE(std::string::npos, result.strText.find("Debian's osslsigncode package")) << result.strText;
    EXPECT_EQ("MZ", ReadFileBytes(dir.Path("SETUP.EXE")));
}

// A certificate in PEM form, or its key, is refused before osslsigncode
// runs, with the command that makes the .pfx, and a fifo unopened; a .pfx
// goes on to it.
TEST(Sign, APemCertificateGetsTheCommandForAPfx)
{
    struct Case { const char* name; const char* bytes; bool bRefused; };
    const Case cases[] = {
        { "author.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n", true },
        { "author.key", "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n", true },
        { "author.pfx", "\x30\x82\x0a\x00", false },
        { "fifo.pfx", nullptr, true },
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        WriteStandIn(dir, false);
        ASSERT_TRUE(WriteFileBytes(dir.Path("SETUP.EXE"), "MZ"));
        if (c.bytes) {
            ASSERT_TRUE(WriteFileBytes(dir.Path(c.name), c.bytes));
        } else {
            ASSERT_EQ(0, mkfifo(dir.Path(c.name).c_str(), 0600));
        }
        PathFirst path(dir.Dir());
        SignOptions o;
        o.strExe = dir.Path("SETUP.EXE");
        o.strPfx = dir.Path(c.name);
        SignResult result = SignLauncher(o);
        EXPECT_EQ(c.bRefused ? 1 : 0, result.nStatus) << c.name;
        bool bPem = c.bRefused && c.bytes;
        EXPECT_EQ(bPem, result.strText.find("sign needs a .pfx (PKCS#12) file") != std::string::npos) << result.strText;
        EXPECT_EQ(bPem, result.strText.find("openssl pkcs12 -export -in CERTIFICATE.pem -inkey KEY.pem -out author.pfx")
                            != std::string::npos) << result.strText;
        if (!c.bytes) {
            EXPECT_EQ("is a fifo, not a file", result.strText);
        }
        EXPECT_EQ(c.bRefused ? "MZ" : "MZ+signed", ReadFileBytes(dir.Path("SETUP.EXE"))) << c.name;
    }
}

// The signer's name as OpenSSL escapes it, read back into characters where
// the bytes are UTF-8.
TEST(Sign, SubjectReadsAsCharacters)
{
    const std::pair<const char*, const char*> kCases[] = {
        { "/CN=Caf\\xC3\\xA9 \\xC3\\x89ditions/O=\\xE3\\x83\\x87\\xE3\\x83\\xA2",
          "/CN=Café Éditions/O=デモ" },
        { "/CN=Caf\\xE9", "/CN=Caf\\xE9" },                       // Latin-1, no UTF-8: kept
        { "/CN=a\\x0Ab", "/CN=a\\x0Ab" },                         // a control character stays escaped
        { "/CN=\\xC3\\x0A", "/CN=\\xC3\\x0A" },
        { "/CN=Plain", "/CN=Plain" },
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.second, ReadableSubject(c.first)) << c.first;
}
