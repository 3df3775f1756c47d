// The chooser dialog's layout rules: which rows a product count keeps, where
// Cancel goes and how much shorter the dialog gets.
#pragma once
#include "app/InfoFile.h"
#include "classlib/Rect.h"

// The chooser shows six rows; these many of them at most take products.
const int kChooserRows = 6;

// The button id of the first row past the count, where Cancel moves; 0 when
// nothing moves: a count of 6 or more, or below 0. Decided on the count
// itself, so no count aliases a row's id through overflow.
int FirstRowPastCount(int nCount);

// How many product rows FillTexts has to look at: the count, at most six,
// none when negative. Keys of rows past the sixth change nothing on screen.
int RowsToFill(int nCount);

struct ChooserMove
{
    Rect rcCancel;                 // Cancel's new rectangle, client coordinates
    int cyDialog;                         // the dialog's new outer height
};

// Cancel moves up to the top of the row past the count, keeping its x and
// size; the dialog loses the same height, so the margin below Cancel stays.
ChooserMove MoveCancelToRow(const Rect& rcCancel, int yRowTop, int cyDialog);

// A window-menu text cut at its first tab ("&Close\tAlt+F4" gives "&Close");
// tabs are never trail bytes of a double-byte character.
void EndAtFirstTab(char* psz);
