// The signing certificate judged for a disc author: the uses it names, its
// dates against the day of signing with and without a timestamp, and
// openssl's description of it read back.
#include <gtest/gtest.h>
#include <string>
#include "cdtool/disc/Certificate.h"

namespace {

const int64_t kDay = 24 * 60 * 60;
const int64_t kNow = 1798761600;              // 2027-01-01 00:00:00 UTC

CertificateFacts Facts(int64_t nFrom, int64_t nTo, std::vector<std::string> extended = { "Code Signing" },
                       std::vector<std::string> key = { "Digital Signature" })
{
    CertificateFacts facts;
    facts.strSubject = "/CN=Author";
    facts.nNotBefore = nFrom;
    facts.nNotAfter = nTo;
    facts.extendedUsages = std::move(extended);
    facts.keyUsages = std::move(key);
    return facts;
}

}  // namespace

TEST(Certificate, RefusedWhereWindowsWouldNotTakeTheSignature)
{
    struct Case { const char* name; CertificateFacts facts; const char* refusal; };
    const Case cases[] = {
        { "for code signing", Facts(kNow - 300 * kDay, kNow + 400 * kDay), "" },
        { "no usages named: any", Facts(kNow - kDay, kNow + 400 * kDay, {}, {}), "" },
        { "code signing among others", Facts(kNow - kDay, kNow + 400 * kDay, { "TLS Web Server Authentication", "Code Signing" }), "" },
        { "a web server's", Facts(kNow - kDay, kNow + 400 * kDay, { "TLS Web Server Authentication", "E-mail Protection" }),
          "the certificate of /CN=Author is not for code signing (it is for: TLS Web Server Authentication, E-mail "
          "Protection), so Windows would not name you as the launcher's publisher; sign with a code-signing certificate" },
        { "a key that only enciphers", Facts(kNow - kDay, kNow + 400 * kDay, {}, { "Key Encipherment" }),
          "the certificate of /CN=Author does not allow digital signatures (its key usage: Key Encipherment), so Windows "
          "would not take the launcher's signature; sign with a code-signing certificate" },
        { "expired", Facts(kNow - 400 * kDay, kNow - kDay),
          "the certificate of /CN=Author expired on 2026-12-31, and Windows takes no signature made with it after that; "
          "renew it, or sign with another" },
        { "ends this second", Facts(kNow - 400 * kDay, kNow), "expired on 2027-01-01" },
        { "not yet valid", Facts(kNow + 2 * kDay, kNow + 400 * kDay),
          "the certificate of /CN=Author is valid only from 2027-01-03; sign then, or check this machine's clock" },
    };
    for (const Case& c : cases) {
        CertificateVerdict verdict = JudgeCertificate(c.facts, kNow, false);
        EXPECT_NE(std::string::npos, verdict.strRefusal.find(c.refusal)) << c.name << ": " << verdict.strRefusal;
        EXPECT_EQ(*c.refusal == 0, verdict.strRefusal.empty()) << c.name << ": " << verdict.strRefusal;
        EXPECT_TRUE(verdict.warnings.empty()) << c.name;
    }
}

// Near: within 30 days. Without a timestamp the signature dies with the
// certificate, which the warning says; with one it does not.
TEST(Certificate, NearExpiryIsWarnedOf)
{
    struct Case { int64_t nLeft; bool bTimestamped; const char* warning; };
    const Case cases[] = {
        { 30 * kDay, false, nullptr },
        { 30 * kDay - 1, false, "the certificate of /CN=Author expires on 2027-01-30, in 29 day(s) (near: within 30 days); "
                                "without a timestamp the launcher's signature is no longer valid then: sign with "
                                "--timestamp URL, or renew the certificate before the disc ships" },
        { kDay / 2, false, "expires on 2027-01-01, within a day (near: within 30 days); without a timestamp" },
        { 3 * kDay, true, "expires on 2027-01-04, in 3 day(s) (near: within 30 days); the timestamp keeps this signature "
                          "valid after that, but renew it before you sign again" },
    };
    for (const Case& c : cases) {
        CertificateVerdict verdict = JudgeCertificate(Facts(kNow - kDay, kNow + c.nLeft), kNow, c.bTimestamped);
        EXPECT_EQ("", verdict.strRefusal);
        ASSERT_EQ(c.warning ? 1u : 0u, verdict.warnings.size()) << c.nLeft;
        if (c.warning) {
            EXPECT_NE(std::string::npos, verdict.warnings[0].find(c.warning)) << verdict.warnings[0];
        }
    }
}

// openssl x509 -subject -nameopt compat -startdate -enddate -dateopt iso_8601
// -ext keyUsage,extendedKeyUsage, as it prints them.
TEST(Certificate, OpensslsDescriptionReadsBack)
{
    CertificateFacts facts;
    ASSERT_TRUE(ParseCertificateText("subject=/CN=Plain/O=Ex, Inc\nnotBefore=2027-01-03 15:24:35Z\n"
                                     "notAfter=2028-02-29 23:59:59Z\nX509v3 Extended Key Usage: \n"
                                     "    Code Signing, Time Stamping\nX509v3 Key Usage: critical\n"
                                     "    Digital Signature\n", &facts));
    EXPECT_EQ("/CN=Plain/O=Ex, Inc", facts.strSubject);
    EXPECT_EQ(1798989875, facts.nNotBefore);
    EXPECT_EQ("2028-02-29", DateText(facts.nNotAfter));
    EXPECT_EQ((std::vector<std::string>{ "Code Signing", "Time Stamping" }), facts.extendedUsages);
    EXPECT_EQ((std::vector<std::string>{ "Digital Signature" }), facts.keyUsages);

    ASSERT_TRUE(ParseCertificateText("subject=/CN=Bare\nnotBefore=2027-01-03 15:24:35Z\nnotAfter=2027-01-05 15:24:35Z\n"
                                     "No extensions in certificate\n", &facts));
    EXPECT_TRUE(facts.extendedUsages.empty());
    EXPECT_TRUE(facts.keyUsages.empty());
    EXPECT_FALSE(ParseCertificateText("subject=/CN=Bare\nnotBefore=Jan  3 15:24:35 2027 GMT\n", &facts));
}
