// CProductDlg: the chooser dialog of the plain face (placeholder until it is built).
#pragma once
#include "classlib/Dialog.h"

class CProductDlg : public CDialog
{
public:
    explicit CProductDlg(UINT nIdTemplate) : CDialog(nIdTemplate) {}
};
