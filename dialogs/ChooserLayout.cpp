// The chooser dialog's layout rules (plain logic).
#include "dialogs/ChooserLayout.h"
#include <string.h>
#include "app/InfoFile.h"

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

const char kChooserButtonText[] = "??";
const char kChooserCancelText[] = "Cancel";

void FormatMissingProduct(char* pszText, int nProduct)
{
    static const char kHead[] = "<< missing product ";
    memcpy(pszText, kHead, sizeof kHead - 1);
    char* p = pszText + sizeof kHead - 1;
    *p++ = static_cast<char>('0' + nProduct % 10);
    memcpy(p, " >>", 4);
}

void PlanChooser(const SettingsSource& settings, ChooserPlan* pPlan)
{
    pPlan->nCount = ReadProductCount(settings);
    pPlan->nFirstHiddenId = FirstRowPastCount(pPlan->nCount);
    pPlan->bCancel = settings.pfnReadSetting(settings.pContext, kProductsSection, "Cancel", pPlan->szCancel);
    pPlan->bTitle = ReadTitle(settings, pPlan->szTitle);

    int nRows = RowsToFill(pPlan->nCount);
    for (int i = 1; i <= kMaxProducts; ++i) {
        ChooserRow& row = pPlan->rows[i - 1];
        // Rows past the count are hidden by the layout, when it moves Cancel.
        row.bShown = !(pPlan->nFirstHiddenId && ProductButtonId(i) >= pPlan->nFirstHiddenId);
        row.bButton = false;
        row.bDescription = false;
        row.szSection[0] = '\0';
        memcpy(row.szButton, kChooserButtonText, sizeof kChooserButtonText);
        FormatMissingProduct(row.szDescription, i);
        if (i > nRows)
            continue;
        if (!ReadProductSection(settings, i, row.szSection)) {
            row.bShown = false;
            continue;
        }
        char sz[256];
        if (settings.pfnReadSetting(settings.pContext, row.szSection, "Button", sz)) {
            row.bButton = true;
            memcpy(row.szButton, sz, sizeof sz);
        }
        if (settings.pfnReadSetting(settings.pContext, row.szSection, "Description", sz)) {
            row.bDescription = true;
            memcpy(row.szDescription, sz, sizeof sz);
        }
    }
}
