#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/WinDef.h"

#include <bit>

class CCmdTarget;
class CCmdUI;
struct tagNMHDR;

// A handler as a map row stores it: a member function of CCmdTarget, converted from the
// handler's own class (the pointer carries the adjustment to that class) and, bit for bit, from
// its real form, which the row's signature code names and dispatch converts back to.
using AFX_PMSG = void (CCmdTarget::*)();

// One message-map row. A map is an array of rows: row 0 is the header, whose signature word holds
// the base class's map (null for CCmdTarget's own); the class's rows follow in declaration order;
// a row with signature 0 ends it.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // 0x111 commands, 0x4E notifications, a window message, or 0xBC00 + message reflected
    UINT nCode;    // notification code; 0xFFFFFFFF for a command-update row
    UINT nID;      // first identifier handled
    UINT nLastID;  // last identifier handled
    UINT_PTR nSig; // AfxSig; in the header row, the base map
    AFX_PMSG pfn;
};

// Where a command would go, filled when OnCmdMsg is asked only to look.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// The extra record that goes with a notification.
struct AFX_NOTIFY {
    LRESULT* pResult;
    tagNMHDR* pNMHDR;
};

// How a handler is called: its form and what OnCmdMsg answers.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_bw = 2,         // BOOL (UINT id)
    AfxSig_vv = 11,        // void ()
    AfxSig_vw = 12,        // void (UINT id)
    AfxSig_bv = 33,        // BOOL ()
    AfxSig_vNMHDRpl = 36,  // void (NMHDR*, LRESULT*)
    AfxSig_bNMHDRpl = 37,  // BOOL (NMHDR*, LRESULT*)
    AfxSig_vwNMHDRpl = 38, // void (UINT id, NMHDR*, LRESULT*)
    AfxSig_bwNMHDRpl = 39, // BOOL (UINT id, NMHDR*, LRESULT*)
    AfxSig_cmdui = 42,     // void (CCmdUI*)
    AfxSig_cmduiw = 43,    // void (CCmdUI*, UINT id)
    AfxSig_vpv = 44,       // void (void*)
    AfxSig_bpv = 45,       // BOOL (void*)
};

constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_REFLECT_BASE = 0xBC00;
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Row 1 of a map, and the base map from its header (null for CCmdTarget's map).
const AFX_MSGMAP_ENTRY* GetMessageMapEntries(const AFX_MSGMAP_ENTRY* map);
const AFX_MSGMAP_ENTRY* GetMessageMapBase(const AFX_MSGMAP_ENTRY* map);

// The first row, from entry up to the end row, with this message and code whose identifier range
// holds id (unsigned); base maps are not searched.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, UINT code, UINT id);

// The base of every object that receives commands.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (nCode 0 or a notification in the high half), or an update query
    // (nCode -1, pExtra a CCmdUI*), through this object's map chain. With pHandlerInfo it only
    // reports where the command would go.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    virtual const AFX_MSGMAP_ENTRY* GetMessageMap() const;

    CCmdTarget* GetRoutingFrame() { return nullptr; }
    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    static const AFX_MSGMAP_ENTRY* GetThisMessageMap();
};

// Calls a row's handler on a target by the row's signature; false for a signature it does not know.
BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT nID, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig);

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP_ENTRY* GetThisMessageMap();                                                      \
                                                                                                             \
public:                                                                                                      \
    const AFX_MSGMAP_ENTRY* GetMessageMap() const override;

// The table is a function-local static, so a map is complete before its first use whatever the
// order in which the program's files are initialised.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP_ENTRY* theClass::GetMessageMap() const {                                                \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP_ENTRY* theClass::GetThisMessageMap() {                                                  \
        using ThisClass = theClass;                                                                          \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {                                                  \
            {0, 0, 0, 0, reinterpret_cast<UINT_PTR>(baseClass::GetThisMessageMap()), nullptr},

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                                                      \
    }                                                                                                        \
    ;                                                                                                        \
    return _messageEntries;                                                                                  \
    }

// Rows. Each macro converts the handler from the form its signature code names, so a handler of
// another form does not compile.
#define AFX_ROW_HANDLER(form, memberFxn) std::bit_cast<AFX_PMSG>(static_cast<form>(&ThisClass::memberFxn))

#define ON_COMMAND(id, memberFxn)                                                                            \
    {WM_COMMAND, 0, UINT(id), UINT(id), AfxSig_vv, AFX_ROW_HANDLER(void(CCmdTarget::*)(), memberFxn)},
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    {WM_COMMAND, 0, UINT(id), UINT(id), AfxSig_bw, AFX_ROW_HANDLER(BOOL(CCmdTarget::*)(UINT), memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND, 0, UINT(id), UINT(idLast), AfxSig_vw, AFX_ROW_HANDLER(void(CCmdTarget::*)(UINT), memberFxn)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    {WM_COMMAND, 0, UINT(id), UINT(idLast), AfxSig_bw, AFX_ROW_HANDLER(BOOL(CCmdTarget::*)(UINT), memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {WM_COMMAND, 0xFFFFFFFFu,  UINT(id),                                                                     \
     UINT(id),   AfxSig_cmdui, AFX_ROW_HANDLER(void(CCmdTarget::*)(CCmdUI*), memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND,   0xFFFFFFFFu,  UINT(id),                                                                   \
     UINT(idLast), AfxSig_cmdui, AFX_ROW_HANDLER(void(CCmdTarget::*)(CCmdUI*), memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    {WM_COMMAND, UINT(wNotifyCode), UINT(id),                                                                \
     UINT(id),   AfxSig_vv,         AFX_ROW_HANDLER(void(CCmdTarget::*)(), memberFxn)},
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    {WM_NOTIFY, UINT(wNotifyCode), UINT(id),                                                                 \
     UINT(id),  AfxSig_vNMHDRpl,   AFX_ROW_HANDLER(void(CCmdTarget::*)(tagNMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    {WM_NOTIFY,        UINT(wNotifyCode),                                                                    \
     UINT(id),         UINT(id),                                                                             \
     AfxSig_bwNMHDRpl, AFX_ROW_HANDLER(BOOL(CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    {WM_NOTIFY,        UINT(wNotifyCode),                                                                    \
     UINT(id),         UINT(idLast),                                                                         \
     AfxSig_vwNMHDRpl, AFX_ROW_HANDLER(void(CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                               \
    {WM_NOTIFY,        UINT(wNotifyCode),                                                                    \
     UINT(id),         UINT(idLast),                                                                         \
     AfxSig_bwNMHDRpl, AFX_ROW_HANDLER(BOOL(CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    {WM_REFLECT_BASE + WM_NOTIFY,                                                                            \
     UINT(wNotifyCode),                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     AfxSig_vNMHDRpl,                                                                                        \
     AFX_ROW_HANDLER(void(CCmdTarget::*)(tagNMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    {WM_REFLECT_BASE + WM_NOTIFY,                                                                            \
     UINT(wNotifyCode),                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     AfxSig_bNMHDRpl,                                                                                        \
     AFX_ROW_HANDLER(BOOL(CCmdTarget::*)(tagNMHDR*, LRESULT*), memberFxn)},
