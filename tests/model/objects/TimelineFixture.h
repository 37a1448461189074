#pragma once

#include "app/application/CZadozuApp.h"
#include "framework/TempFolder.h"
#include "framework/archive/CArchive.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "platform/host/Alerts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A stage object that covers a fixed rectangle and keeps it through an archive.
class TestBox : public CPicObj {
    DECLARE_SERIAL(TestBox)

public:
    TestBox() = default;
    explicit TestBox(SRECT r) : rect(r) {}

    void GetBounds(CPicBounds* bounds, int excludeCenter, int second) override {
        CPicObj::GetBounds(bounds, excludeCenter, second);
        bounds->Add(&rect);
    }
    bool HitTest(CPicHitTest* test) override {
        return test->pt.x >= rect.xmin && test->pt.x <= rect.xmax && test->pt.y >= rect.ymin &&
               test->pt.y <= rect.ymax;
    }
    void Serialize(CArchive& ar) override {
        CPicObj::Serialize(ar);
        if (ar.IsStoring())
            ar << rect.xmin << rect.xmax << rect.ymin << rect.ymax;
        else
            ar >> rect.xmin >> rect.xmax >> rect.ymin >> rect.ymax;
    }

    SRECT rect{0, 0, 0, 0};
};

// One application object with its settings in a private folder, one document and one scene.
class TimelineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", m_folder.Path("data").c_str(), 1);
        m_app = std::make_unique<CZadozuApp>();
        m_doc = std::make_unique<CZadozuDoc>();
        plat::ui::ClearAlerts();
    }
    void TearDown() override {
        m_doc.reset();
        m_app.reset();
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }

    // A scene of the document with its first layer.
    CDocumentPage* NewScene() {
        auto* page = new CDocumentPage;
        page->Create(m_doc.get(), 0);
        m_doc->AddPage(page, nullptr);
        return page;
    }

    // A free timeline (no document) with one layer whose keyframes have the given durations.
    static CPicLayer* AddLayerWithSpans(CPicPage& page, std::initializer_list<int> durations) {
        CPicLayer* layer = page.AddLayer(1, 0);
        while (CPicObj* frame = layer->GetFirstChild()) {
            frame->Orphan();
            delete frame;
        }
        for (int duration : durations) {
            auto* frame = new CPicFrame;
            frame->SetDuration(duration, 0);
            layer->AddChild(frame, CPicObj::kAddTop);
        }
        return layer;
    }

    // Start and duration of each keyframe in time order.
    static std::vector<std::pair<int, int>> Spans(CPicLayer* layer) {
        std::vector<std::pair<int, int>> spans;
        for (CPicFrame* frame = layer->FirstFrameInTime(); frame != nullptr; frame = CPicLayer::NextFrameInTime(frame))
            spans.emplace_back(frame->FrameNum(), frame->GetDuration());
        return spans;
    }

    static TestBox* AddBox(CPicFrame* frame, SRECT rect) {
        auto* box = new TestBox(rect);
        frame->AddChild(box, CPicObj::kAddTop);
        return box;
    }

    TempFolder m_folder;
    std::unique_ptr<CZadozuApp> m_app;
    std::unique_ptr<CZadozuDoc> m_doc;
};
