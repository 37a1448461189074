// Transactions on a page of one keyframe of N shapes and 99 empty layers: a one-shape edit, which must
// cost what changed and not what exists; a move of every shape recorded, undone and redone beside the
// same move with no transaction open; a merged run of nudges beside as many separate steps; and the
// descriptors' script templates filled and read back beside snprintf of the same text.
#include "model/document/CZadozuDoc.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CPicShape.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Page {
    explicit Page(int shapes) : doc(std::make_unique<CZadozuDoc>()) {
        doc->m_bKeepPagesInMemory = true;
        page = new CDocumentPage;
        page->Create(doc.get(), 0);
        doc->AddPage(page, nullptr);
        page->AddRef();
        CPicPage* timeline = page->GetTimeline();
        for (int i = 0; i < 99; ++i)
            timeline->AddLayer(1, 0);
        frame = page->DefaultLayer();
        for (int i = 0; i < shapes; ++i) {
            auto* shape = new CPicShape(0);
            frame->AddChild(shape, CPicObj::kAddBottom);
            all.push_back(shape);
        }
        CPicUpdate drain;
        timeline->CalcUpdate(&drain);
    }
    ~Page() { page->Release(); }

    void Move(CPicShape* shape, int dx) {
        MATRIX m;
        shape->GetMatrix(&m);
        m.tx += dx;
        shape->SetMatrix(&m);
    }
    template <class Fn> void InTransaction(int mode, int type, Fn fn) {
        TransactionBlock block(page);
        block.BeginTransaction(mode, TransactionDescriptor(type));
        fn();
        block.EndTransaction();
    }

    std::unique_ptr<CZadozuDoc> doc;
    CDocumentPage* page;
    CPicFrame* frame;
    std::vector<CPicShape*> all;
};

void BM_MoveOneShape(benchmark::State& state) {
    Page page(int(state.range(0)));
    CPicShape* shape = page.all[page.all.size() / 2];
    for (auto _ : state)
        page.InTransaction(0x100, 171, [&] { page.Move(shape, 20); });
}
BENCHMARK(BM_MoveOneShape)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

constexpr int kMoveAll = 10000;

void BM_MoveAllNoTransaction(benchmark::State& state) {
    Page page(kMoveAll);
    for (auto _ : state) {
        for (CPicShape* shape : page.all)
            page.Move(shape, 20);
        CPicUpdate update;
        page.page->GetTimeline()->CalcUpdate(&update);
    }
}
BENCHMARK(BM_MoveAllNoTransaction)->Unit(benchmark::kMillisecond);

void BM_MoveAllRecorded(benchmark::State& state) {
    Page page(kMoveAll);
    for (auto _ : state) {
        page.InTransaction(0x100, 171, [&] {
            for (CPicShape* shape : page.all)
                page.Move(shape, 20);
        });
        state.PauseTiming();
        page.page->FreeTransactions(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveAllRecorded)->Unit(benchmark::kMillisecond);

// Undo, or redo after an undo, of the recorded move of every shape.
void BM_MoveAllUndoRedo(benchmark::State& state) {
    const bool redo = state.range(0) != 0;
    Page page(kMoveAll);
    for (auto _ : state) {
        state.PauseTiming();
        page.InTransaction(0x100, 171, [&] {
            for (CPicShape* shape : page.all)
                page.Move(shape, 20);
        });
        if (redo)
            page.page->Undo();
        state.ResumeTiming();
        if (redo)
            page.page->Redo();
        else
            page.page->Undo();
        state.PauseTiming();
        page.page->FreeTransactions(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveAllUndoRedo)->ArgName("redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A thousand nudges at a history of 100 steps: merged into one step, or a step each.
void BM_Nudges(benchmark::State& state) {
    const int mode = int(state.range(0));
    Page page(1000);
    for (int i = 0; i < 100; ++i)
        page.InTransaction(0x100, 30, [&] { page.Move(page.all[size_t(i)], 20); });
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            page.InTransaction(mode, 171, [&] { page.Move(page.all[size_t(i)], 20); });
}
BENCHMARK(BM_Nudges)->Arg(0x104)->Arg(0x100)->Unit(benchmark::kMillisecond);

void BM_ArgumentsRoundTrip(benchmark::State& state) {
    const int row = int(state.range(0));
    TransactionDescriptor descriptor(row);
    const auto* name = reinterpret_cast<const unsigned short*>(u"Layer 1");
    const auto* kind = reinterpret_cast<const unsigned short*>(u"normal");
    for (auto _ : state) {
        switch (row) {
        case 185: {
            descriptor.SetArguments(4, 1.5, 0.25, -0.25, 2.0);
            double v[4];
            benchmark::DoNotOptimize(descriptor.GetArguments(4, &v[0], &v[1], &v[2], &v[3]));
            break;
        }
        case 131: {
            descriptor.SetArguments(7, kind, name, 0, 1, uint32_t(0xFF336699), 1, 0);
            CString a;
            CString b;
            int c;
            int d;
            uint32_t e;
            int f;
            int g;
            benchmark::DoNotOptimize(descriptor.GetArguments(7, &a, &b, &c, &d, &e, &f, &g));
            break;
        }
        default: {
            descriptor.SetArguments(4, 100, 8, kind, name);
            int a;
            int b;
            CString c;
            CString d;
            benchmark::DoNotOptimize(descriptor.GetArguments(4, &a, &b, &c, &d));
            break;
        }
        }
    }
}
BENCHMARK(BM_ArgumentsRoundTrip)->Arg(185)->Arg(131)->Arg(36);

// The same script texts by snprintf.
void BM_ArgumentsSnprintf(benchmark::State& state) {
    const int row = int(state.range(0));
    char buffer[512];
    for (auto _ : state) {
        switch (row) {
        case 185:
            std::snprintf(buffer, sizeof buffer,
                          "ox.getDocumentDOM().transformSelection(%.6f, %.6f, %.6f, %.6f);", 1.5, 0.25, -0.25,
                          2.0);
            break;
        case 131:
            std::snprintf(
                buffer, sizeof buffer,
                "var t = ox.getDocumentDOM().getTimeline();\r\nvar l = t.layers[t.currentLayer];\r\n"
                "l.layerType='%s';\r\nl.name='%s';\r\nl.locked=%s;\r\nl.visible=%s;\r\nl.color='#%02x%02x%"
                "02x';"
                "\r\nl.height=%d;\r\nl.outline=%s;\r\n",
                "normal", "Layer 1", "false", "true", 0x99, 0x66, 0x33, 1, "false");
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "ox.getDocumentDOM().traceBitmap(%d, %d, '%s', '%s');", 100,
                          8, "normal", "Layer 1");
            break;
        }
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_ArgumentsSnprintf)->Arg(185)->Arg(131)->Arg(36);

} // namespace

BENCHMARK_MAIN();
