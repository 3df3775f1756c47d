// The products of a CD: how many there may be, and the control id of each
// one's button, the same in both faces.
#pragma once
#include "res/resource.h"

// Products are numbered 1 to kMaxProducts.
enum { kMaxProducts = 6 };

// The control id of product n's button; the chooser's description of the
// product has the id one above.
constexpr int ProductButtonId(int nProduct)
{
    return IDC_PRODUCT1 + 2 * (nProduct - 1);
}

// The product whose button has the control id nId, 0 for any other id (the
// descriptions between the buttons included).
constexpr int ProductOfButtonId(unsigned nId)
{
    return nId >= IDC_PRODUCT1 && nId <= static_cast<unsigned>(ProductButtonId(kMaxProducts)) &&
                   (nId - IDC_PRODUCT1) % 2 == 0
               ? static_cast<int>(nId - IDC_PRODUCT1) / 2 + 1
               : 0;
}

// What a face is given to call: pfnLaunch starts or opens product n when its
// button is clicked; pfnReport shows a string-table message as an error and
// returns once it is dismissed. pContext is handed back to each as it is.
struct FaceCalls
{
    void* pContext;
    void (*pfnLaunch)(void* pContext, int nProduct);
    void (*pfnReport)(void* pContext, unsigned nIdMessage);
};
