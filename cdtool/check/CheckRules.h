// The one list of the rules check can emit: each rule's id, its default
// level and the texts that explain it to a disc author.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include "cdtool/shell/Findings.h"

// Every rule, by family. A finding names its rule by one of these, so an id
// that is not in the list cannot be emitted.
enum class RuleId : uint16_t {
    // The CD folder and its launchers.
    CdNoInfoFile, CdInfoFileFolder, CdNoLauncher, CdNothing, CdInfoFileUnread, CdFolderUnreadable,
    // autorun.inf.
    AutorunMissing, AutorunMisnamed, AutorunUnknownKey, AutorunUnreadable, AutorunNoOpen, AutorunNotOnCd,
    AutorunOtherProgram,
    // What goes on the disc.
    DiscLinkLoop, DiscLinkBroken, DiscLinkOutside, DiscSpecialFile, DiscUnreadable, DiscTemporary,
    DiscPathWindows, DiscNameWindows,
    // The information file as a file, and its lines.
    FileUnreadable, FileTooLarge, FileNulByte, FileControlBytes, FileUtf8MarkHeader, FileUtf8Mark, FileUtf16,
    FileNoProductsSection, FileProductsMisspelt,
    LineHashComment, LineOpenHeader, LineNoEquals, LineBeforeSection,
    SectionAgain, SectionUnread,
    KeyAgain, KeyProductPastSix, KeyUnknown, KeyInlineComment, KeyValueCut,
    // The count, the products and what a click starts.
    CountNotANumber, CountTrailingText, CountOne, CountZero, CountNegative, CountTooManyBitmap,
    CountTooManyChooser, CountMissing, CountNoProductKey, CountProductPastCount,
    ProductsNoSection, ProductsColorValue, ProductsFocusContrast,
    StartNeither, StartSetupFullPath, StartSetupSearched, StartSetupNotOnCd, StartSetupCurrentFolder,
    StartSetupIsLauncher,
    StartBatchFile, StartNotAProgram, StartMinimizeValue, StartOpenUnread, StartOpenFullPath, StartOpenNotOnCd,
    // The texts, and the picture.
    TextUnicodeNonAscii, TextUtf8, TextOtherCodePages, TextUndefinedInCodePage, TextNoButton2,
    TextEmptyButton2, TextLineBreakShown, TextButton2Wide, TextButton2Tall, TextMnemonicTwice, TextChooserWide, TextNoButton,
    TextEmptyButton, TextNoDescription,
    BitmapFullPath, BitmapNotOnCd, BitmapCurrentFolder, BitmapUnreadable, BitmapNotRead, BitmapNoColorTable,
    BitmapNotDrawn,
    BitmapTooLarge, BitmapScaledNotOnCd, BitmapScaledNotRead, BitmapScaledSize,
    // The language variants of sections.
    LanguageUnknown, LanguageNoSection, LanguageMissingKeys, LanguageNoCodePage,
    Count_                                    // not a rule: how many there are
};

const size_t kRuleCount = static_cast<size_t>(RuleId::Count_);

struct RuleInfo
{
    RuleId id;
    const char* pszId;                        // "count.not-a-number", as --json names it
    Severity level;                           // the level of its findings, unless the rule says otherwise
    const char* pszShort;                     // a line
    const char* pszFull;                      // what goes wrong on the users' computers, and why
    const char* pszHelp;                      // what the author can do about it
};

const RuleInfo& RuleInfoOf(RuleId id);

// A rule's finding as an emit site words it: message and fix are templates
// whose {slot}s the finding fills in; a fix with an empty slot is dropped.
struct Rule
{
    RuleId id;
    const char* pszMessage;
    const char* pszFix;                       // null when no fix is clear
};

// A finding of the rule at its default level.
void AddFinding(CFindings& findings, const std::string& strFile, uint32_t nLine, uint32_t nColumn, const Rule& rule,
                RuleValues values = {});
