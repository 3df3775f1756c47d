// The chooser dialog's layout rules (plain logic).
#include "dialogs/ChooserLayout.h"
#include <string.h>
#include "res/strings.h"

// Plain rules for the chooser: which rows a product count leaves, where Cancel moves, and how its
// fallback texts are formed.
int FirstRowPastCount(int nCount)
{
    if (nCount < 0 || nCount >= kMaxProducts)
        return 0;
    return ProductButtonId(nCount + 1);
}

int RowsToFill(int nCount)
{
    if (nCount < 0)
        return 0;
    return nCount < kMaxProducts ? nCount : kMaxProducts;
}

ChooserMove MoveCancelToRow(const Rect& rcCancel, int yRowTop, int cyDialog)
{
    // With Cancel from 200 to 224, a row top of 120 and a height of 300, d is 80: Cancel spans 120
    // to 144 and the dialog becomes 220.
    int d = rcCancel.top - yRowTop;
    ChooserMove move;
    move.rcCancel = { rcCancel.left, yRowTop, rcCancel.right, rcCancel.bottom - d };
    move.cyDialog = cyDialog - d;
    return move;
}

void EndAtFirstTab(char* psz)
{
    char* pszTab = strchr(psz, '\t');
    if (pszTab)
        *pszTab = '\0';
}

const char kChooserButtonText[] = TEXT_CHOOSER_BUTTON;

void FormatMissingProduct(char* pszText, int nProduct)
{
    static const char kHead[] = TEXT_MISSING_HEAD;
    memcpy(pszText, kHead, sizeof kHead - 1);
    char* p = pszText + sizeof kHead - 1;
    *p++ = static_cast<char>('0' + nProduct % 10);
    // Copies the tail's terminator too, which ends the text.
    memcpy(p, TEXT_MISSING_TAIL, sizeof TEXT_MISSING_TAIL);
}
