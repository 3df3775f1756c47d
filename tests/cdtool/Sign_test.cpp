// portico-cd sign, with a stand-in osslsigncode that records how it was
// called: the password travels only as a file name, the timestamp URL is
// passed on, the launcher is replaced only by a signed file with its
// permissions, and a missing osslsigncode names its package. Real signing
// and the signed launcher under Wine are in the end-to-end tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "cdtool/disc/Sign.h"
#include "cdtool/shell/ExternalTool.h"
#include "tests/cdtool/PictureFiles.h"
#include "tests/cdtool/StandInTool.h"

using namespace testpics;

namespace {

const char kPassword[] = "s3cret-Pa55";

bool Exists(const std::string& strPath)
{
    struct stat st;
    return lstat(strPath.c_str(), &st) == 0;
}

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
    // Whole arguments: the temporary file's random name may hold "-ts".
    EXPECT_EQ(std::string::npos, strArgs.find("\n-readpass\n")) << strArgs;
    EXPECT_EQ(std::string::npos, strArgs.find("\n-ts\n")) << strArgs;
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
        const char* pszTimestamp = nullptr;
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
        // A time-stamping service that is not there, or answers with an HTTP
        // error: Portico's words, not osslsigncode's advice of another option.
        { "Connecting to http://127.0.0.1:9/\nHTTP failure: Failed to get data from http://127.0.0.1:9/\n"
          "RFC 3161 timestamping failed\nUse the \"-t\" option to add the Authenticode Time-Stamp Authority or choose "
          "another one RFC3161 Time-Stamp Authority\nUnable to set unauthenticated attributes\n"
          "4040436D897F0000:error:8000006F:system library:BIO_connect:Connection refused:../crypto/bio/bio_sock2.c:117:"
          "calling connect()\nFailed\n", true, "SETUP.EXE",
          "the time-stamping service http://127.0.0.1:9/ gave no timestamp (Connection refused), so nothing was signed and "
          "the launcher is as it was; try again later, or name another RFC 3161 service with --timestamp", "http://127.0.0.1:9/" },
        { "HTTP failure: Failed to get data from http://127.0.0.1:8/tsa\nRFC 3161 timestamping failed\n"
          "40F029D8C17F0000:error:1E800069:HTTP routines:parse_http_line1:received error:../crypto/http/http_client.c:490:"
          "code=404, reason=Not Found\nFailed\n", true, "SETUP.EXE",
          "the time-stamping service http://127.0.0.1:8/tsa gave no timestamp (received error: code=404, reason=Not "
          "Found), so nothing was signed and the launcher is as it was; try again later, or name another RFC 3161 "
          "service with --timestamp", "http://127.0.0.1:8/tsa" },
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
        if (c.pszTimestamp)
            o.strTimestampUrl = c.pszTimestamp;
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

// Certificates made by openssl, read from their password-protected .pfx
// before osslsigncode runs: one for a web server is refused and nothing is
// signed; one valid for a day signs with a warning; a year's signs quietly.
TEST(Sign, TheCertificateIsCheckedBeforeSigning)
{
    struct Case { const char* name; const char* usage; const char* days; int nStatus; const char* text; };
    const Case cases[] = {
        { "year", "codeSigning", "365", 0, nullptr },
        { "web", "serverAuth", "365", 1, "is not for code signing (it is for: TLS Web Server Authentication)" },
        { "day", "codeSigning", "1", 0, "expires on " },
    };
    std::string strOpenssl = FindTool(kOpenssl);
    ASSERT_NE("", strOpenssl);
    for (const Case& c : cases) {
        ScratchDir dir;
        WriteStandIn(dir, false);
        ASSERT_TRUE(WriteFileBytes(dir.Path("SETUP.EXE"), "MZ"));
        ASSERT_TRUE(WriteFileBytes(dir.Path("pass.txt"), std::string(kPassword) + "\n"));
        ToolRun run = RunTool(strOpenssl, { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir.Path("key.pem"),
                                            "-out", dir.Path("cert.pem"), "-days", c.days, "-subj", "/CN=Test Author",
                                            "-addext", std::string("extendedKeyUsage=") + c.usage });
        ASSERT_EQ(0, run.nExit) << run.strOutput;
        run = RunTool(strOpenssl, { "pkcs12", "-export", "-in", dir.Path("cert.pem"), "-inkey", dir.Path("key.pem"), "-out",
                                    dir.Path("author.pfx"), "-passout", std::string("pass:") + kPassword });
        ASSERT_EQ(0, run.nExit) << run.strOutput;
        PathFirst path(dir.Dir());
        SignOptions o;
        o.strExe = dir.Path("SETUP.EXE");
        o.strPfx = dir.Path("author.pfx");
        o.strPasswordFile = dir.Path("pass.txt");
        SignResult result = SignLauncher(o);
        EXPECT_EQ(c.nStatus, result.nStatus) << c.name << ": " << result.strText;
        EXPECT_EQ(c.nStatus == 0 ? "MZ+signed" : "MZ", ReadFileBytes(dir.Path("SETUP.EXE"))) << c.name;
        if (c.nStatus != 0) {
            EXPECT_EQ(o.strPfx, result.strFile);
            EXPECT_NE(std::string::npos, result.strText.find("the certificate of /CN=Test Author " + std::string(c.text)))
                << result.strText;
            EXPECT_FALSE(Exists(dir.Path("ARGS"))) << "osslsigncode ran";
        }
        std::string strWarnings;
        for (const std::string& s : result.warnings)
            strWarnings += s + "\n";
        EXPECT_EQ(c.nStatus == 0 && c.text, strWarnings.find(c.text ? c.text : "-") != std::string::npos) << strWarnings;
        EXPECT_EQ(c.nStatus == 0 && c.text ? 1u : 0u, result.warnings.size()) << strWarnings;
    }
}

// osslsigncode missing, then openssl, which reads the certificate.
TEST(Sign, MissingToolsNameTheirPackages)
{
    for (bool bStandIn : { false, true }) {
        ScratchDir dir;
        if (bStandIn)
            WriteStandIn(dir, false);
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
        EXPECT_NE(std::string::npos, result.strText.find(bStandIn ? "Debian's openssl package" : "Debian's osslsigncode package"))
            << result.strText;
        EXPECT_EQ("MZ", ReadFileBytes(dir.Path("SETUP.EXE")));
    }
}

// Signing onto a full disc: osslsigncode, filling it, says only that it
// cannot modify or read the file (as the real one does, shown by a stand-in
// that writes until the disc is full); sign says the disc is full. The disc
// is a small tmpfs in a mount namespace of the test's own.
TEST(Sign, AFullDiscIsSaidToBeFull)
{
    ScratchDir dir;
    if (RunTool("/usr/bin/unshare", { "-m", "true" }).nExit != 0)
        GTEST_SKIP() << "no mount namespace here (unshare -m needs root)";
    std::string strScript = "#!/bin/sh\n"
        "while [ $# -gt 0 ]; do case \"$1\" in -in) in=$2;; -out) out=$2;; esac; shift; done\n"
        "while cat \"$in\" >> \"$out\" 2>/dev/null; do :; done\n"
        "rm -f \"$out\"; printf 'Unable to modify file header\\nUnable to read input file\\nFailed\\n'; exit 255\n";
    ASSERT_TRUE(WriteFileBytes(dir.Path("osslsigncode"), strScript));
    ASSERT_EQ(0, chmod(dir.Path("osslsigncode").c_str(), 0755));
    ASSERT_TRUE(WriteFileBytes(dir.Path("author.pfx"), "\x30\x82"));
    ASSERT_EQ(0, mkdir(dir.Path("disc").c_str(), 0755));
    std::string strLauncher(20000, 'M');
    ASSERT_TRUE(WriteFileBytes(dir.Path("SETUP.EXE"), strLauncher));
    std::string strDisc = dir.Path("disc");
    ToolRun run = RunTool("/usr/bin/unshare", { "-m", "sh", "-c",
        "mount -t tmpfs -o size=48k tmpfs \"$1\" && cp \"$2/SETUP.EXE\" \"$1/\" && PATH=\"$2:$PATH\" \"$3\" sign \"$1/SETUP.EXE\" "
        "--pfx \"$2/author.pfx\"; echo \"exit $?\"; cmp -s \"$1/SETUP.EXE\" \"$2/SETUP.EXE\" && echo unchanged; ls -A \"$1\"",
        "sh", strDisc, dir.Dir(), PORTICO_CD });
    EXPECT_NE(std::string::npos, run.strOutput.find(strDisc + "/SETUP.EXE: error: the disc is full: " + strDisc + " has "))
        << run.strOutput;
    EXPECT_NE(std::string::npos, run.strOutput.find("make room there and sign again (the launcher is as it was)\nexit 1\n"
                                                    "unchanged\nSETUP.EXE\n")) << run.strOutput;
    EXPECT_EQ(std::string::npos, run.strOutput.find("osslsigncode")) << run.strOutput;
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

// Stopped by a signal, a closed terminal's too, sign ends osslsigncode and
// leaves the launcher and its folder as they were.
TEST(Sign, ASignalEndsTheToolAndLeavesNoTemporaries)
{
    for (int nSignal : { SIGINT, SIGTERM, SIGHUP }) {
        ScratchDir dir;
        ASSERT_EQ(0, mkdir(dir.Path("bin").c_str(), 0755));
        ASSERT_EQ(0, mkdir(dir.Path("cd").c_str(), 0755));
        ASSERT_TRUE(standin::WriteWaitingTool(dir.Path("bin/osslsigncode"), dir.Path("pid")));
        ASSERT_TRUE(WriteFileBytes(dir.Path("cd/SETUP.EXE"), "MZ"));
        ASSERT_TRUE(WriteFileBytes(dir.Path("author.pfx"), "\x30\x82"));
        ToolProcess sign;
        {
            PathFirst path(dir.Path("bin"));
            sign = StartTool(PORTICO_CD, { "sign", dir.Path("cd/SETUP.EXE"), "--pfx", dir.Path("author.pfx") },
                             dir.Path("sign.log"));
        }
        ASSERT_GT(sign.nPid, 0);
        pid_t tool = standin::AwaitTool(dir.Path("pid"));
        ASSERT_GT(tool, 0) << ReadFileBytes(dir.Path("sign.log"));
        ASSERT_EQ(0, kill(sign.nPid, nSignal));
        EXPECT_EQ(-1, WaitTool(sign)) << nSignal << ": " << ReadFileBytes(dir.Path("sign.log"));
        EXPECT_FALSE(standin::Outlives(tool)) << nSignal << ": osslsigncode outlived sign";
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path("cd")))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{ "SETUP.EXE" }, names) << nSignal;
        EXPECT_EQ("MZ", ReadFileBytes(dir.Path("cd/SETUP.EXE")));
    }
}
