// The chooser dialog's layout rules: which rows a product count keeps, where
// Cancel goes and how much shorter the dialog gets.
#pragma once
#include "classlib/Rect.h"
#include "res/Products.h"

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

// The texts the template keeps where the information file gives none; both
// come from res/strings.h, as the template's do.
extern const char kChooserButtonText[];           // "??"
// "<< missing product n >>" into a buffer of 32 bytes.
void FormatMissingProduct(char* pszText, int nProduct);

struct ChooserRow
{
    bool bShown;                          // false: hidden, its band stays empty
    bool bButton;                         // Button was present
    bool bDescription;                    // Description was present
    char szSection[256];                  // the product's section, when it has a key
    char szButton[256];                   // Button, else the template's "??"
    char szDescription[256];              // Description, else "<< missing product n >>"
};

// What the chooser shows, as the information-file code reads it before the
// dialog starts.
struct ChooserPlan
{
    int nCount;                           // Count, default 6
    int nFirstHiddenId;                   // FirstRowPastCount: Cancel moves there; 0 nothing moves
    bool bCancel;                         // Cancel was present; else the window menu's Close text
    char szCancel[256];
    bool bTitle;                          // Caption was present; else the template's title
    char szTitle[256];                    // Caption, or kDefaultTitle
    ChooserRow rows[kMaxProducts];
};
