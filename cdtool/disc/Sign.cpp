// Signing through osslsigncode (see Sign.h).
#include "cdtool/disc/Sign.h"
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <filesystem>
#include <vector>
#include "cdtool/disc/Certificate.h"
#include "cdtool/shell/AtomicOutput.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/TextChecks.h"
#include "cdtool/shell/ExternalTool.h"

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

// The signer's subject as osslsigncode's verify prints it ("Subject: /CN=..."),
// its characters readable.
std::string SignerSubject(const std::string& strVerifyOutput)
{
    const std::string strKey = "Subject: ";
    size_t nAt = strVerifyOutput.find(strKey);
    if (nAt == std::string::npos)
        return std::string();
    nAt += strKey.size();
    size_t nEnd = strVerifyOutput.find_first_of("\r\n", nAt);
    return ReadableSubject(strVerifyOutput.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt));
}

// osslsigncode's own lines, without OpenSSL's error queue ("40604D4F...:error:
// 11800071:PKCS12 routines:...") and its closing "Failed", which tell an
// author nothing.
std::string ToolLines(const std::string& strOutput)
{
    std::string strKept;
    size_t nFrom = 0;
    while (nFrom < strOutput.size()) {
        size_t nEnd = strOutput.find('\n', nFrom);
        if (nEnd == std::string::npos)
            nEnd = strOutput.size();
        std::string strLine = strOutput.substr(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
        while (!strLine.empty() && (strLine.back() == '\r' || strLine.back() == ' '))
            strLine.pop_back();
        size_t nHex = strLine.find_first_not_of("0123456789ABCDEF");
        bool bQueue = nHex >= 8 && nHex != std::string::npos && strLine.compare(nHex, 7, ":error:") == 0;
        if (!strLine.empty() && !bQueue && strLine != "Failed")
            strKept += strLine + "\n";
    }
    return strKept;
}

// The first of osslsigncode's lines that starts with strStart, or "".
std::string LineStarting(const std::string& strLines, const std::string& strStart)
{
    for (size_t nAt = 0; nAt < strLines.size();) {
        size_t nEnd = strLines.find('\n', nAt);
        if (strLines.compare(nAt, strStart.size(), strStart) == 0)
            return strLines.substr(nAt, nEnd - nAt);
        nAt = nEnd + 1;
    }
    return std::string();
}

// Whether the folder of the file to sign has no room for the signed one: the
// launcher and its signature, with some slack. osslsigncode then says only
// that it cannot modify or read the file.
bool NoRoomFor(const std::string& strFile, uintmax_t cbFile, std::string* pstrText)
{
    std::string strFolder = std::filesystem::path(strFile).parent_path().string();
    if (strFolder.empty())
        strFolder = ".";
    struct statvfs fs;
    const uintmax_t cbNeeded = cbFile + (64u << 10);
    if (statvfs(strFolder.c_str(), &fs) != 0)
        return false;
    uintmax_t cbFree = static_cast<uintmax_t>(fs.f_bavail) * fs.f_frsize;
    if (cbFree >= cbNeeded)
        return false;
    *pstrText = "the disc is full: " + strFolder + " has " + std::to_string(cbFree) + " bytes free, and the signed launcher "
        "needs about " + std::to_string(cbNeeded) + "; make room there and sign again (the launcher is as it was)";
    return true;
}

// The reason in the first line of OpenSSL's error queue that has one
// ("...:error:8000006F:system library:BIO_connect:Connection refused:file:line:"),
// with the HTTP status when it has one ("code=501, reason=..."), or "".
std::string QueueReason(const std::string& strOutput)
{
    size_t nAt = 0;
    while ((nAt = strOutput.find(":error:", nAt)) != std::string::npos) {
        size_t nEnd = strOutput.find('\n', nAt);
        std::string strLine = strOutput.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt);
        nAt += 7;
        // :error:CODE:LIBRARY:FUNCTION:REASON:FILE:LINE:DATA
        std::vector<std::string> fields;
        for (size_t nFrom = 1; nFrom <= strLine.size();) {
            size_t nColon = strLine.find(':', nFrom);
            if (nColon == std::string::npos || fields.size() == 7)
                nColon = strLine.size();
            fields.push_back(strLine.substr(nFrom, nColon - nFrom));
            nFrom = nColon + 1;
        }
        if (fields.size() >= 5 && !fields[4].empty())
            return fields[4] + (fields.size() == 8 && fields[7].rfind("code=", 0) == 0 ? ": " + fields[7] : std::string());
    }
    return std::string();
}

