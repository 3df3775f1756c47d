// portico-cd sign: Authenticode-signs the launcher with the author's
// certificate through osslsigncode, so that Windows names the author as its
// publisher.
#pragma once
#include <string>
#include <vector>

struct SignOptions
{
    std::string strExe;
    std::string strPfx;                       // PKCS#12 file with the certificate and its key
    std::string strPasswordFile;              // empty: the file has no password
    std::string strTimestampUrl;              // empty: no timestamp
};

struct SignResult
{
    int nStatus = 0;                          // 0 signed, 1 failed, 2 osslsigncode missing
    std::string strFile;                      // what the message is about
    std::string strText;                      // why it failed, or what was done
    std::vector<std::string> warnings;        // about the certificate (options.strPfx)
};

// Signs strExe in place; it is replaced only by a completely signed file,
// with its permissions kept. A certificate that Windows would not take for
// signing now (not for code signing, expired, not yet valid) is refused
// before anything is signed; one near its end is warned of. On success strText names the certificate's
// subject, read back from the signed file, and says whether it is
// timestamped.
SignResult SignLauncher(const SignOptions& options);

// A subject as OpenSSL prints it, "/CN=Caf\xC3\xA9", with each run of
// escaped bytes that is UTF-8 written as its characters ("/CN=Café"); other
// escapes, control characters among them, are kept.
std::string ReadableSubject(const std::string& strEscaped);
