// The rules over the lines of an information file: text or not, its
// encoding, section headers and keys as the platform's profile rules read them.
#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <string.h>
#include "model/InfoFile.h"
#include "model/LauncherKeys.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/InfoRules.h"
#include "cdtool/check/TextChecks.h"

namespace {

const char kSaveAnsi[] = "save the information file as plain ANSI text";
const char kMarkReadsAs[] =
    "the file starts with a UTF-8 byte-order mark, which Windows reads as the ANSI characters \"\xC3\xAF\xC2\xBB\xC2\xBF\"";
const char kMarkUnderWine[] = " (Wine skips the mark, so the launcher works under Wine; the checker follows Windows)";

const Rule kNulByte = {
    RuleId::FileNulByte,
    "not a text file: a NUL byte at offset {offset}, and the launcher reads nothing after a NUL on its line", kSaveAnsi };
const Rule kControlBytes = {
    RuleId::FileControlBytes, "not a text file: most of its first bytes are control characters",
    kSaveAnsi };
const Rule kMarkLosesHeader = {
    RuleId::FileUtf8MarkHeader,
    "{reads}: line 1 is then no section header, and its keys are lost{products}{wine}",
    "save the file as ANSI text, without the mark" };
const Rule kMark = { RuleId::FileUtf8Mark, "{reads}{wine}",
                     "save the file as ANSI text, without the mark" };
const Rule kUtf16 = {
    RuleId::FileUtf16,
    "the file is saved as UTF-16: Windows NT and later read it, converting its text to the system's ANSI code page; "
    "Windows 95, 98 and Me find nothing in it",
    "save the file as ANSI text" };
const Rule kHashComment = { RuleId::LineHashComment,
                            "'#' does not start a comment: the launcher reads this line as a key",
                            "start comment lines with ';'" };
const Rule kOpenHeader = {
    RuleId::LineOpenHeader,
    "no ']' closes this section header, so it starts no section: the keys below it belong to the section before",
    "end the line with ']'" };
const Rule kNoEquals = { RuleId::LineNoEquals, "no '=' on this line: it sets no key", nullptr };
const Rule kBeforeSection = { RuleId::LineBeforeSection,
                              "this line comes before any section header: the launcher never reads it", nullptr };
const Rule kSectionAgain = {
    RuleId::SectionAgain,
    "[{section}] again: only the first one (line {first}) is read, and the keys of this one never are",
    "move its keys into the first one" };
const Rule kSectionUnread = { RuleId::SectionUnread,
                              "no ProductN names [{section}]: the launcher never reads it", nullptr };
const Rule kKeyAgain = {
    RuleId::KeyAgain,
    "{key} again in [{section}]: the first one (line {first}, {value}) wins, and this one is never read",
    "remove one of them" };
const Rule kProductPastSix = { RuleId::KeyProductPastSix,
                               "the launcher offers six products at most: {key} is never read", nullptr };
const Rule kUnknownKey = { RuleId::KeyUnknown,
                           "unknown key {key} in [{section}]: the launcher never reads it", "did you mean {near}?" };
const Rule kInlineComment = {
    RuleId::KeyInlineComment,
    "';' starts a comment only at the start of a line: the value of {key} is {value}",
    "put the comment on a line of its own" };
const Rule kValueCut = {
    RuleId::KeyValueCut,
    "the value of {key} is {length} characters long; the launcher reads only its first 254",
    "shorten it to 254 characters" };

// The names the launcher reads in sections of the kind, made once.
const std::vector<std::string>& KeysOfKind(SectionKind kind)
{
    static const std::array<std::vector<std::string>, 2> kinds = [] {
        std::array<std::vector<std::string>, 2> names;
        for (size_t i = 0; i < kLauncherKeyCount; ++i)
        {
            char szName[20];
            FormatKeyName(kLauncherKeys[i], szName);
            names[kLauncherKeys[i].section == SectionKind::Product].push_back(szName);
        }
        return names;
    }();
    return kinds[kind == SectionKind::Product];
}

const Rule kNoProducts = { RuleId::FileNoProductsSection,
                           "no [Products] section: the launcher finds no products",
                           "add [Products] with Count and Product1 to ProductN" };
const Rule kProductsMisspelt = { RuleId::FileProductsMisspelt,
                                 "[{section}] is no [Products] section, and there is none: the launcher finds no products",
                                 "did you mean [Products]?" };

// A key's name or value where it stands in the file's text.
struct TextView
{
    const char* p;
    size_t n;
    char First() const { return n ? p[0] : '\0'; }
    std::string Copy() const { return std::string(p, n); }
};

TextView ViewOf(const InfoFileCheck& info, const ProfileSpan& span)
{
    return { info.profile.Text().data() + span.nOffset, span.nLength };
}

// Keys of the section kind: names the launcher reads, with the nearest known one.
void CheckKnownKey(InfoFileCheck& info, const ProfileKey& key, TextView name, const std::string& strSection,
                   SectionKind kind)
{
    const std::vector<std::string>& known = KeysOfKind(kind);
    bool bKnown = std::any_of(known.begin(), known.end(), [&](const std::string& k) {
        return SameNameNoCase(k.data(), k.size(), name.p, name.n);
    });
    if (bKnown)
        return;
    std::string strName = name.Copy();
    std::string strUpper = UpperAscii(strName);
    const size_t kPrefix = sizeof kKeyProductPrefix - 1;
    bool bLaterProduct = kind == SectionKind::Products && strUpper.rfind(UpperAscii(kKeyProductPrefix), 0) == 0 &&
                         strUpper.size() > kPrefix && strUpper.find_first_not_of("0123456789", kPrefix) == std::string::npos;
    if (bLaterProduct) {
        info.Add(key.nLine, info.NameColumn(key), kProductPastSix, { { "key", strName } });
    } else if (!info.Keeps()) {
        info.Add(key.nLine, info.NameColumn(key), kUnknownKey);
    } else {
        // Each distinct name is compared with the known ones once.
        auto& nearest = info.nearestKeys[kind == SectionKind::Product];
        auto it = nearest.find(strUpper);
        if (it == nearest.end())
            it = nearest.emplace(strUpper, NearestName(strName, known)).first;
        info.Add(key.nLine, info.NameColumn(key), kUnknownKey,
                 { { "key", Quote(strName) }, { "section", strSection }, { "near", it->second } });
    }
}

void CheckKey(InfoFileCheck& info, const std::string& strSection, const ProfileKey& key, const SectionKind* pKind,
              bool bVariant)
{
    TextView name = ViewOf(info, key.name);
    if (!name.n && !key.bHasValue)
        return;
    if (name.First() == ';')
        return;                           // a comment line
    if (name.First() == '#') {
        info.Add(key.nLine, info.NameColumn(key), kHashComment);
        return;
    }
    if (!key.bHasValue) {
        info.Add(key.nLine, info.NameColumn(key), name.First() == '[' ? kOpenHeader : kNoEquals);
        return;
    }
    if (!pKind)
        return;
    CheckKnownKey(info, key, name, strSection, *pKind);

    // Inline comments: the platform keeps them in the value.
    TextView value = ViewOf(info, key.value);
    for (size_t i = 0; i < value.n; ++i) {
        if (value.p[i] == ';' && (i == 0 || value.p[i - 1] == ' ' || value.p[i - 1] == '\t')) {
            uint32_t nColumn = info.ValueColumn(key) + static_cast<uint32_t>(i);
            if (info.Keeps())
                info.Add(key.nLine, nColumn, kInlineComment, { { "key", name.Copy() }, { "value", Quote(value.Copy()) } });
            else
                info.Add(key.nLine, nColumn, kInlineComment);
            break;
        }
    }

    // The 254-character cut: only a value longer than that can be cut.
    size_t nWhole = value.n;
    if (nWhole >= 2 && (value.p[0] == '"' || value.p[0] == '\'') && value.p[nWhole - 1] == value.p[0])
        nWhole -= 2;
    if (nWhole > 254) {
        std::string strName = name.Copy();
        char sz[256];
        size_t nRead = info.profile.ReadString(strSection.c_str(), strName.c_str(), sz, 255);
        if (&key == info.profile.FindKey(strSection.c_str(), strName.c_str()) && nWhole > nRead)
            info.Add(key.nLine, info.ValueColumn(key) + 254, kValueCut,
                     { { "key", strName }, { "length", std::to_string(nWhole) } });
    }

    // A language's variant is in that language's code page: its plan checks it.
    if (!bVariant && std::any_of(value.p, value.p + value.n, [](char c) { return static_cast<unsigned char>(c) > 0x7F; }))
        CheckValueText(info, key, name.Copy(), value.Copy());
}

// A header meant as [Products], in a file without one: reported as such.
bool IsProductsMisspelt(const InfoFileCheck& info, const std::string& strName)
{
    return !info.profile.FindSection(kProductsSection) && !NearestName(strName, { kProductsSection }).empty();
}

}  // namespace

