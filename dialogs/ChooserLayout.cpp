// The chooser dialog's layout rules (plain logic).
#include "dialogs/ChooserLayout.h"
#include <string.h>
#include "res/resource.h"

int FirstRowPastCount(int nCount)
{
    if (nCount < 0 || nCount >= kChooserRows)
        return 0;
    return ProductButtonId(nCount + 1);
}

int RowsToFill(int nCount)
{
    if (nCount < 0)
        return 0;
    return nCount < kChooserRows ? nCount : kChooserRows;
}

ChooserMove MoveCancelToRow(const Rect& rcCancel, int yRowTop, int cyDialog)
{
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
