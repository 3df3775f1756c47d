// CDialog: a modal dialog from a resource template.
// While it runs, its owner's top-level window takes no input.
#pragma once
#include "classlib/Wnd.h"

class CDialog : public CWnd
{
    DECLARE_MSG_TABLE()
public:
    CDialog(UINT nIdTemplate, CWnd* pParent = nullptr);

    // Runs the dialog; returns what EndDialog was given, or -1 when the
    // window could not be made.
    INT_PTR DoModal();
    void EndDialog(int nResult);
    void SetDlgItemText(int nId, LPCSTR psz) { ::SetDlgItemTextA(m_hWnd, nId, psz); }

protected:
    // TRUE: the dialog manager gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    void OnOK();
    void OnCancel();
    // Hands the message back to the dialog manager, which processes it once
    // the dialog procedure has returned; until then there is no result: 0.
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    UINT  m_nIdTemplate;
    CWnd* m_pParentWnd;                   // not owned

private:
    BOOL  m_bHandBack;                    // the message in hand goes back to the dialog manager

    friend INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
};

INT_PTR CALLBACK DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
