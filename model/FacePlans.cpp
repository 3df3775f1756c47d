// The faces' plans read from the information file (plain logic).
#include "model/FacePlans.h"
#include <string.h>
#include "model/InfoFile.h"
#include "model/LauncherKeys.h"
#include "res/Products.h"

void ReadStartReads(const SettingsSource& settings, StartReads* pReads)
{
    pReads->nCount = ReadProductCount(settings);
    pReads->bBitmap = ReadText(settings, kProductsSection, kKeyBitmap, pReads->szBitmap);
}

void ReadProductColumn(const SettingsSource& settings, int nCount, unsigned nCodePage, CharStepper step,
                       ProductColumn* pColumn)
{
    int rgb[3];
    ReadFocusChannels(settings, rgb);
    pColumn->crFocus = MakeFocusColor(rgb[0], rgb[1], rgb[2]);
    pColumn->nProducts = CutProductCount(nCount, &pColumn->bTooMany);
    for (int i = 0; i < pColumn->nProducts; ++i) {
        ProductPlace& place = pColumn->places[i];
        place.rc = Rect{ 0, 0, 0, 0 };
        place.nId = ProductButtonId(i + 1);
        place.szCaption[0] = '\0';
        place.bButton = ReadProductSection(settings, i + 1, place.szSection)
            && ReadText(settings, place.szSection, kKeyButton2, place.szCaption);
        if (place.bButton)
            ConvertLineBreaks(place.szCaption, nCodePage, step);
    }
}

void PlanProductColumn(const SettingsSource& settings, int nCount, int nClientWidth, bool bNewLook,
                       unsigned nCodePage, CharStepper step, ProductColumn* pColumn)
{
    ReadProductColumn(settings, nCount, nCodePage, step, pColumn);
    LayoutProductColumn(nClientWidth, bNewLook, pColumn);
}

void ReadBitmapFace(const SettingsSource& settings, const StartReads& reads, bool bNewLook, unsigned nCodePage,
                    CharStepper step, BitmapFaceSettings* pFace)
{
    memcpy(pFace->szBitmap, reads.szBitmap, kMaxBitmapName);
    pFace->szBitmap[kMaxBitmapName] = '\0';
    // An older launcher reads neither key, and shows Bitmap everywhere.
    for (int i = 1; i < kPictureScales; ++i)
        ReadText(settings, kProductsSection, kPictureKeys[i], pFace->aszLarger[i - 1]);
    ReadTitle(settings, pFace->szTitle);
    pFace->bNewLook = bNewLook;
    pFace->bPalette = false;              // the launcher sets what it measured
    pFace->nDpi = kBaseDpi;
    ReadProductColumn(settings, reads.nCount, nCodePage, step, &pFace->column);
}

void PlanChooser(const SettingsSource& settings, int nCount, ChooserPlan* pPlan)
{
    pPlan->nCount = nCount;
    pPlan->nFirstHiddenId = FirstRowPastCount(pPlan->nCount);
    pPlan->bCancel = ReadText(settings, kProductsSection, kKeyCancel, pPlan->szCancel);
    pPlan->bTitle = ReadTitle(settings, pPlan->szTitle);

    int nRows = RowsToFill(pPlan->nCount);
    for (int i = 1; i <= kMaxProducts; ++i) {
        ChooserRow& row = pPlan->rows[i - 1];
        // Rows past the count are hidden by the layout, when it moves Cancel.
        row.bShown = !(pPlan->nFirstHiddenId && ProductButtonId(i) >= pPlan->nFirstHiddenId);
        row.bButton = false;
        row.bDescription = false;
        row.szSection[0] = '\0';
        memcpy(row.szButton, kChooserButtonText, strlen(kChooserButtonText) + 1);
        FormatMissingProduct(row.szDescription, i);
        if (i > nRows)
            continue;
        if (!ReadProductSection(settings, i, row.szSection)) {
            row.bShown = false;
            continue;
        }
        char sz[256];
        if (ReadText(settings, row.szSection, kKeyButton, sz)) {
            row.bButton = true;
            memcpy(row.szButton, sz, sizeof sz);
        }
        if (ReadText(settings, row.szSection, kKeyDescription, sz)) {
            row.bDescription = true;
            memcpy(row.szDescription, sz, sizeof sz);
        }
    }
}
