// The language variants of an information file's sections ([Demo.ja],
// [Products.pt-BR]): which sections they are, tags that name no language,
// keys one language lacks that another has, and the plan of each language
// worked out as the launcher reads the file in that language's code page.
#include <algorithm>
#include <map>
#include "platform/Languages.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/InfoCheck.h"
#include "cdtool/check/InfoRules.h"
#include "cdtool/check/TextChecks.h"
#include "res/resource.h"

namespace {

const Rule kUnknown = { RuleId::LanguageUnknown, "[{section}]: {tag} is no language the launcher can be in, so it "
                                                 "never reads this section",
                        "did you mean [{near}]?" };
const Rule kNoSection = { RuleId::LanguageNoSection,
                          "[{section}] is a variant of [{base}], which the launcher never reads", "did you mean [{near}]?" };
const Rule kNoCodePage = { RuleId::LanguageNoCodePage,
                           "[{section}]: Windows shows {tag} in no ANSI code page, so the launcher never reads this "
                           "section, and its users get [{base}]",
                           nullptr };
const Rule kMissingKeys = { RuleId::LanguageMissingKeys,
                            "in {tag} the launcher reads {keys} from the plain sections: other languages have their own",
                            "add them to the {tag} variants, or check that the plain values suit its users" };

std::string LowerAscii(std::string str)
{
    for (char& c : str)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return str;
}

// The language tag meant by one that names none: "de_DE" for "de-DE", a
// three-letter or English name ("deu", "ger") for its two letters, or a
// tag a letter or two off.
std::string NearestLanguageTag(const std::string& strTag)
{
    std::string strDashed = strTag;
    std::replace(strDashed.begin(), strDashed.end(), '_', '-');
    std::string strFound;
    if (FindLanguage(strDashed, &strFound))
        return strFound;
    std::string strLower = LowerAscii(strTag);
    std::vector<std::string> tags;
    for (const KnownLanguage& l : KnownLanguages()) {
        if (*l.pszRegion) {
            tags.push_back(std::string(l.pszLanguage) + "-" + l.pszRegion);
            continue;
        }
        tags.push_back(l.pszLanguage);
        if (strLower.size() >= 3 && (strLower == l.pszIso3 || LowerAscii(l.pszEnglish).rfind(strLower, 0) == 0))
            return l.pszLanguage;
    }
    return NearestName(strTag, tags);
}

// The tag of a section name "BASE.TAG" and its base; false without a dot.
bool SplitVariant(const std::string& strName, std::string* pstrBase, std::string* pstrTag)
{
    size_t nDot = strName.rfind('.');
    if (nDot == std::string::npos || nDot == 0 || nDot + 1 == strName.size())
        return false;
    *pstrBase = strName.substr(0, nDot);
    *pstrTag = strName.substr(nDot + 1);
    return true;
}

// The keys with a value in the first section of that name, upper-cased, with
// the name as written.
std::map<std::string, std::string> KeysOf(const InfoFileCheck& info, const std::string& strSection)
{
    std::map<std::string, std::string> keys;
    const ProfileSection* pSection = info.profile.FindSection(strSection.c_str());
    if (!pSection)
        return keys;
    for (uint32_t i = 0; i < pSection->nKeys; ++i) {
        const ProfileKey& key = info.profile.Keys()[pSection->nFirstKey + i];
        std::string strName = info.Name(key);
        if (key.bHasValue && key.value.nLength && !strName.empty() && strName[0] != ';')
            keys.emplace(UpperAscii(strName), strName);
    }
    return keys;
}

// The tags a language's reads take variants from: its own, then its language alone.
std::vector<std::string> TagsRead(const std::string& strTag)
{
    std::vector<std::string> tags = { strTag };
    size_t nDash = strTag.find('-');
    if (nDash != std::string::npos)
        tags.push_back(strTag.substr(0, nDash));
    return tags;
}

// Once per language: the keys that another language's variant of a section
// sets and its own variants do not.
void CheckMissingKeys(InfoFileCheck& info, const std::map<std::string, std::string>& bases,
                      const std::map<std::string, uint32_t>& firstLines)
{
    for (const std::string& strTag : info.languages) {
        std::string strKeys;
        for (const auto& [strBase, strShown] : bases) {
            std::map<std::string, std::string> own, others;
            for (const std::string& strRead : TagsRead(strTag)) {
                auto keys = KeysOf(info, strBase + "." + strRead);
                own.insert(keys.begin(), keys.end());
            }
            for (const std::string& strOther : info.languages) {
                auto keys = KeysOf(info, strBase + "." + strOther);
                others.insert(keys.begin(), keys.end());
            }
            for (const auto& [strUpper, strName] : others)
                if (!own.count(strUpper))
                    strKeys += (strKeys.empty() ? "" : ", ") + strName + " of [" + strShown + "]";
        }
        if (!strKeys.empty())
            info.Add(firstLines.at(strTag), 2, kMissingKeys, { { "tag", strTag }, { "keys", strKeys } });
    }
}

// Adds the findings of a language's pass that the plain pass did not make.
void AddNewFindings(const CFindings& from, CFindings& to)
{
    std::vector<std::string> seen;
    for (const Finding& f : to.Sorted())
        seen.push_back(FormatFinding(f));
    for (const Finding& f : from.Sorted()) {
        std::string strLine = FormatFinding(f);
        if (std::find(seen.begin(), seen.end(), strLine) == seen.end()) {
            seen.push_back(strLine);
            to.Add(f);
        }
    }
}

}  // namespace

