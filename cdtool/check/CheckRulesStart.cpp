// The rules of the product count, the products' sections and what a click starts.
#include "cdtool/check/RuleTables.h"

namespace {

const char kWriteCount[] = "Write the number of products defined, 2 to 6, after Count=.";
const char kDriveLetter[] = "The CD's drive letter differs from one computer to the next, so a full path finds "
                            "nothing on most of them.";

const RuleInfo kRules[] = {
    { RuleId::CountNotANumber, "count.not-a-number", Severity::Error, "Count is not a number",
      "The launcher reads a Count that does not start with a number as 0, and shows no products.", kWriteCount },
    { RuleId::CountTrailingText, "count.trailing-text", Severity::Warning, "Count has text after its number",
      "Only the number that Count starts with is read; the text after it is ignored.",
      "Write only the number after Count=." },
    { RuleId::CountOne, "count.one", Severity::Error, "Count is 1",
      "With one product the launcher only says that it is not needed, and offers nothing.",
      "Offer two products or more, or start the one product's setup program directly." },
    { RuleId::CountZero, "count.zero", Severity::Error, "Count is 0",
      "With no products the bitmap face shows no buttons, and the chooser only its Cancel button.", kWriteCount },
    { RuleId::CountNegative, "count.negative", Severity::Error, "Count is negative",
      "With a negative Count the bitmap face shows no buttons, and the chooser six rows of \"??\".", kWriteCount },
    { RuleId::CountTooManyBitmap, "count.too-many-bitmap", Severity::Error, "Count is over 6 on the bitmap face",
      "Over a bitmap the launcher first shows its message on too many products, then six products.",
      "Offer six products at most." },
    { RuleId::CountTooManyChooser, "count.too-many-chooser", Severity::Warning, "Count is over 6 in the chooser",
      "The chooser shows six products at most; those past the sixth are not offered.", kWriteCount },
    { RuleId::CountMissing, "count.missing", Severity::Warning, "[Products] has no Count",
      "Without Count the launcher counts six products. Where fewer are defined, the bitmap face leaves empty places "
      "and the chooser hides rows.",
      "Add Count= with the number of products defined." },
    { RuleId::CountNoProductKey, "count.no-product-key", Severity::Warning, "Count counts a product with no ProductN key",
      "For each product up to Count the launcher reads a ProductN key of [Products]. Where one is missing the bitmap "
      "face leaves an empty place and the chooser hides a row.",
      "Add the missing ProductN keys, or lower Count." },
    { RuleId::CountProductPastCount, "count.product-past-count", Severity::Warning, "A product comes after Count",
      "Only Product1 up to Count are shown: a ProductN past Count never is.",
      "Raise Count to include it, or remove the key." },

    { RuleId::ProductsNoSection, "products.no-section", Severity::Error, "A product's section is missing",
      "ProductN names a section that is not in the file. The product gets no button over the bitmap, \"??\" in the "
      "chooser, and a click on it shows an error message.",
      "Add the section, or correct its name in the ProductN key." },
    { RuleId::ProductsColorValue, "products.colour-value", Severity::Warning,
      "A focus colour value is no number from 0 to 255",
      "r, g and b set the colour of the focused button's caption, each a number from 0 to 255. Another value is read "
      "as some other number, and the caption gets a colour that was not meant.",
      "Write r=, g= and b= as numbers from 0 to 255." },
    { RuleId::ProductsFocusContrast, "products.focus-contrast", Severity::Warning,
      "The focused caption's colour is hard to read on the black button",
      "Text needs a contrast ratio of at least 4.5:1 against its background to be read well by people with low "
      "vision (WCAG 2, level AA). The focused button's caption is drawn in the r, g and b colour on black, and this "
      "colour has less.",
      "Choose a lighter colour: the finding names one of the same hue that passes." },

    { RuleId::StartNeither, "start.neither", Severity::Error, "A product has neither Setup nor Open",
      "A click on a product starts its Setup program or opens its Open file. With neither, the click shows an error "
      "message.",
      "Add Setup=PROGRAM or Open=FILE to the product's section." },
    { RuleId::StartSetupFullPath, "start.setup-full-path", Severity::Warning, "Setup names its program by a full path",
      kDriveLetter, "Name the program relative to the launcher's folder." },
    { RuleId::StartSetupSearched, "start.setup-searched", Severity::Warning, "The setup program is looked for off the CD",
      "A program named without a folder that is not on the CD is looked for in the working, system and Windows "
      "folders and on PATH, so it starts only on computers that happen to have it.",
      "Put the program on the CD, or name it relative to the launcher's folder." },
    { RuleId::StartSetupNotOnCd, "start.setup-not-on-cd", Severity::Error, "The setup program is not on the CD",
      "The launcher does not find the setup program, and a click on the product shows an error message.",
      "Put the program on the CD, or correct its name relative to the launcher's folder." },
    { RuleId::StartSetupCurrentFolder, "start.setup-current-folder", Severity::Warning,
      "Setup names its program from the current folder",
      "A name that starts with .\\ or ..\\ is looked for from the launcher's current folder only, not from its own "
      "folder. AutoPlay and Explorer start the launcher in a known folder, but started from any other folder, a "
      "click on the product shows an error message.",
      "Leave out the .\\, or name the program relative to the launcher's folder." },
    { RuleId::StartSetupIsLauncher, "start.setup-is-launcher", Severity::Error, "Setup starts the launcher again",
      "The setup program named is the launcher or a copy of it: a click closes the launcher and starts it again, so "
      "the product is never installed.",
      "Name the product's own setup program in Setup=." },
    { RuleId::StartBatchFile, "start.batch-file", Severity::Warning, "Setup names a batch file",
      "The launcher finds a batch file in its own folder, but the command interpreter looks for it again from the "
      "current folder, so a launcher started from another folder closes and nothing runs.",
      "Name a program (.EXE) in Setup=." },
    { RuleId::StartNotAProgram, "start.not-a-program", Severity::Error, "Setup names a file that is no program",
      "The launcher starts Setup= as a program. An installer package or a shortcut is opened only by the shell, "
      "so a click on the product shows an error message.",
      "Name the file in Open= in place of Setup=, so that its own program opens it." },
    { RuleId::StartMinimizeValue, "start.minimize-value", Severity::Warning, "Minimize is not YES",
      "Only Minimize=YES starts the setup program minimised; any other value starts it normally.",
      "Write Minimize=YES, or remove the line." },
    { RuleId::StartOpenUnread, "start.open-unread", Severity::Warning, "Open is never read beside Setup",
      "A click on a product with both Setup and Open starts the setup program; Open is never read.",
      "Remove one of them." },
    { RuleId::StartOpenFullPath, "start.open-full-path", Severity::Warning, "Open names its file by a full path",
      kDriveLetter, "Name the file relative to the launcher's folder." },
    { RuleId::StartOpenNotOnCd, "start.open-not-on-cd", Severity::Error, "The file to open is not on the CD",
      "The launcher does not find the file that Open names, and a click on the product does nothing visible.",
      "Put the file on the CD, or correct its name relative to the launcher's folder." },
};

}   // namespace

const RuleTable kStartRules = { kRules, sizeof kRules / sizeof kRules[0] };
