// How well a text colour reads on its background: the contrast ratio of
// the Web Content Accessibility Guidelines 2, from 1 (the same) to 21
// (black on white). Normal text needs 4.5 at level AA.
#pragma once
#include <stdint.h>

// The ratio of two COLORREFs (0x00BBGGRR).
double ContrastRatio(uint32_t cr1, uint32_t cr2);

// The colour nearest cr, each channel moved the same share of its way to
// white or to black (whichever gets further from crBackground), whose ratio
// against crBackground is at least dMinimum; cr itself when it passes.
uint32_t PassingColor(uint32_t cr, uint32_t crBackground, double dMinimum);