namespace {

// A section whose name is BASE.TAG, and what the launcher makes of it.
struct VariantSection
{
    const ProfileSection* pSection;
    std::string strName;
    std::string strBase;
    std::string strTag;                   // as written
    std::string strLanguage;              // as the platform writes it; empty when no language
    bool bBaseRead;                       // the base is [Products] or a product's section
    bool bProducts;
};

// The sections named BASE.TAG, in the file's order; a product's own
// section is none, whatever its name.
std::vector<VariantSection> VariantSections(const CProfileFile& file, const std::set<std::string>& productSections)
{
    std::vector<VariantSection> variants;
    for (const ProfileSection& s : file.Sections()) {
        VariantSection v = { &s, file.TextOf(s.name), "", "", "", false, false };
        std::string strUpper = UpperAscii(v.strName);
        if (!s.nLine || productSections.count(strUpper) || !SplitVariant(v.strName, &v.strBase, &v.strTag))
            continue;
        std::string strBaseUpper = UpperAscii(v.strBase);
        v.bProducts = strBaseUpper == "PRODUCTS";
        v.bBaseRead = v.bProducts || productSections.count(strBaseUpper);
        FindLanguage(v.strTag, &v.strLanguage);
        variants.push_back(v);
    }
    return variants;
}

}  // namespace

std::vector<std::string> VariantLanguages(const CProfileFile& file)
{
    std::set<std::string> productSections;
    for (int n = 1; n <= kMaxProducts; ++n) {
        char sz[256];
        if (ReadProductSection(ProfileSettings(file), n, sz))
            productSections.insert(UpperAscii(sz));
    }
    std::vector<std::string> languages;
    for (const VariantSection& v : VariantSections(file, productSections))
        if (v.bBaseRead && !v.strLanguage.empty()
            && std::find(languages.begin(), languages.end(), v.strLanguage) == languages.end())
            languages.push_back(v.strLanguage);
    return languages;
}

