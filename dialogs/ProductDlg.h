// CProductDlg: the chooser dialog of the plain face: one button and one line
// of description per product above Cancel, sized to the product count.
#pragma once
#include "classlib/Dialog.h"
#include "dialogs/ChooserLayout.h"
#include "res/Products.h"
#include "res/resource.h"

class CProductDlg : public CDialog
{
    DECLARE_MSG_TABLE()
public:
    // The template is IDD, or IDD_JA (a Japanese face) on code page 932.
    enum { IDD = IDD_PRODUCTS, IDD_JA = IDD_PRODUCTS_JA };

    // The plan is read before the dialog starts and outlives it.
    CProductDlg(UINT nIdTemplate, const ChooserPlan& plan, const FaceCalls& calls);

protected:
    BOOL OnInitDialog() override;

    // Hides the rows past the count and moves Cancel and the dialog's bottom up.
    void LayoutRows(const ChooserPlan& plan);
    // Cancel's caption, the title, and each row's button and description.
    void FillTexts(const ChooserPlan& plan);

    void OnProduct(UINT nId);          // a product button's click

    const ChooserPlan* m_pPlan;           // not owned
    FaceCalls m_calls;
};
