// The rules over the texts: bytes that read differently by code page, and
// captions and descriptions against the room of their controls.
#include <map>
#include "model/LauncherKeys.h"
#include "model/InfoFile.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/InfoRules.h"
#include "cdtool/check/TextChecks.h"
#include "cdtool/check/TextFit.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/LineBreaks.h"
#include "launcher/ProductColumn.h"
#include "res/Products.h"

namespace {

const Rule kUnicodeText = { RuleId::TextUnicodeNonAscii,
                            "the value of {key} holds non-ASCII text {value}, which the launcher sees in the "
                            "system's ANSI code page: {pages}",
                            nullptr };
const Rule kUtf8Text = { RuleId::TextUtf8,
                         "the value of {key} is UTF-8 text, which the launcher shows byte by byte in the system's "
                         "ANSI code page: {readings}",
                         "save the file in {page}" };
const Rule kOtherCodePages = { RuleId::TextOtherCodePages,
                               "the texts of this file are read in code page {page}, {how}; on other code pages "
                               "they read differently, the value of {key} for one: {readings}",
                               nullptr };
const Rule kUndefinedInPage = { RuleId::TextUndefinedInCodePage,
                                "the value of {key} holds {bytes}, which code page {page}, {how}, does not "
                                "define: the launcher shows {shown} there",
                                "write the character again in code page {page}, or save the file in it" };
const Rule kNoButton2 = { RuleId::TextNoButton2,
                          "[{section}] has no Button2: product {n} gets no button over the bitmap, so users of that "
                          "face cannot start it",
                          "add Button2=CAPTION" };
const Rule kEmptyButton2 = { RuleId::TextEmptyButton2,
                             "Button2 of [{section}] is empty: product {n} gets no button over the bitmap, so users "
                             "of that face cannot start it",
                             "write the button's caption after Button2=" };
const Rule kLineBreakShown = { RuleId::TextLineBreakShown,
                               "the caption's \\n shows as the two characters on code page {page}: the launcher "
                               "breaks lines at \\n only on code pages above 950",
                               "leave it out; the caption wraps at its spaces by itself" };
const Rule kWideLine = { RuleId::TextButton2Wide,
                         "{line} is about {width} pixels wide, wider than its {room}-pixel button, and is cut at both "
                         "sides (approximate metrics of the system font)",
                         "use shorter words{or}" };
const Rule kTallCaption = { RuleId::TextButton2Tall,
                            "the caption takes {lines} lines, but its {height}-pixel button holds {fit}: the lines "
                            "above and below are cut (approximate metrics of the system font)",
                            "shorten it" };
const Rule kMnemonicTwice = { RuleId::TextMnemonicTwice,
                              "Alt+{letter} is the mnemonic of both {first} and {second} in the chooser: it goes to "
                              "the first of them",
                              "choose another letter" };
const Rule kChooserWide = { RuleId::TextChooserWide,
                            "the chooser's {what} {text} is about {width} pixels wide, and has room for about "
                            "{room}: it is cut (approximate metrics of \"MS Sans Serif\" 8)",
                            "{fix}" };
const Rule kNoButton = { RuleId::TextNoButton,
                         "[{section}] has no Button: the chooser shows \"??\" on {what}'s button",
                         "add Button=CAPTION" };
const Rule kEmptyButton = { RuleId::TextEmptyButton,
                            "Button of [{section}] is empty: the chooser shows \"??\" on {what}'s button",
                            "write the button's caption after Button=" };
const Rule kNoDescription = { RuleId::TextNoDescription,
                              "[{section}] has no Description: the chooser shows {text}", "add Description=TEXT" };

}  // namespace