void FindLanguageVariants(InfoFileCheck& info)
{
    // The sections a variant may stand for, as the file writes them.
    std::vector<std::string> readSections;
    std::map<std::string, std::string> bases;                          // upper-cased: the name as written
    std::map<std::string, uint32_t> firstLines;                        // each tag's first variant
    for (const ProfileSection& s : info.profile.Sections()) {
        std::string strUpper = UpperAscii(info.SectionName(s));
        if (s.nLine && (strUpper == "PRODUCTS" || info.productSections.count(strUpper)))
            readSections.push_back(info.SectionName(s));
    }
    for (const VariantSection& v : VariantSections(info.profile, info.productSections)) {
        std::string strUpper = UpperAscii(v.strName);
        uint32_t nLine = v.pSection->nLine;
        if (!v.strLanguage.empty()) {
            info.languageSections.insert(strUpper);
            if (!v.bBaseRead) {
                std::string strNear = NearestName(v.strBase, readSections);
                info.Add(nLine, 2, kNoSection,
                         { { "section", v.strName }, { "base", v.strBase },
                           { "near", strNear.empty() ? strNear : strNear + "." + v.strTag } });
                continue;
            }
            info.variants.emplace(strUpper, v.bProducts ? SectionKind::Products : SectionKind::Product);
            // Such a language has no plan: the launcher never shows it.
            const KnownLanguage* pLanguage = FindLanguage(v.strLanguage);
            if (pLanguage && !pLanguage->nCodePage) {
                info.Add(nLine, 2, kNoCodePage,
                         { { "section", v.strName }, { "tag", v.strLanguage }, { "base", v.strBase } });
                continue;
            }
            bases.emplace(UpperAscii(v.strBase), v.strBase);
            if (!firstLines.count(v.strLanguage)) {
                firstLines.emplace(v.strLanguage, nLine);
                info.languages.push_back(v.strLanguage);
            }
        } else if (v.bBaseRead) {
            info.languageSections.insert(strUpper);
            std::string strNear = NearestLanguageTag(v.strTag);
            info.Add(nLine, 2, kUnknown,
                     { { "section", v.strName }, { "tag", Quote(v.strTag) },
                       { "near", strNear.empty() ? strNear : v.strBase + "." + strNear } });
        }
    }
    CheckMissingKeys(info, bases, firstLines);
}

void PlanLanguages(InfoFileCheck& info, const std::vector<uint8_t>& data, LauncherPlan* pPlan)
{
    for (const std::string& strTag : info.languages) {
        const KnownLanguage* pLanguage = FindLanguage(strTag);
        // A locale without an ANSI code page never matches the system's: the
        // launcher never reads its variants.
        if (!pLanguage || !pLanguage->nCodePage)
            continue;
        CheckOptions options = { pLanguage->nCodePage, true, strTag.c_str() };
        CFindings findings;
        InfoFileCheck language(info.folder, info.strExe, info.strInfo, options, false, info.copies, &findings);
        language.starts = info.starts;
        language.profile.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows, options.nCodePage);
        language.settings = ProfileSettings(language.profile, strTag.c_str());
        language.bOtherPagesNoted = true;

        LauncherPlan plan;
        plan.strLauncher = pPlan->strLauncher;
        plan.strInfoFile = pPlan->strInfoFile;
        plan.strLanguage = strTag;
        plan.nCodePage = options.nCodePage;
        ReadInfoFacts(language, &plan);
        PlanDisplays(language, &plan);
        // The language's own texts, in its code page.
        for (const std::string& strRead : TagsRead(strTag)) {
            for (const ProfileSection& s : language.profile.Sections()) {
                std::string strBase, strVariantTag;
                if (!s.nLine || !SplitVariant(language.SectionName(s), &strBase, &strVariantTag)
                    || LowerAscii(strVariantTag) != LowerAscii(strRead)
                    || !info.variants.count(UpperAscii(language.SectionName(s))))
                    continue;
                for (uint32_t i = 0; i < s.nKeys; ++i) {
                    const ProfileKey& key = language.profile.Keys()[s.nFirstKey + i];
                    std::string strValue = language.Value(key);
                    // A UTF-16 file's text that the language's code page holds
                    // reaches its users whole.
                    bool bWide = language.profile.Encoding() == ProfileEncoding::Utf16LE
                        || language.profile.Encoding() == ProfileEncoding::Utf16BE;
                    if (bWide && AnsiToUtf8(Utf8ToAnsi(strValue, options.nCodePage), options.nCodePage) == strValue)
                        continue;
                    if (key.bHasValue)
                        CheckValueText(language, key, language.Name(key), strValue);
                }
            }
        }
        AddNewFindings(findings, info.findings);
        pPlan->languages.push_back(std::move(plan));
    }
}
