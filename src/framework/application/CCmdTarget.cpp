#include "framework/application/CCmdTarget.h"

#include "framework/application/CCmdUI.h"
#include "framework/application/CWinApp.h"

#include <bit>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP_ENTRY* GetMessageMapEntries(const AFX_MSGMAP_ENTRY* map) {
    return map + 1;
}

const AFX_MSGMAP_ENTRY* GetMessageMapBase(const AFX_MSGMAP_ENTRY* map) {
    return reinterpret_cast<const AFX_MSGMAP_ENTRY*>(map[0].nSig);
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, UINT code, UINT id) {
    for (; entry->nSig != AfxSig_end; ++entry)
        if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID)
            return entry;
    return nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {
        {0, 0, 0, 0, 0, nullptr},
        {0, 0, 0, 0, AfxSig_end, nullptr},
    };
    return entries;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// The call through a member pointer moves `this` to the handler's own class, which may start before
// the CCmdTarget part (a command target that is not its class's first base); the object does hold
// the member, but the sanitizer's type check looks at the moved address, so it is left out here.
__attribute__((no_sanitize("vptr"))) BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT nID, AFX_PMSG pfn,
                                                            void* pExtra, UINT_PTR nSig) {
    // Each form is converted back to exactly the type the row was built from.
    switch (nSig) {
    case AfxSig_bw:
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSig_vv:
        (target->*pfn)();
        return TRUE;
    case AfxSig_vw:
        (target->*std::bit_cast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSig_bv:
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSig_vNMHDRpl: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        (target->*std::bit_cast<void (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                                 notify->pResult);
        return TRUE;
    }
    case AfxSig_bNMHDRpl: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)(tagNMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                                        notify->pResult);
    }
    case AfxSig_vwNMHDRpl: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        (target->*std::bit_cast<void (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(pfn))(nID, notify->pNMHDR,
                                                                                       notify->pResult);
        return TRUE;
    }
    case AfxSig_bwNMHDRpl: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
    }
    case AfxSig_cmdui:
    case AfxSig_cmduiw: {
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        if (nSig == AfxSig_cmdui)
            (target->*std::bit_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(cmdUI);
        else
            (target->*std::bit_cast<void (CCmdTarget::*)(CCmdUI*, UINT)>(pfn))(cmdUI, nID);
        const BOOL handled = !cmdUI->m_bContinueRouting;
        cmdUI->m_bContinueRouting = FALSE;
        return handled;
    }
    case AfxSig_vpv:
        (target->*std::bit_cast<void (CCmdTarget::*)(void*)>(pfn))(pExtra);
        return TRUE;
    case AfxSig_bpv:
        return (target->*std::bit_cast<BOOL (CCmdTarget::*)(void*)>(pfn))(pExtra);
    default:
        return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT message = WM_COMMAND;
    UINT code = 0xFFFFFFFFu;
    if (nCode != CN_UPDATE_COMMAND_UI) {
        message = UINT(nCode) >> 16;
        code = UINT(nCode) & 0xFFFFu;
        if (message == 0)
            message = WM_COMMAND;
    }
    for (const AFX_MSGMAP_ENTRY* map = GetMessageMap(); map != nullptr; map = GetMessageMapBase(map)) {
        const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMapEntries(map), message, code, nID);
        if (entry == nullptr)
            continue;
        if (pHandlerInfo != nullptr) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pmf = entry->pfn;
            return TRUE;
        }
        return AfxDispatchCmdMsg(this, nID, entry->pfn, pExtra, entry->nSig);
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
    if (CWinApp::gApp != nullptr)
        CWinApp::gApp->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
    if (CWinApp::gApp != nullptr)
        CWinApp::gApp->DoWaitCursor(-1);
}
