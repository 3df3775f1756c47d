// Signing through osslsigncode (see Sign.h).
#include "cdtool/Sign.h"
#include <string.h>
#include <sys/stat.h>
#include <vector>
#include "cdtool/AtomicOutput.h"
#include "cdtool/CdFolder.h"
#include "cdtool/ExternalTool.h"

namespace {

// The start of a certificate or password file, which must be a regular
// file: osslsigncode would wait on a fifo for ever.
bool ReadStart(const std::string& strPath, std::string* pstrText, std::string* pstrError)
{
    std::vector<uint8_t> data;
    bool bCut = false;
    if (!ReadWholeFile(strPath, &data, pstrError, 1 << 16, &bCut))
        return false;
    pstrText->assign(data.begin(), data.end());
    return true;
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
    std::string strPfx, strPasswordStart;
    for (auto file : { std::make_pair(&options.strPfx, &strPfx), std::make_pair(&options.strPasswordFile, &strPasswordStart) })
        if (!file.first->empty() && !ReadStart(*file.first, file.second, &result.strText)) {
            result.strFile = *file.first;
            return result;
        }
    // A certificate or key in text, where the PKCS#12 file with both belongs.
    if (strPfx.find("-----BEGIN ") != std::string::npos) {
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
