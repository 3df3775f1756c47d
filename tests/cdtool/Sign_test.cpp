// portico-cd sign, with a stand-in osslsigncode that records how it was
// called: the password travels only as a file name, the timestamp URL is
// passed on, the launcher is replaced only by a signed file with its
// permissions, and a missing osslsigncode names its package. Real signing
// and the signed launcher under Wine are in the end-to-end tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include "cdtool/Sign.h"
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
// the output; asked to verify, it names the signer as osslsigncode does.
void WriteStandIn(const ScratchDir& dir, bool bFail)
{
    std::string strScript = "#!/bin/sh\n"
        "if [ \"$1\" = verify ]; then printf 'Signer #0:\\n\\t\\tSubject: /CN=Stand-in Author/O=Example\\n'; exit 1; fi\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + dir.Path("ARGS") + "'\n"
        + (bFail ? std::string("echo 'Failed to read key or certificates'; exit 1\n")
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
