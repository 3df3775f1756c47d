// The signing certificate of a PKCS#12 file, read through openssl, and what
// it means for a launcher signed with it: the uses it allows, and its dates
// against the day of signing.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

struct CertificateFacts
{
    std::string strSubject;                   // "/CN=.../O=..."
    int64_t nNotBefore = 0;                   // seconds since 1970, UTC
    int64_t nNotAfter = 0;
    std::vector<std::string> extendedUsages;  // as openssl names them; empty: no such extension
    std::vector<std::string> keyUsages;       // likewise
};

// A certificate that expires within this many days is near its end.
inline constexpr int kNearExpiryDays = 30;

struct CertificateVerdict
{
    std::string strRefusal;                   // why it must not sign; empty: it may
    std::vector<std::string> warnings;
};

// Judges the certificate for signing at nNow (seconds since 1970, UTC),
// with or without a timestamp. Windows takes a signature only from a
// certificate valid then whose uses, when it names any, include code
// signing; without a timestamp the signature ends with the certificate.
CertificateVerdict JudgeCertificate(const CertificateFacts& facts, int64_t nNow, bool bTimestamped);

// The date of a time, "2027-01-31", UTC.
std::string DateText(int64_t nTime);

// Reads the certificate that goes with the key of strPfx (its password in
// the first line of strPasswordFile, or none); false when openssl cannot
// read it, as with a wrong password, which osslsigncode then reports.
bool ReadCertificate(const std::string& strOpenssl, const std::string& strPfx, const std::string& strPasswordFile,
                     CertificateFacts* pFacts);

// openssl x509's -subject, -startdate, -enddate and -ext lines, read into
// the facts; false when a date is missing.
bool ParseCertificateText(const std::string& strText, CertificateFacts* pFacts);
