// The rules of the language variants of sections.
#include "cdtool/check/RuleTables.h"

namespace {

const RuleInfo kRules[] = {
    { RuleId::LanguageUnknown, "language.unknown", Severity::Warning, "A section's variant names no language",
      "The launcher reads [NAME.ll-RR] and [NAME.ll] before [NAME], with ll the two-letter language and RR the "
      "region as Windows names them. A variant of another tag is never read.",
      "Name the language as Windows does: [Demo.de], [Demo.pt-BR]." },
    { RuleId::LanguageNoSection, "language.no-section", Severity::Warning, "A variant of a section the launcher never reads",
      "A variant is read only in place of its plain section: [Products], or a section that a ProductN names.",
      "Name the variant after the section it stands for." },
    { RuleId::LanguageMissingKeys, "language.missing-keys", Severity::Warning,
      "A language lacks keys that another language has",
      "Where a language's variant has no key, the launcher takes it from the plain section, so its users get that "
      "text, picture or program instead.",
      "Add the keys to the language's variant, or check that the plain section's values suit its users." },
    { RuleId::LanguageNoCodePage, "language.no-code-page", Severity::Warning,
      "A variant of a language that Windows shows in no ANSI code page",
      "The launcher shows text in the system's ANSI code page and reads a language's variants only where that "
      "code page is the language's own. Windows gives some languages (Hindi, Armenian, Georgian) none, so their "
      "variants are never read and their users get the plain sections.",
      "Give those users texts in the plain sections, or in a language whose code page their systems have." },
};

}   // namespace

const RuleTable kLanguageRules = { kRules, sizeof kRules / sizeof kRules[0] };
