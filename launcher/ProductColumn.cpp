// The bitmap face's product column (plain logic).
#include "launcher/ProductColumn.h"
#include "app/InfoFile.h"

void PlanProductColumn(const SettingsSource& settings, int nClientWidth, bool bNewLook,
                       unsigned nCodePage, CharStepper step, ProductColumn* pColumn)
{
    const char* s = kProductsSection;
    pColumn->crFocus = MakeFocusColor(settings.pfnReadInteger(settings.pContext, s, "r", 255),
                                      settings.pfnReadInteger(settings.pContext, s, "g", 0),
                                      settings.pfnReadInteger(settings.pContext, s, "b", 255));
    pColumn->nProducts = CutProductCount(ReadProductCount(settings), &pColumn->bTooMany);
    if (pColumn->nProducts <= 0)
        return;

    Rect arc[kMaxProducts];
    LayoutButtons(nClientWidth, pColumn->nProducts, bNewLook, arc);
    for (int i = 0; i < pColumn->nProducts; ++i) {
        ProductPlace& place = pColumn->places[i];
        place.rc = arc[i];
        place.nId = ProductButtonId(i + 1);
        place.szCaption[0] = '\0';
        place.bButton = ReadProductSection(settings, i + 1, place.szSection)
            && settings.pfnReadSetting(settings.pContext, place.szSection, "Button2", place.szCaption);
        if (place.bButton)
            ConvertLineBreaks(place.szCaption, nCodePage, step);
    }
}