void CheckValueText(InfoFileCheck& info, const ProfileKey& key, const std::string& strName,
                    const std::string& strValue)
{
    if (!HasNonAscii(strValue))
        return;
    ProfileEncoding encoding = info.profile.Encoding();
    if (encoding == ProfileEncoding::Utf16LE || encoding == ProfileEncoding::Utf16BE) {
        if (!info.Keeps()) {
            info.Add(key.nLine, info.ValueColumn(key), kUnicodeText);
            return;
        }
        std::string strPages = CodePagesWithAll(strValue);
        info.Add(key.nLine, info.ValueColumn(key), kUnicodeText,
                 { { "key", strName }, { "value", Quote(strValue) },
                   { "pages", strPages.empty() ? std::string("no single-byte code page has all of it")
                                               : "it shows whole only on code pages " + strPages } });
        return;
    }
    auto join = [](const std::vector<std::string>& parts) {
        std::string str;
        for (size_t i = 0; i < parts.size(); ++i)
            str += (i ? "; " : "") + parts[i];
        return str;
    };
    // Without --code-page the texts are read in 1252, as the author's
    // Western European editor most likely saved them: only what 1252 itself
    // reads wrongly is a warning.
    unsigned nCodePage = info.options.nCodePage;
    bool bNamed = info.options.bCodePageNamed;
    // A language's variants are read in its code page, which nobody named.
    const char* pszLanguage = info.options.pszLanguage;
    std::string strHow = pszLanguage ? std::string("that of language ") + pszLanguage
                                     : bNamed ? "as named" : "assumed as no --code-page is given";
    if (!LooksLikeUtf8(strValue)) {
        if (IsDefinedIn(strValue, nCodePage)) {
            // Text valid in the code page is clean; the others are named once per file.
            if (info.bOtherPagesNoted)
                return;
            std::vector<std::string> others = ReadingsOtherThan(strValue, nCodePage);
            if (!others.empty()) {
                info.bOtherPagesNoted = true;
                info.Add(key.nLine, info.ValueColumn(key), kOtherCodePages,
                         { { "page", std::to_string(nCodePage) }, { "how", strHow }, { "key", strName },
                           { "readings", join(others) } });
            }
            return;
        }
        size_t cb = 0;
        size_t nAt = UndefinedAt(strValue, nCodePage, &cb);
        std::string strShown = AnsiToUtf8(strValue.substr(nAt, cb), nCodePage);
        info.Add(key.nLine, info.ValueColumn(key) + static_cast<uint32_t>(nAt), kUndefinedInPage,
                 { { "key", strName }, { "bytes", Quote(strValue.substr(nAt, cb)) },
                   { "page", std::to_string(nCodePage) }, { "how", strHow }, { "shown", "\"" + strShown + "\"" } });
        return;
    }
    // Past the findings' cap the readings in every code page are not worth making.
    if (!info.Keeps()) {
        info.Add(key.nLine, info.ValueColumn(key), kUtf8Text);
        return;
    }
    // A code page named is the one whose reading counts, and the one to save in.
    std::string strReadings;
    if (bNamed) {
        strReadings = CodePageLabel(nCodePage) + " \"" + AnsiToUtf8(strValue, nCodePage) + "\"";
    } else {
        std::vector<std::string> readings = ReadingsByCodePage(strValue);
        strReadings = readings.front() + (readings.size() > 1 ? ", ..." : "");
    }
    info.Add(key.nLine, info.ValueColumn(key), kUtf8Text,
             { { "key", strName }, { "readings", strReadings },
               { "page", bNamed ? "code page " + std::to_string(nCodePage) + ", " + strHow
                                : std::string("the ANSI code page of its users (1252 for Western European languages)") } });
}

// Where a caption as the launcher shows it still holds a backslash and an
// n, whole characters both: the code page keeps "\n" as it stands.
static size_t LineBreakShownAt(const std::string& strCaption, unsigned nCodePage)
{
    const CCodePage* pPage = CCodePage::Find(nCodePage);
    for (size_t i = 0; i + 1 < strCaption.size();) {
        if (strCaption[i] == '\\' && strCaption[i + 1] == 'n')
            return i;
        size_t n = pPage ? pPage->UnitLength(strCaption.data() + i, strCaption.size() - i) : 1;
        i += n ? n : 1;
    }
    return std::string::npos;
}

// Whether the launcher breaks captions at "\n" on the code page.
static bool BreaksAtBackslashN(unsigned nCodePage)
{
    char szCaption[kCaptionSize] = "\\n";
    ConvertLineBreaks(szCaption, nCodePage, StepSingleByte);
    return szCaption[0] == '\r';
}

void CheckColumnTexts(InfoFileCheck& info, const ProductColumn& column)
{
    for (int i = 0; i < column.nProducts; ++i) {
        const ProductPlace& place = column.places[i];
        if (!place.bButton) {
            const ProfileSection* pSection = place.szSection[0] ? info.profile.FindSection(place.szSection) : nullptr;
            const ProfileKey* pEmpty = pSection ? info.Key(place.szSection, kKeyButton2) : nullptr;
            if (pEmpty)
                info.Add(pEmpty->nLine, info.NameColumn(*pEmpty), kEmptyButton2,
                         { { "section", place.szSection }, { "n", std::to_string(i + 1) } });
            else if (pSection)
                info.Add(pSection->nLine, 2, kNoButton2,
                         { { "section", place.szSection }, { "n", std::to_string(i + 1) } });
            continue;
        }
        const ProfileKey* pKey = info.Key(place.szSection, kKeyButton2);
        bool bBreaksShown = false;
        if (LineBreakShownAt(place.szCaption, info.options.nCodePage) != std::string::npos) {
            bBreaksShown = true;
            size_t nAt = LineBreakShownAt(info.Value(*pKey), info.options.nCodePage);
            info.Add(pKey->nLine, info.ValueColumn(*pKey) + static_cast<uint32_t>(nAt == std::string::npos ? 0 : nAt),
                     kLineBreakShown, { { "page", std::to_string(info.options.nCodePage) } });
        }
        // The button draws inside its one-pixel frame.
        int nWidth = place.rc.Width() - 2;
        int nHeight = place.rc.Height() - 2;
        std::vector<std::string> lines = WrapWords(place.szCaption, FitFont::System, nWidth, info.options.nCodePage);
        int nLines = static_cast<int>(lines.size());
        int nFit = nHeight / LineHeight(FitFont::System);
        for (const std::string& line : lines) {
            int nLineWidth = TextWidth(line, FitFont::System, false);
            if (nLineWidth > nWidth) {
                info.Add(pKey->nLine, info.ValueColumn(*pKey), kWideLine,
                         { { "line", QuoteIn(line, info.options.nCodePage) }, { "width", std::to_string(nLineWidth) },
                           { "room", std::to_string(nWidth) },
                           { "or", bBreaksShown || !BreaksAtBackslashN(info.options.nCodePage) ? "" : ", or break the line with \\n" } });
                break;
            }
        }
        if (nLines > nFit)
            info.Add(pKey->nLine, info.ValueColumn(*pKey), kTallCaption,
                     { { "lines", std::to_string(nLines) }, { "height", std::to_string(nHeight) },
                       { "fit", std::to_string(nFit) } });
    }
}

