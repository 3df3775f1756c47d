// Whether a caption fits its control, with approximate metrics: a width per
// character class for each of the two fonts, not the platform's own
// measurement. Findings built on these say so.
#pragma once
#include <functional>
#include <string>
#include <vector>

enum class FitFont
{
    System,                               // the bitmap face's buttons: the system font, 16 pixels a line
    DialogSans8,                          // the chooser: "MS Sans Serif" 8 points, 13 pixels a line
};

int LineHeight(FitFont font);

// The approximate width in pixels of a text on one line; a single "&" is a
// mnemonic mark and takes no room when bMnemonics.
int TextWidth(const std::string& str, FitFont font, bool bMnemonics);

// The text broken into lines as the launcher's DrawText with DT_WORDBREAK
// draws them under Wine: at CR LF, CR and LF; else, where a line would grow
// wider than nWidth, at its last space that fits on it too (that space goes,
// the others stay) or its last place between two marks that may break
// (after a hyphen, a dash, a slash or "!", before "$", and so on, as
// measured for code page 1252; the other single-byte code pages' upper
// halves count as letters, and in the double-byte ones only spaces break,
// as a character's second byte may be a mark's). With no such place before
// the cut the line runs on to the next space. Windows' own DrawText has not
// been measured against these: it may break at fewer marks than Wine, so a
// caption that relies on a break at a mark other than a space can wrap
// differently there.
std::vector<std::string> WrapWords(const std::string& str, FitFont font, int nWidth, unsigned nCodePage);
// The same with the width of a text on one line measured by width.
std::vector<std::string> WrapWords(const std::string& str, const std::function<int(const std::string&)>& width,
                                   int nWidth, unsigned nCodePage);

// Dialog units across the chooser's template in pixels, for "MS Sans Serif"
// 8 points (base units 6 x 13).
int DialogUnitsX(int n);