// Why osslsigncode failed, in one line about the file at fault: the .pfx
// that the password does not open or that is no PKCS#12 file, the launcher
// that is no Windows program, the time-stamping service that gave no
// timestamp, the disc without room (strNoRoom); else its own
// lines, indented below.
void DescribeFailure(const SignOptions& options, const std::string& strOutput, const std::string& strNoRoom,
                     SignResult* pResult)
{
    std::string strLines = ToolLines(strOutput);
    auto has = [&strOutput](const char* psz) { return strOutput.find(psz) != std::string::npos; };
    if (has("mac verify failure") || has("Failed to parse PKCS#12")) {
        pResult->strFile = options.strPfx;
        pResult->strText = options.strPasswordFile.empty()
            ? "could not be opened without a password; name a file that holds it with --password-file FILE"
            : "could not be opened with the password in " + options.strPasswordFile + ": is it the right one?";
    } else if (has("Failed to extract PKCS#12")) {
        pResult->strFile = options.strPfx;
        pResult->strText = "not a PKCS#12 (.pfx) file; export the certificate with its private key as one";
    } else if (has("unsupported input file type")) {
        std::string strWhy = LineStarting(strLines, "Corrupt ");
        pResult->strFile = options.strExe;
        pResult->strText = "not a Windows program that can be signed" + (strWhy.empty() ? "" : " (" + strWhy + ")")
            + "; sign the launcher that goes on the disc";
    } else if (!options.strTimestampUrl.empty() && (has("timestamping failed") || has("HTTP failure"))) {
        std::string strWhy = QueueReason(strOutput);
        pResult->strFile = options.strExe;
        pResult->strText = "the time-stamping service " + options.strTimestampUrl + " gave no timestamp"
            + (strWhy.empty() ? "" : " (" + strWhy + ")") + ", so nothing was signed and the launcher is as it was; "
            "try again later, or name another RFC 3161 service with --timestamp";
    } else if (!strNoRoom.empty()) {
        pResult->strFile = options.strExe;
        pResult->strText = strNoRoom;
    } else {
        pResult->strFile = options.strExe;
        pResult->strText = "osslsigncode could not sign it" + TailOfOutput(strLines);
    }
}

}  // namespace

std::string ReadableSubject(const std::string& strEscaped)
{
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    // The bytes of a run of \xNN escapes, each 0x80 or above.
    auto run = [&](size_t i, std::string* pBytes) {
        size_t j = i;
        for (; j + 3 < strEscaped.size() && strEscaped[j] == '\\' && strEscaped[j + 1] == 'x'; j += 4) {
            int h = hex(strEscaped[j + 2]), l = hex(strEscaped[j + 3]);
            if (h < 8 || l < 0)
                break;
            *pBytes += static_cast<char>(h << 4 | l);
        }
        return j;
    };
    std::string out;
    for (size_t i = 0; i < strEscaped.size();) {
        std::string strBytes;
        size_t nEnd = run(i, &strBytes);
        if (nEnd == i) {
            out += strEscaped[i++];
            continue;
        }
        out += LooksLikeUtf8(strBytes) ? strBytes : strEscaped.substr(i, nEnd - i);
        i = nEnd;
    }
    return out;
}

SignResult SignLauncher(const SignOptions& options)
{
    SignResult result;
    std::string strTool = FindTool(kOsslsigncode);
    if (strTool.empty()) {
        result.nStatus = 2;
        result.strText = MissingToolText(kOsslsigncode);
        return result;
    }
    std::string strOpenssl = FindTool(kOpenssl);
    if (strOpenssl.empty()) {
        result.nStatus = 2;
        result.strText = MissingToolText(kOpenssl) + ", which reads the certificate";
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
    // A file openssl cannot read (a wrong password, most often) is left to
    // osslsigncode, whose failure says which.
    CertificateFacts facts;
    if (ReadCertificate(strOpenssl, options.strPfx, options.strPasswordFile, &facts)) {
        CertificateVerdict verdict = JudgeCertificate(facts, static_cast<int64_t>(time(nullptr)), !options.strTimestampUrl.empty());
        result.warnings = verdict.warnings;
        if (!verdict.strRefusal.empty()) {
            result.strFile = options.strPfx;
            result.strText = verdict.strRefusal;
            return result;
        }
    }
    if (WasInterrupted()) {
        result.strText = "interrupted; the launcher is as it was";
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
        std::string strNoRoom;
        NoRoomFor(options.strExe, static_cast<uintmax_t>(st.st_size), &strNoRoom);
        DescribeFailure(options, run.strOutput, strNoRoom, &result);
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
