// Signing through osslsigncode (see Sign.h).
#include "cdtool/Sign.h"
#include <string.h>
#include <sys/stat.h>
#include <vector>
#include "cdtool/AtomicOutput.h"
#include "cdtool/CdFolder.h"
#include "cdtool/ExternalTool.h"

namespace {

// A PEM file (a certificate or key in text) where a PKCS#12 file belongs.
bool IsPemFile(const std::string& strPath)
{
    std::vector<uint8_t> data;
    std::string strError;
    if (!ReadWholeFile(strPath, &data, &strError, 1 << 20))
        return false;
    std::string strText(data.begin(), data.end());
    return strText.find("-----BEGIN ") != std::string::npos;
}

// The signer's subject as osslsigncode's verify prints it ("Subject: /CN=...").
std::string SignerSubject(const std::string& strVerifyOutput)
{
    const std::string strKey = "Subject: ";
    size_t nAt = strVerifyOutput.find(strKey);
    if (nAt == std::string::npos)
        return std::string();
    nAt += strKey.size();
    size_t nEnd = strVerifyOutput.find_first_of("\r\n", nAt);
    return strVerifyOutput.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt);
}

}  // namespace

SignResult SignLauncher(const SignOptions& options)
{
    SignResult result;
    std::string strTool = FindTool(kOsslsigncode);
    if (strTool.empty()) {
        result.nStatus = 2;
        result.strText = MissingToolText(kOsslsigncode);
        return result;
    }
    result.nStatus = 1;
    result.strFile = options.strExe;
    struct stat st;
    if (stat(options.strExe.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.strText = "no such program";
        return result;
    }
    if (IsPemFile(options.strPfx)) {
        result.strFile = options.strPfx;
        result.strText = "sign needs a .pfx (PKCS#12) file, and this is a PEM file; make one from the certificate "
                         "and its key with: openssl pkcs12 -export -in CERTIFICATE.pem -inkey KEY.pem -out author.pfx";
        return result;
    }
    AtomicOutput output;
    if (!output.Begin(options.strExe, &result.strText))
        return result;

    // The password reaches osslsigncode only as the name of the file that
    // holds it, never on a command line that other users can list.
    std::vector<std::string> args = { "sign", "-pkcs12", options.strPfx, "-h", "sha256" };
    if (!options.strPasswordFile.empty())
        args.insert(args.end(), { "-readpass", options.strPasswordFile });
    if (!options.strTimestampUrl.empty())
        args.insert(args.end(), { "-ts", options.strTimestampUrl });
    args.insert(args.end(), { "-in", options.strExe, "-out", output.TempPath() });
    ToolRun run = RunTool(strTool, args);
    if (WasInterrupted()) {
        result.strText = "interrupted; the launcher is as it was";
        return result;
    }
    if (run.nExit != 0) {
        result.strText = "osslsigncode could not sign it" + TailOfOutput(run.strOutput);
        if (options.strPasswordFile.empty() && run.strOutput.find("password") != std::string::npos)
            result.strText += "\n    (a .pfx file with a password needs --password-file)";
        return result;
    }
    // Read back from the signed file: who it names, not who we meant. Its
    // exit status is not ours to judge, as a self-signed chain fails it.
    std::string strSubject = SignerSubject(RunTool(strTool, { "verify", "-in", output.TempPath() }).strOutput);
    if (WasInterrupted()) {
        result.strText = "interrupted; the launcher is as it was";
        return result;
    }
    if (!output.Commit(&result.strText, static_cast<int>(st.st_mode & 07777)))
        return result;
    result.nStatus = 0;
    result.strText = "signed, the signer " + (strSubject.empty() ? std::string("unreadable") : strSubject)
        + (options.strTimestampUrl.empty() ? "; not timestamped, so the signature ends with the certificate (--timestamp URL adds one)"
                                           : "; timestamped by " + options.strTimestampUrl);
    return result;
}
