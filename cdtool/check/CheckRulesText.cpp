// The rules of the texts the launcher shows, and of its background picture.
#include "cdtool/check/RuleTables.h"

namespace {

const char kMakeBmp[] = "Save the picture as a BMP of 8 bits per pixel with its colour table, as portico-cd picture "
                        "makes it.";

const RuleInfo kRules[] = {
    { RuleId::TextUnicodeNonAscii, "text.unicode-non-ascii", Severity::Warning, "A text of a UTF-16 file is not ASCII",
      "The launcher sees the texts of a UTF-16 file converted to the system's ANSI code page, so a character that "
      "code page lacks is shown as another.",
      "Keep the texts to characters of the code pages of the CD's users." },
    { RuleId::TextUtf8, "text.utf8", Severity::Warning, "A text is UTF-8",
      "The launcher shows a value byte by byte in the system's ANSI code page, so UTF-8 text shows as other "
      "characters.",
      "Save the file in the ANSI code page of its users: the one named with --code-page, else 1252 for Western "
      "European languages." },
    { RuleId::TextOtherCodePages, "text.other-code-pages", Severity::Note, "Texts read differently on other code pages",
      "The texts are checked in the code page named with --code-page, or in 1252 where none is named; on systems "
      "of another ANSI code page they read differently.",
      "Nothing, where every user has that code page; otherwise keep the texts to ASCII." },
    { RuleId::TextUndefinedInCodePage, "text.undefined-in-code-page", Severity::Warning,
      "A text holds bytes that its code page does not define",
      "The code page named (or 1252, where none is) does not define these bytes, and the launcher shows something "
      "else in their place.",
      "Write the character again in that code page, or save the file in it." },
    { RuleId::TextNoButton2, "text.no-button2", Severity::Error, "A product has no Button2",
      "Over the bitmap each product's button shows its Button2 caption. Without one the product gets no button "
      "there, and users of that face cannot start it.",
      "Add Button2=CAPTION to the product's section." },
    { RuleId::TextEmptyButton2, "text.empty-button2", Severity::Error, "A product's Button2 is empty",
      "A product whose Button2 is empty gets no button over the bitmap, and users of that face cannot start it.",
      "Write the button's caption after Button2=." },
    { RuleId::TextLineBreakShown, "text.line-break-shown", Severity::Warning,
      "A caption's \\n shows as it stands",
      "The launcher breaks a Button2 caption at \\n only on code pages above 950. On 874, 932, 936, 949 and 950, "
      "where a backslash may stand for the yen or won sign, the button shows the two characters.",
      "Leave \\n out on those code pages; the caption wraps at its spaces by itself." },
    { RuleId::TextButton2Wide, "text.button2-wide", Severity::Warning, "A line of a button's caption is too wide",
      "A line wider than its button over the bitmap is cut at both sides. Widths are measured with approximate "
      "metrics of the system font.",
      "Use shorter words, or break the line with \\n (on code pages above 950)." },
    { RuleId::TextButton2Tall, "text.button2-tall", Severity::Warning, "A button's caption has too many lines",
      "The lines of a caption that its button over the bitmap cannot hold are cut above and below. Heights are "
      "measured with approximate metrics of the system font.",
      "Shorten the caption." },
    { RuleId::TextMnemonicTwice, "text.mnemonic-twice", Severity::Warning, "Two chooser buttons share a mnemonic",
      "Alt and the letter after '&' go to the first button that has it, so the second cannot be reached by it.",
      "Choose another letter for one of them." },
    { RuleId::TextChooserWide, "text.chooser-wide", Severity::Warning, "A text is too wide for the chooser",
      "A text wider than its place in the chooser dialog is cut. Widths are measured with approximate metrics of "
      "\"MS Sans Serif\" 8.",
      "Shorten the text." },
    { RuleId::TextNoButton, "text.no-button", Severity::Warning, "A product has no Button",
      "The chooser shows \"??\" on the button of a product without a Button caption.", "Add Button=CAPTION." },
    { RuleId::TextEmptyButton, "text.empty-button", Severity::Warning, "A product's Button is empty",
      "The chooser shows \"??\" on the button of a product whose Button is empty.",
      "Write the button's caption after Button=." },
    { RuleId::TextNoDescription, "text.no-description", Severity::Warning, "A product has no Description",
      "The chooser shows each product's Description beside its button; without one it shows other text there.",
      "Add Description=TEXT." },

    { RuleId::BitmapFullPath, "bitmap.full-path", Severity::Error, "Bitmap names the picture by a full path",
      "The CD's drive letter differs from one computer to the next, so a full path finds no picture on most of them, "
      "and the window shows grey where it should be.",
      "Name the picture relative to the launcher's folder." },
    { RuleId::BitmapNotOnCd, "bitmap.not-on-cd", Severity::Error, "The picture is not on the CD",
      "The launcher does not find the picture, and its window shows a grey area where it should be.",
      "Put the picture beside the launcher, or correct its name." },
    { RuleId::BitmapCurrentFolder, "bitmap.current-folder", Severity::Warning,
      "The picture is found from the current folder only",
      "The launcher looks for the picture in its own folder first, then in its current folder, and a name that "
      "starts with .\\ only there. A picture found only from the current folder shows when the launcher is "
      "started from that folder, and grey when it is started from another one: a launcher in a folder of its own "
      "is started from the CD's top by AutoPlay, and from its own folder by a user.",
      "Put the picture in the launcher's folder and name it from there." },
    { RuleId::BitmapUnreadable, "bitmap.unreadable", Severity::Error, "The picture cannot be read",
      "The picture is there but could not be read, so it cannot be checked.",
      "Check that it is a file and that you have the right to read it." },
    { RuleId::BitmapNotRead, "bitmap.not-read", Severity::Error, "The launcher cannot read the picture",
      "The launcher reads Windows BMP files of 1, 4 or 8 bits per pixel with their colour table. This file is not "
      "one, so the window shows a grey area where it should be.",
      kMakeBmp },
    { RuleId::BitmapNoColorTable, "bitmap.no-colour-table", Severity::Error, "The picture has no colour table",
      "A picture of 16, 24 or 32 bits per pixel without a colour table is not shown: the window shows a grey area "
      "where it should be.",
      kMakeBmp },
    { RuleId::BitmapNotDrawn, "bitmap.not-drawn", Severity::Error, "The launcher cannot draw the picture",
      "The picture's bit count, compression or size is not one the launcher draws, so the window shows a grey area "
      "where it should be.",
      kMakeBmp },
    { RuleId::BitmapTooLarge, "bitmap.too-large", Severity::Warning, "The picture is larger than the window",
      "The inside of the launcher's window is 639 x 439 pixels: a larger picture is centred there and cut on all "
      "sides.",
      "Make it 639 x 439 pixels at most, with what matters in the 441 pixels left of the buttons." },
    { RuleId::BitmapScaledNotOnCd, "bitmap.scaled-not-on-cd", Severity::Error,
      "A picture for a larger display scale is not on the CD",
      "Bitmap150 and Bitmap200 name pictures for displays at 150 and 200 %. One that is not on the CD is not "
      "drawn: at the scales it would serve, the launcher stretches Bitmap's picture instead, which looks soft.",
      "Put the picture beside the launcher, or correct its name." },
    { RuleId::BitmapScaledNotRead, "bitmap.scaled-not-read", Severity::Error,
      "The launcher cannot read a picture for a larger display scale",
      "The launcher reads Windows BMP files of 1, 4 or 8 bits per pixel with their colour table. This file is not "
      "one, so at the scales it would serve the launcher stretches Bitmap's picture instead.",
      "Make the pictures with portico-cd picture --scales 100,150,200." },
    { RuleId::BitmapScaledSize, "bitmap.scaled-size", Severity::Warning,
      "A picture for a larger display scale is not the window's size there",
      "At 150 % the inside of the window is 959 x 659 pixels, at 200 % 1278 x 878. The launcher draws the picture "
      "made for the scale as it is, centred on black, and scales it by the display's scale over its own elsewhere: "
      "a picture of another size is cut or leaves black borders.",
      "Make it the window's size at its scale: portico-cd picture --scales 100,150,200 does." },
};

}   // namespace

const RuleTable kTextRules = { kRules, sizeof kRules / sizeof kRules[0] };
