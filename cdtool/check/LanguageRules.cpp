// The language variants of an information file's sections ([Demo.ja],
// [Products.pt-BR]): which sections they are, tags that name no language,
// keys one language lacks that another has, and the plan of each language
// worked out as the launcher reads the file in that language's code page.
#include <algorithm>
#include <map>
#include "platform/Languages.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/InfoRules.h"
#include "cdtool/check/TextChecks.h"
#include "res/resource.h"

namespace {

const Rule kUnknown = { RuleId::LanguageUnknown, "[{section}]: {tag} is no language the launcher can be in, so it "
                                                 "never reads this section",
                        "did you mean [{near}]?" };
const Rule kNoSection = { RuleId::LanguageNoSection,
                          "[{section}] is a variant of [{base}], which the launcher never reads", "did you mean [{near}]?" };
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
    for (const ProfileSection& s : info.profile.Sections()) {
        std::string strName = info.SectionName(s);
        std::string strUpper = UpperAscii(strName);
        std::string strBase, strTag;
        if (!s.nLine || info.productSections.count(strUpper) || !SplitVariant(strName, &strBase, &strTag))
            continue;
        std::string strBaseUpper = UpperAscii(strBase);
        bool bProducts = strBaseUpper == "PRODUCTS";
        bool bBaseRead = bProducts || info.productSections.count(strBaseUpper);
        std::string strLanguage;
        if (FindLanguage(strTag, &strLanguage)) {
            info.languageSections.insert(strUpper);
            if (!bBaseRead) {
                info.Add(s.nLine, 2, kNoSection,
                         { { "section", strName }, { "base", strBase },
                           { "near", [&] {
                                 std::string strNear = NearestName(strBase, readSections);
                                 return strNear.empty() ? strNear : strNear + "." + strTag;
                             }() } });
                continue;
            }
            info.variants.emplace(strUpper, bProducts ? SectionKind::Products : SectionKind::Product);
            bases.emplace(strBaseUpper, strBase);
            if (!firstLines.count(strLanguage)) {
                firstLines.emplace(strLanguage, s.nLine);
                info.languages.push_back(strLanguage);
            }
        } else if (bBaseRead) {
            info.languageSections.insert(strUpper);
            std::string strNear = NearestLanguageTag(strTag);
            info.Add(s.nLine, 2, kUnknown,
                     { { "section", strName }, { "tag", Quote(strTag) },
                       { "near", strNear.empty() ? strNear : strBase + "." + strNear } });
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
        CheckOptions options = { pLanguage->nCodePage, true };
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
                    if (key.bHasValue)
                        CheckValueText(language, key, language.Name(key), language.Value(key));
                }
            }
        }
        AddNewFindings(findings, info.findings);
        pPlan->languages.push_back(std::move(plan));
    }
}
