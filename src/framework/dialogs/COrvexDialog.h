#pragma once

#include "framework/dialogs/CDialog.h"
#include "framework/objects/WinDef.h"

#include <cstdint>
#include <vector>

// The base of the program's own dialogs: centred on the screen that holds the parent window,
// focus given back after a modal run, and alerts made from the dialog's texts.
class COrvexDialog : public CDialog {
public:
    COrvexDialog() = default;
    COrvexDialog(UINT nIDTemplate, CWnd* pParentWnd)
        : CDialog(nIDTemplate, pParentWnd), m_nIDTemplate(nIDTemplate), m_pParent(pParentWnd) {}

    BOOL OnInitDialog() override;
    int DoModal() override;
    // The host offers no native alert layout, so both forms run the dialog itself.
    virtual int DoAlert(UINT nType, UINT nIDMessage, UINT nIDOK, UINT nIDCancel, UINT nIDOther, int* pOut);
    virtual int DoAlert(UINT nType, const unsigned short* lpszMessage, UINT nIDOK, UINT nIDCancel,
                        UINT nIDOther, int* pOut);

    // Tab in an edit field: the focus moves to the next property field among the siblings in the
    // direction given, else round to the first of the program's own edit fields, whose text is
    // then all selected. Disabled and hidden fields are passed over.
    void OnTabKey(CWnd* current, BOOL backwards);

    void CenterOnParent();
    // The index of the screen that overlaps the rectangle most; 0 (the main screen) when none does.
    static size_t GetMaxIntersectedDevice(const tagRECT& rect, const std::vector<tagRECT>& screens);
    // The rectangle moved so that its centre lies on the screen's centre.
    static tagRECT CenteredOn(const tagRECT& rect, const tagRECT& screen);

    int32_t m_bAlertMode = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParent = nullptr;
};
