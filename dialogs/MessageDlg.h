// CMessageDlg: the launcher's own message box. It shows one text with an
// optional stock icon and one to three buttons, grows to fit its text,
// centres itself and its buttons, and returns a message-box result code.
#pragma once
#include "classlib/Dialog.h"
#include "classlib/GdiObject.h"
#include "classlib/String.h"
#include "res/resource.h"

class CMessageDlg : public CDialog
{
    DECLARE_MSG_TABLE()
public:
    enum { IDD = IDD_MESSAGE };

    explicit CMessageDlg(CWnd* pParent = nullptr);

    // Set by the caller before DoModal.
    CFont   m_font;                       // normal-weight copy of the dialog font, once shown
    CString m_strText;
    CString m_strCaption;                 // empty: the template's title stays
    UINT    m_nStyle;                     // platform message-box style bits

protected:
    BOOL OnInitDialog() override;

    void OnButton1();
    void OnButton2();
    void OnButton3();

private:
    void SetNormalWeightFont();
    void GrowToFitText();
    void ShowIcon();
    void SetButtons();
    void CenterButtons();
    BOOL ChooseDefaultButton();

    void ScreenToClient(RECT* pRect) const;
    // A control's window rectangle in the dialog's client coordinates.
    void GetItemRect(int nId, RECT* pRect) const;
    void MoveItem(int nId, const RECT& rc);
};
