// Whether a caption fits its control, with approximate metrics: a width per
// character class for each of the two fonts, not the platform's own
// measurement. Findings built on these say so.
#pragma once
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

// The text broken into lines as the platform's word break does: at CR LF
// pairs, and between words where a line would grow wider than nWidth. A
// word wider than the line stays whole on a line of its own.
std::vector<std::string> WrapWords(const std::string& str, FitFont font, int nWidth);

// Dialog units across the chooser's template in pixels, for "MS Sans Serif"
// 8 points (base units 6 x 13).
int DialogUnitsX(int n);
