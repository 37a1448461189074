#include "framework/application/CCmdTarget.h"
#include "framework/application/CCmdUI.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

constexpr UINT kRecent1 = 57616;
constexpr UINT kRecent4 = 57619;
constexpr UINT kHidden = 100;
constexpr UINT kBadSig = 200;
constexpr UINT kHandledOnlyInBase = 300;

// Records which handler ran and with what.
struct Calls {
    std::vector<std::string> log;
};

class CBaseTarget : public CCmdTarget {
public:
    explicit CBaseTarget(Calls& calls) : m_calls(calls) {}
    void OnRecentUpdate(CCmdUI* cmdUI) {
        m_calls.log.push_back("update");
        cmdUI->Enable(TRUE);
        cmdUI->m_bContinueRouting = m_continue;
    }
    BOOL OnRecent(UINT id) {
        m_calls.log.push_back("recent " + std::to_string(id));
        return TRUE;
    }
    void OnHiddenInBase() { m_calls.log.push_back("base hidden"); }
    void OnOnlyInBase() { m_calls.log.push_back("only base"); }

    Calls& m_calls;
    BOOL m_continue = FALSE;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI_RANGE(kRecent1, kRecent4, OnRecentUpdate)
ON_COMMAND_EX_RANGE(kRecent1, kRecent4, OnRecent)
ON_COMMAND(kHidden, OnHiddenInBase)
ON_COMMAND(kBadSig, OnHiddenInBase)
ON_COMMAND(kHandledOnlyInBase, OnOnlyInBase)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    using CBaseTarget::CBaseTarget;
    void OnHiddenInDerived() { m_calls.log.push_back("derived hidden"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(kHidden, OnHiddenInDerived){WM_COMMAND, 0, kBadSig, kBadSig, AfxSig_end + 99, nullptr},
    END_MESSAGE_MAP()

        TEST(CCmdTarget, UpdateQueryAndCommandFindDifferentRows) {
    Calls calls;
    CBaseTarget target(calls);
    CCmdUI ui;
    ui.m_nID = kRecent1;
    EXPECT_TRUE(target.OnCmdMsg(kRecent1, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(kRecent4, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(kRecent4 + 1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update", "recent 57619"}));
    EXPECT_TRUE(ui.m_bEnabled);
}

TEST(CCmdTarget, ContinueRoutingFlagMakesTheQueryUnhandledAndIsCleared) {
    Calls calls;
    CBaseTarget target(calls);
    target.m_continue = TRUE;
    CCmdUI ui;
    EXPECT_FALSE(target.OnCmdMsg(kRecent1, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(ui.m_bContinueRouting, FALSE);
    EXPECT_EQ(calls.log.size(), 1u);
}

TEST(CCmdTarget, HandlerInfoProbesWithoutCalling) {
    Calls calls;
    CDerivedTarget target(calls);
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(target.OnCmdMsg(kHandledOnlyInBase, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_EQ(info.pmf,
              std::bit_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)()>(&CBaseTarget::OnOnlyInBase)));
    EXPECT_FALSE(target.OnCmdMsg(999, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(calls.log.empty());
}

TEST(CCmdTarget, DerivedRowHidesBaseAndUnknownSignatureEndsTheSearch) {
    Calls calls;
    CDerivedTarget target(calls);
    EXPECT_TRUE(target.OnCmdMsg(kHidden, CN_COMMAND, nullptr, nullptr));
    // The derived row with a signature outside the table decides: the base's valid row is not reached.
    EXPECT_FALSE(target.OnCmdMsg(kBadSig, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(kHandledOnlyInBase, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"derived hidden", "only base"}));
}

TEST(CCmdTarget, MapChainEndsAtCCmdTarget) {
    Calls calls;
    CDerivedTarget target(calls);
    const AFX_MSGMAP_ENTRY* map = target.GetMessageMap();
    int depth = 0;
    for (; GetMessageMapBase(map) != nullptr; map = GetMessageMapBase(map))
        ++depth;
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(GetMessageMapEntries(map)->nSig, UINT_PTR(AfxSig_end));
}

TEST(AfxFindMessageEntry, MatchesMessageCodeAndInclusiveRange) {
    const AFX_MSGMAP_ENTRY rows[] = {
        {WM_COMMAND, 0xFFFFFFFFu, 10, 20, AfxSig_cmdui, nullptr},
        {WM_COMMAND, 0, 10, 20, AfxSig_vw, nullptr},
        {WM_NOTIFY, 5, 0xFFFFFFF0u, 0xFFFFFFFFu, AfxSig_vNMHDRpl, nullptr},
        {0, 0, 0, 0, AfxSig_end, nullptr},
    };
    struct Case {
        UINT message, code, id;
        int expected; // row index, -1 none
    } cases[] = {
        {WM_COMMAND, 0, 10, 1},           {WM_COMMAND, 0, 20, 1},         {WM_COMMAND, 0, 21, -1},
        {WM_COMMAND, 0xFFFFFFFFu, 15, 0}, {WM_NOTIFY, 5, 0xFFFFFFFFu, 2}, {WM_NOTIFY, 6, 0xFFFFFFF0u, -1},
        {WM_COMMAND, 0, 9, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << "/" << c.code << "/" << c.id);
        const AFX_MSGMAP_ENTRY* found = AfxFindMessageEntry(rows, c.message, c.code, c.id);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : &rows[c.expected]);
    }
    EXPECT_EQ(AfxFindMessageEntry(&rows[3], WM_COMMAND, 0, 10), nullptr);
}

// The document classes put their toolbox part first, so the command side sits at an offset and
// its handlers are virtual.
class CImplFirst {
public:
    virtual ~CImplFirst() = default;
    int m_padding[5] = {};
};

class CSecondBaseTarget : public CImplFirst, public CCmdTarget {
public:
    virtual void OnPlain() { m_log += "base-plain "; }
    virtual BOOL OnId(UINT id) {
        m_log += "base-id ";
        return id == 7;
    }
    virtual BOOL OnBool() { return m_answer; }
    void OnIdVoid(UINT id) { m_log += "vw" + std::to_string(id) + " "; }
    void OnNotify(tagNMHDR* header, LRESULT* result) {
        m_header = header;
        *result = 11;
    }
    BOOL OnNotifyBool(tagNMHDR*, LRESULT* result) {
        *result = 12;
        return m_answer;
    }
    void OnIdNotify(UINT id, tagNMHDR*, LRESULT* result) { *result = LRESULT(id); }
    BOOL OnIdNotifyBool(UINT id, tagNMHDR*, LRESULT* result) {
        *result = LRESULT(id) + 1;
        return m_answer;
    }
    void OnUpdateWithId(CCmdUI* ui, UINT id) { ui->SetCheck(int(id)); }
    void OnExtra(void* extra) { m_extra = extra; }
    BOOL OnExtraBool(void* extra) { return extra == &m_extra; }

    std::string m_log;
    BOOL m_answer = FALSE;
    tagNMHDR* m_header = nullptr;
    void* m_extra = nullptr;
    DECLARE_MESSAGE_MAP()
};

#define RAW_ROW(msg, id, sig, form, fn)                                                                      \
    {msg, 0, id, id, sig, std::bit_cast<AFX_PMSG>(static_cast<form>(&ThisClass::fn))},

BEGIN_MESSAGE_MAP(CSecondBaseTarget, CCmdTarget)
RAW_ROW(WM_COMMAND, 1, AfxSig_vv, void (CCmdTarget::*)(), OnPlain)
RAW_ROW(WM_COMMAND, 2, AfxSig_bw, BOOL (CCmdTarget::*)(UINT), OnId)
RAW_ROW(WM_COMMAND, 3, AfxSig_bv, BOOL (CCmdTarget::*)(), OnBool)
RAW_ROW(WM_COMMAND, 4, AfxSig_vw, void (CCmdTarget::*)(UINT), OnIdVoid)
RAW_ROW(WM_NOTIFY, 5, AfxSig_vNMHDRpl, void (CCmdTarget::*)(tagNMHDR*, LRESULT*), OnNotify)
RAW_ROW(WM_NOTIFY, 6, AfxSig_bNMHDRpl, BOOL (CCmdTarget::*)(tagNMHDR*, LRESULT*), OnNotifyBool)
RAW_ROW(WM_NOTIFY, 7, AfxSig_vwNMHDRpl, void (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*), OnIdNotify)
RAW_ROW(WM_NOTIFY, 8, AfxSig_bwNMHDRpl, BOOL (CCmdTarget::*)(UINT, tagNMHDR*, LRESULT*), OnIdNotifyBool)
RAW_ROW(WM_COMMAND, 9, AfxSig_cmduiw, void (CCmdTarget::*)(CCmdUI*, UINT), OnUpdateWithId)
RAW_ROW(WM_COMMAND, 10, AfxSig_vpv, void (CCmdTarget::*)(void*), OnExtra)
RAW_ROW(WM_COMMAND, 11, AfxSig_bpv, BOOL (CCmdTarget::*)(void*), OnExtraBool)
END_MESSAGE_MAP()

class COverridingTarget : public CSecondBaseTarget {
public:
    void OnPlain() override { m_log += "derived-plain "; }
    BOOL OnId(UINT id) override {
        m_log += "derived-id ";
        return id == 2;
    }
};

TEST(CCmdTarget, EverySignatureCallsItsFormThroughTheAdjustedObject) {
    COverridingTarget target;
    CCmdTarget* asTarget = &target;
    ASSERT_NE(static_cast<void*>(asTarget), static_cast<void*>(&target));
    const int notifyCode = int(WM_NOTIFY << 16);

    EXPECT_TRUE(asTarget->OnCmdMsg(1, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(asTarget->OnCmdMsg(2, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(asTarget->OnCmdMsg(3, CN_COMMAND, nullptr, nullptr));
    target.m_answer = TRUE;
    EXPECT_TRUE(asTarget->OnCmdMsg(3, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(asTarget->OnCmdMsg(4, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(target.m_log, "derived-plain derived-id vw4 ");

    tagNMHDR* header = reinterpret_cast<tagNMHDR*>(&target.m_padding);
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, header};
    EXPECT_TRUE(asTarget->OnCmdMsg(5, notifyCode, &notify, nullptr));
    EXPECT_EQ(result, 11);
    EXPECT_EQ(target.m_header, header);
    EXPECT_TRUE(asTarget->OnCmdMsg(6, notifyCode, &notify, nullptr));
    EXPECT_EQ(result, 12);
    EXPECT_TRUE(asTarget->OnCmdMsg(7, notifyCode, &notify, nullptr));
    EXPECT_EQ(result, 7);
    target.m_answer = FALSE;
    EXPECT_FALSE(asTarget->OnCmdMsg(8, notifyCode, &notify, nullptr));
    EXPECT_EQ(result, 9);

    CCmdUI ui;
    EXPECT_TRUE(asTarget->OnCmdMsg(9, CN_COMMAND, &ui, nullptr));
    EXPECT_EQ(ui.m_nCheck, 1);
    int marker = 0;
    EXPECT_TRUE(asTarget->OnCmdMsg(10, CN_COMMAND, &marker, nullptr));
    EXPECT_EQ(target.m_extra, &marker);
    EXPECT_TRUE(asTarget->OnCmdMsg(11, CN_COMMAND, &target.m_extra, nullptr));
}

TEST(CCmdUI, DoUpdateEnablesByHandlerPresence) {
    Calls calls;
    CBaseTarget target(calls);
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL expectEnabled;
        BOOL expectChanged;
    } cases[] = {
        {999, TRUE, FALSE, TRUE},               // no handler at all: disabled
        {kHandledOnlyInBase, TRUE, TRUE, TRUE}, // a command handler, no update handler: enabled
        {999, FALSE, FALSE, FALSE},             // not asked to disable: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CCmdUI ui;
        ui.m_nID = c.id;
        EXPECT_FALSE(ui.DoUpdate(&target, c.disableIfNoHandler));
        EXPECT_EQ(ui.m_bEnabled, c.expectEnabled);
        EXPECT_EQ(ui.m_bEnableChanged, c.expectChanged);
    }
    EXPECT_TRUE(calls.log.empty());
}

TEST(CCmdUI, SeparatorsAreNeverUpdatedAndCheckIsZeroOrOne) {
    Calls calls;
    CBaseTarget target(calls);
    for (UINT id : {0u, 0xFFFFu, 0x1234FFFFu}) {
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(&target, TRUE));
        EXPECT_FALSE(ui.m_bEnableChanged);
    }
    CCmdUI ui;
    ui.SetCheck(2);
    EXPECT_EQ(ui.m_nCheck, 1);
    ui.SetRadio(FALSE);
    EXPECT_EQ(ui.m_nCheck, 0);
}

} // namespace