void CheckChooserTexts(InfoFileCheck& info, const ChooserPlan& plan)
{
    const int nButtonWidth = DialogUnitsX(50) - 6;   // inside the push button's frame
    const int nDescriptionWidth = DialogUnitsX(167);
    std::map<char, std::string> mnemonics;           // upper-cased letter -> which control
    auto mnemonic = [&](const std::string& strText, const std::string& strWhat, const ProfileKey* pKey) {
        for (size_t i = 0; i + 1 < strText.size(); ++i) {
            if (strText[i] != '&')
                continue;
            if (strText[i + 1] == '&') {
                ++i;
                continue;
            }
            char c = UpperAscii(std::string(1, strText[i + 1]))[0];
            auto it = mnemonics.find(c);
            if (it != mnemonics.end() && pKey)
                info.Add(pKey->nLine, info.ValueColumn(*pKey) + static_cast<uint32_t>(i), kMnemonicTwice,
                         { { "letter", std::string(1, c) }, { "first", it->second }, { "second", strWhat } });
            else
                mnemonics[c] = strWhat;
            return;
        }
    };
    // A text against its control's room, from approximate metrics.
    auto fit = [&](const ProfileKey* pKey, const std::string& strText, const std::string& strWhat, int nRoom,
                   bool bMnemonics, const char* pszFix) {
        int n = TextWidth(strText, FitFont::DialogSans8, bMnemonics);
        if (n > nRoom)
            info.Add(pKey->nLine, info.ValueColumn(*pKey), kChooserWide,
                     { { "what", strWhat }, { "text", QuoteIn(strText, info.options.nCodePage) },
                       { "width", std::to_string(n) },
                       { "room", std::to_string(nRoom) }, { "fix", pszFix } });
    };
    for (int i = 0; i < kMaxProducts; ++i) {
        const ChooserRow& row = plan.rows[i];
        const ProfileSection* pSection =
            row.bShown && row.szSection[0] ? info.profile.FindSection(row.szSection) : nullptr;
        if (!pSection)
            continue;
        std::string strWhat = "product " + std::to_string(i + 1);
        if (!row.bButton) {
            const ProfileKey* pEmpty = info.Key(row.szSection, kKeyButton);
            if (pEmpty)
                info.Add(pEmpty->nLine, info.NameColumn(*pEmpty), kEmptyButton,
                         { { "section", row.szSection }, { "what", strWhat } });
            else
                info.Add(pSection->nLine, 2, kNoButton, { { "section", row.szSection }, { "what", strWhat } });
        } else {
            const ProfileKey* pKey = info.Key(row.szSection, kKeyButton);
            fit(pKey, row.szButton, "button", nButtonWidth, true, "shorten it, and put the rest in Description");
            mnemonic(row.szButton, strWhat, pKey);
        }
        if (!row.bDescription) {
            info.Add(pSection->nLine, 2, kNoDescription,
                     { { "section", row.szSection }, { "text", QuoteIn(row.szDescription, info.options.nCodePage) } });
        } else {
            const ProfileKey* pKey = info.Key(row.szSection, kKeyDescription);
            fit(pKey, row.szDescription, "description", nDescriptionWidth, false, "shorten it");
        }
    }
    if (plan.bCancel) {
        const ProfileKey* pKey = info.Key(kProductsSection, kKeyCancel);
        fit(pKey, plan.szCancel, "Cancel button", nButtonWidth, true, "shorten it");
        mnemonic(plan.szCancel, "Cancel", pKey);
    }
}
