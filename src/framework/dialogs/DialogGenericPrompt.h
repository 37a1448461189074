#pragma once

#include "framework/dialogs/COrvexDialog.h"
#include "imported/coretypes/CString.h"

// A prompt line over one editable text; OK keeps what was typed, Cancel leaves the text given.
class DialogGenericPrompt : public COrvexDialog {
public:
    static constexpr UINT kIDD = 845;
    static constexpr int kIDPrompt = 15453;
    static constexpr int kIDText = 15452;

    DialogGenericPrompt(CWnd* pParent, const unsigned short* lpszTitle, const unsigned short* lpszPrompt,
                        const unsigned short* lpszText);

    // False: the focus is given to the text field here.
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strTitle;
    CString m_strPrompt;
    CString m_strText;
};
