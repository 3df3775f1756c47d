// Reading and judging a signing certificate (see Certificate.h).
#include "cdtool/disc/Certificate.h"
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <filesystem>
#include <system_error>
#include "cdtool/shell/ExternalTool.h"

namespace fs = std::filesystem;

namespace {

const int64_t kDay = 24 * 60 * 60;

bool Has(const std::vector<std::string>& names, const char* pszName)
{
    for (const std::string& s : names)
        if (s == pszName)
            return true;
    return false;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string str;
    for (const std::string& s : names)
        str += (str.empty() ? "" : ", ") + s;
    return str;
}

// "2027-01-03 15:23:31Z", as openssl's -dateopt iso_8601 writes it.
bool ParseDate(const std::string& strText, int64_t* pnTime)
{
    struct tm tm = {};
    char chZone = 0;
    if (sscanf(strText.c_str(), "%d-%d-%d %d:%d:%d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
               &tm.tm_sec, &chZone) != 7 || chZone != 'Z')
        return false;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    *pnTime = static_cast<int64_t>(timegm(&tm));
    return true;
}

}  // namespace

std::string DateText(int64_t nTime)
{
    time_t t = static_cast<time_t>(nTime);
    struct tm tm = {};
    gmtime_r(&t, &tm);
    char sz[32];
    strftime(sz, sizeof sz, "%Y-%m-%d", &tm);
    return sz;
}

CertificateVerdict JudgeCertificate(const CertificateFacts& facts, int64_t nNow, bool bTimestamped)
{
    CertificateVerdict verdict;
    const std::string strWhose = "the certificate of " + facts.strSubject;
    if (!facts.extendedUsages.empty() && !Has(facts.extendedUsages, "Code Signing"))
        verdict.strRefusal = strWhose + " is not for code signing (it is for: " + Joined(facts.extendedUsages)
            + "), so Windows would not name you as the launcher's publisher; sign with a code-signing certificate";
    else if (!facts.keyUsages.empty() && !Has(facts.keyUsages, "Digital Signature"))
        verdict.strRefusal = strWhose + " does not allow digital signatures (its key usage: " + Joined(facts.keyUsages)
            + "), so Windows would not take the launcher's signature; sign with a code-signing certificate";
    else if (nNow >= facts.nNotAfter)
        verdict.strRefusal = strWhose + " expired on " + DateText(facts.nNotAfter)
            + ", and Windows takes no signature made with it after that; renew it, or sign with another";
    else if (nNow < facts.nNotBefore)
        verdict.strRefusal = strWhose + " is valid only from " + DateText(facts.nNotBefore)
            + "; sign then, or check this machine's clock";
    if (!verdict.strRefusal.empty())
        return verdict;
    int64_t nDaysLeft = (facts.nNotAfter - nNow) / kDay;
    if (facts.nNotAfter - nNow < kNearExpiryDays * kDay)
        verdict.warnings.push_back(
            strWhose + " expires on " + DateText(facts.nNotAfter) + ", "
            + (nDaysLeft == 0 ? std::string("within a day") : "in " + std::to_string(nDaysLeft) + " day(s)")
            + " (near: within " + std::to_string(kNearExpiryDays) + " days)"
            + (bTimestamped ? "; the timestamp keeps this signature valid after that, but renew it before you sign again"
                            : "; without a timestamp the launcher's signature is no longer valid then: sign with "
                              "--timestamp URL, or renew the certificate before the disc ships"));
    return verdict;
}

bool ParseCertificateText(const std::string& strText, CertificateFacts* pFacts)
{
    *pFacts = CertificateFacts();
    bool bBefore = false, bAfter = false;
    std::vector<std::string>* pList = nullptr;   // the extension whose values follow, indented
    size_t nFrom = 0;
    while (nFrom < strText.size()) {
        size_t nEnd = strText.find('\n', nFrom);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string strLine = strText.substr(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
        while (!strLine.empty() && (strLine.back() == '\r' || strLine.back() == ' '))
            strLine.pop_back();
        if (strLine.rfind("subject=", 0) == 0) {
            pFacts->strSubject = strLine.substr(8);
        } else if (strLine.rfind("notBefore=", 0) == 0) {
            bBefore = ParseDate(strLine.substr(10), &pFacts->nNotBefore);
        } else if (strLine.rfind("notAfter=", 0) == 0) {
            bAfter = ParseDate(strLine.substr(9), &pFacts->nNotAfter);
        } else if (strLine.rfind("X509v3 Extended Key Usage:", 0) == 0) {
            pList = &pFacts->extendedUsages;
        } else if (strLine.rfind("X509v3 Key Usage:", 0) == 0) {
            pList = &pFacts->keyUsages;
        } else if (pList && strLine.rfind("    ", 0) == 0) {
            // "    Code Signing, Time Stamping"
            std::string strValues = strLine.substr(4);
            for (size_t nAt = 0; nAt <= strValues.size();) {
                size_t nComma = strValues.find(", ", nAt);
                pList->push_back(strValues.substr(nAt, nComma == std::string::npos ? std::string::npos : nComma - nAt));
                nAt = nComma == std::string::npos ? strValues.size() + 1 : nComma + 2;
            }
            pList = nullptr;
        } else {
            pList = nullptr;
        }
    }
    return bBefore && bAfter;
}

bool ReadCertificate(const std::string& strOpenssl, const std::string& strPfx, const std::string& strPasswordFile,
                     CertificateFacts* pFacts)
{
    const char* pszTmp = getenv("TMPDIR");
    std::string strDir = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/portico-cd-cert-XXXXXX";
    if (!mkdtemp(strDir.data()))
        return false;
    // Only the certificate, no key, goes into the file; the password goes
    // to openssl as the name of its file, as it does to osslsigncode.
    std::string strCert = strDir + "/cert.pem";
    std::vector<std::string> args = { "pkcs12", "-in", strPfx, "-nokeys", "-clcerts", "-out", strCert, "-passin",
                                      strPasswordFile.empty() ? std::string("pass:") : "file:" + strPasswordFile };
    bool bOk = RunTool(strOpenssl, args).nExit == 0;
    if (!bOk && !WasInterrupted()) {
        args.push_back("-legacy");            // the RC2 of files that older Windows exported
        bOk = RunTool(strOpenssl, args).nExit == 0;
    }
    ToolRun run;
    if (bOk)
        run = RunTool(strOpenssl, { "x509", "-in", strCert, "-noout", "-subject", "-nameopt", "compat", "-startdate",
                                    "-enddate", "-dateopt", "iso_8601", "-ext", "keyUsage,extendedKeyUsage" });
    std::error_code ec;
    fs::remove_all(strDir, ec);
    return bOk && run.nExit == 0 && ParseCertificateText(run.strOutput, pFacts);
}
