// The menu update pass over a bar of 12 menus x 40 items, each command answered at the end of a
// chain of five command targets (target: well under 1 ms per pass).
#include "framework/application/CCmdUI.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/windows/CWnd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMenus = 12;
constexpr int kItems = 40;
constexpr UINT kFirstCommand = 1000;

class CLastTarget : public CCmdTarget {
public:
    void OnUpdate(CCmdUI* cmdUI) {
        cmdUI->Enable(cmdUI->m_nID % 3 != 0);
        cmdUI->SetCheck(cmdUI->m_nID % 5 == 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLastTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kFirstCommand + kMenus * kItems, OnUpdate)
END_MESSAGE_MAP()

// A target that passes everything on to the next one.
class CLinkTarget : public CCmdTarget {
public:
    explicit CLinkTarget(CCmdTarget* next) : m_next(next) {}
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        return CCmdTarget::OnCmdMsg(id, code, extra, info) || m_next->OnCmdMsg(id, code, extra, info);
    }
    CCmdTarget* m_next;
};

class CChainWnd : public CWnd {
public:
    explicit CChainWnd(CCmdTarget* next) : m_next(next) {}
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        return CWnd::OnCmdMsg(id, code, extra, info) || m_next->OnCmdMsg(id, code, extra, info);
    }
    CCmdTarget* m_next;
};

void BM_UpdateMenusBar(benchmark::State& state) {
    CLastTarget last;
    CLinkTarget link3(&last);
    CLinkTarget link2(&link3);
    CLinkTarget link1(&link2);
    CChainWnd window(&link1);
    LCommander commander;

    CMenu bar;
    bar.CreateMenuBar();
    UINT command = kFirstCommand;
    for (int m = 0; m < kMenus; ++m) {
        auto* menu =
            new CMenuImplAsLMenu(nullptr, static_cast<int16_t>(300 + m), CString("Menu"), nullptr, nullptr);
        for (int i = 0; i < kItems; ++i) {
            const std::u16string text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            menu->WinAppendMenu(0, command++, reinterpret_cast<const unsigned short*>(text.c_str()));
        }
        bar.WinAppendMenu(MF_POPUP, reinterpret_cast<uintptr_t>(menu), nullptr);
    }
    CMenuImplBase* impl = bar.GetSafeHmenu();
    for (auto _ : state)
        benchmark::DoNotOptimize(impl->UpdateMenus(&commander, &window));
    state.counters["items"] = kMenus * kItems;
}
BENCHMARK(BM_UpdateMenusBar)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