void CheckNoProducts(InfoFileCheck& info)
{
    for (const ProfileSection& s : info.profile.Sections()) {
        std::string strName = info.SectionName(s);
        if (s.nLine && IsProductsMisspelt(info, strName)) {
            info.Add(s.nLine, 2, kProductsMisspelt, { { "section", strName } });
            return;
        }
    }
    info.Add(0, 0, kNoProducts);
}

bool CheckNotText(InfoFileCheck& info, const std::vector<uint8_t>& data)
{
    ProfileEncoding encoding = info.profile.Encoding();
    if (encoding == ProfileEncoding::Utf16LE || encoding == ProfileEncoding::Utf16BE)
        return false;
    // An empty file's data() may be null, which memchr must not be given.
    const void* pNul = data.empty() ? nullptr : memchr(data.data(), 0, data.size());
    size_t nControl = 0;
    size_t nLook = std::min<size_t>(data.size(), 4096);
    for (size_t i = 0; i < nLook; ++i) {
        uint8_t c = data[i];
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != 0x0B && c != 0x0C && c != 0x1A)
            ++nControl;
    }
    if (!pNul && nControl * 10 <= nLook)
        return false;
    if (pNul)
        info.Add(0, 0, kNulByte, { { "offset", std::to_string(static_cast<const uint8_t*>(pNul) - data.data()) } });
    else
        info.Add(0, 0, kControlBytes);
    return true;
}

