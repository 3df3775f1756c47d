// The rules of the information file as a file: its bytes, lines, sections and keys.
#include "cdtool/check/RuleTables.h"

namespace {

const char kSaveAnsi[] = "Save the information file as plain ANSI text, without a byte-order mark.";

const RuleInfo kRules[] = {
    { RuleId::FileUnreadable, "file.unreadable", Severity::Error, "The information file cannot be read",
      "The information file is there but could not be read, so it cannot be checked.",
      "Check that it is a file and that you have the right to read it." },
    { RuleId::FileTooLarge, "file.too-large", Severity::Warning, "The information file is far too large",
      "An information file holds a few short settings and is a few kilobytes long; only the start of one this "
      "large is checked.",
      "Keep to the settings the launcher reads." },
    { RuleId::FileNulByte, "file.nul-byte", Severity::Error, "The information file holds a NUL byte",
      "A NUL byte shows that the file is not plain text. The launcher reads nothing after a NUL on its line, so the "
      "values there are lost.",
      kSaveAnsi },
    { RuleId::FileControlBytes, "file.control-bytes", Severity::Error, "The information file is not text",
      "Most of the file's first bytes are control characters: it is no text file, perhaps a program or a picture "
      "saved under the information file's name.",
      kSaveAnsi },
    { RuleId::FileUtf8MarkHeader, "file.utf8-mark-header", Severity::Error,
      "A UTF-8 byte-order mark spoils the first section header",
      "The launcher reads the byte-order mark at the start of the file as part of line 1. That line is then no "
      "section header, and every key of its section is lost.",
      kSaveAnsi },
    { RuleId::FileUtf8Mark, "file.utf8-mark", Severity::Warning, "The information file starts with a UTF-8 byte-order mark",
      "The launcher does not skip a byte-order mark: it reads its bytes as the start of line 1, and the file's texts "
      "byte by byte in the system's ANSI code page.",
      kSaveAnsi },
    { RuleId::FileUtf16, "file.utf16", Severity::Warning, "The information file is saved as UTF-16",
      "Windows NT and later read a UTF-16 information file, converting its texts to the system's ANSI code page; "
      "Windows 95, 98 and Me find nothing in it.",
      kSaveAnsi },
    { RuleId::FileNoProductsSection, "file.no-products-section", Severity::Error, "The file has no [Products] section",
      "The launcher finds its products in [Products]. Without that section it offers none.",
      "Add [Products] with Count and the keys Product1 to ProductN." },
    { RuleId::FileProductsMisspelt, "file.products-misspelt", Severity::Error, "The [Products] section is misspelt",
      "There is no [Products] section, but one with a name close to it. The launcher reads only [Products], so it "
      "finds no products.",
      "Correct the section's name to [Products]." },

    { RuleId::LineHashComment, "line.hash-comment", Severity::Warning, "'#' does not start a comment",
      "Only ';' at the start of a line starts a comment. A line that starts with '#' is read as a key, and may set a "
      "value by accident.",
      "Start comment lines with ';'." },
    { RuleId::LineOpenHeader, "line.open-header", Severity::Error, "A section header has no ']'",
      "Without its closing ']' the line starts no section, so the keys below it belong to the section before.",
      "End the section header with ']'." },
    { RuleId::LineNoEquals, "line.no-equals", Severity::Warning, "A line has no '='",
      "A line of settings reads KEY=VALUE; a line without '=' sets nothing.",
      "Add '=' and the value, or make the line a comment with ';'." },
    { RuleId::LineBeforeSection, "line.before-section", Severity::Warning, "A line comes before any section",
      "The launcher reads keys only inside sections: lines before the first section header are never read.",
      "Move the line into its section, or make it a comment with ';'." },

    { RuleId::SectionAgain, "section.again", Severity::Warning, "A section comes twice",
      "When a section comes again the launcher reads only the first one; the keys of the later one are never read.",
      "Move the later section's keys into the first one, and remove it." },
    { RuleId::SectionUnread, "section.unread", Severity::Warning, "A section is never read",
      "No ProductN key of [Products] names this section, so the launcher never reads it.",
      "Name it in a ProductN key, or remove it." },

    { RuleId::KeyAgain, "key.again", Severity::Warning, "A key comes twice in its section",
      "When a key comes again in a section the first one wins; the later one is never read.",
      "Remove one of them." },
    { RuleId::KeyProductPastSix, "key.product-past-six", Severity::Warning, "A product key past Product6",
      "The launcher offers six products at most: it reads Product1 to Product6 and no more.",
      "Remove the key, or offer the product in place of another." },
    { RuleId::KeyUnknown, "key.unknown", Severity::Warning, "A key the launcher does not read",
      "The launcher does not read this key in this section, so it has no effect; often it is a misspelling of one "
      "it reads.",
      "Correct the key's name, or remove it." },
    { RuleId::KeyInlineComment, "key.inline-comment", Severity::Warning, "A comment after a value is part of the value",
      "';' starts a comment only at the start of a line. After a value it is part of the value, which the launcher "
      "then shows or uses as it stands.",
      "Put the comment on a line of its own." },
    { RuleId::KeyValueCut, "key.value-cut", Severity::Warning, "A value is longer than the launcher reads",
      "The launcher reads the first 254 characters of a value; the rest is lost.",
      "Shorten the value to 254 characters." },
};

}   // namespace

const RuleTable kFileRules = { kRules, sizeof kRules / sizeof kRules[0] };