void CheckEncoding(InfoFileCheck& info)
{
    switch (info.profile.Encoding()) {
    case ProfileEncoding::Ansi:
        break;
    case ProfileEncoding::Utf8Mark: {
        // Windows reads the mark as three characters of the first line.
        std::string strFirst;
        for (const ProfileKey& key : info.profile.Keys())
            if (key.nLine == 1)
                strFirst = info.Name(key);
        bool bHeader = strFirst.size() > 3 && strFirst[3] == '[';
        info.bMarkBreaksProducts = bHeader && UpperAscii(strFirst).find("[PRODUCTS]") == 3;
        info.Add(1, 1, bHeader ? kMarkLosesHeader : kMark,
                 { { "reads", kMarkReadsAs },
                   { "products", info.bMarkBreaksProducts ? " ([Products] with them: the launcher finds no products)" : "" },
                   { "wine", kMarkUnderWine } });
        break;
    }
    case ProfileEncoding::Utf16LE:
    case ProfileEncoding::Utf16BE:
        info.Add(1, 1, kUtf16);
        break;
    }
}

void CheckLines(InfoFileCheck& info)
{
    const std::vector<ProfileKey>& keys = info.profile.Keys();
    std::unordered_map<std::string, const ProfileSection*> seenSections;
    std::string strKeyUpper;
    for (const ProfileSection& section : info.profile.Sections()) {
        std::string strName = info.SectionName(section);
        std::string strUpper = UpperAscii(strName);
        bool bImplicit = section.nLine == 0;
        SectionKind kind = SectionKind::Products;
        const SectionKind* pKind = nullptr;
        if (!bImplicit) {
            auto it = seenSections.find(strUpper);
            if (it != seenSections.end()) {
                if (info.Keeps())
                    info.Add(section.nLine, 1, kSectionAgain,
                             { { "section", strName }, { "first", std::to_string(it->second->nLine) } });
                else
                    info.Add(section.nLine, 1, kSectionAgain);
            } else {
                seenSections.emplace(strUpper, &section);
                if (strUpper == "PRODUCTS")
                    pKind = &kind;
                else if (info.productSections.count(strUpper))
                    pKind = &(kind = SectionKind::Product);
                else if (info.variants.count(strUpper))
                    pKind = &(kind = info.variants.at(strUpper));
                else if (!info.languageSections.count(strUpper) && !IsProductsMisspelt(info, strName))
                    info.Add(section.nLine, 2, kSectionUnread, { { "section", strName } });
            }
        }
        std::unordered_map<std::string, const ProfileKey*> seenKeys;
        for (uint32_t i = 0; i < section.nKeys; ++i) {
            const ProfileKey& key = keys[section.nFirstKey + i];
            TextView name = ViewOf(info, key.name);
            if (bImplicit) {
                if (name.n && name.First() != ';' &&
                    !(info.profile.Encoding() == ProfileEncoding::Utf8Mark && key.nLine == 1))
                    info.Add(key.nLine, info.NameColumn(key), kBeforeSection);
                continue;
            }
            if (key.bHasValue && name.n && name.First() != ';' && pKind) {
                strKeyUpper.assign(name.p, name.n);
                for (char& c : strKeyUpper)
                    if (c >= 'a' && c <= 'z')
                        c = static_cast<char>(c - 'a' + 'A');
                auto it = seenKeys.find(strKeyUpper);
                if (it != seenKeys.end()) {
                    if (info.Keeps())
                        info.Add(key.nLine, info.NameColumn(key), kKeyAgain,
                                 { { "key", name.Copy() }, { "section", strName },
                                   { "first", std::to_string(it->second->nLine) },
                                   { "value", Quote(info.Value(*it->second)) } });
                    else
                        info.Add(key.nLine, info.NameColumn(key), kKeyAgain);
                    continue;
                }
                seenKeys.emplace(strKeyUpper, &key);
            }
            CheckKey(info, strName, key, pKind, info.variants.count(strUpper) > 0);
        }
    }
}
