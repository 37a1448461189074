#include "TimelineFixture.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>

namespace {

// Objects made as editors make them: each creation is part of its step.
class RunBox : public TestBox {
public:
    explicit RunBox(int id) : TestBox(SRECT{id, id + 10, 0, 10}) { SaveUndo(kUndoAdded); }
};

class RunGroup : public CPicObj {
public:
    explicit RunGroup(int id) : CPicObj(1), m_id(id) {}
    int m_id;
};

class RandomEditRun : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        m_page = NewScene();
        m_page->AddRef();
        m_timeline = m_page->GetTimeline();
        CUndoTransaction::maxUndoDepth = kEdits + 1;
        for (int i = 0; i < 3; ++i)
            Edit(126, [&] { m_timeline->AddLayer(1, 0); });
        m_page->FreeTransactions(0);
    }
    void TearDown() override {
        m_page->Release();
        CUndoTransaction::maxUndoDepth = 100;
        TimelineFixture::TearDown();
    }

    static constexpr int kEdits = 10000;

    void Edit(int type, const std::function<void()>& body) {
        TransactionBlock block(m_page);
        block.BeginTransaction(0x100, TransactionDescriptor(type));
        body();
        block.EndTransaction();
    }

    std::vector<CPicLayer*> Layers() const {
        std::vector<CPicLayer*> layers;
        for (CPicObj* obj = m_timeline->GetFirstChild(); obj != nullptr; obj = obj->GetNext())
            if (obj->IsPicLayer())
                layers.push_back(static_cast<CPicLayer*>(obj));
        return layers;
    }
    // Every object the run can edit: boxes and groups under every keyframe, outermost first.
    std::vector<CPicObj*> Objects() const {
        std::vector<CPicObj*> out;
        std::function<void(CPicObj*)> walk = [&](CPicObj* obj) {
            for (CPicObj* child = obj->GetFirstChild(); child != nullptr; child = child->GetNext()) {
                out.push_back(child);
                walk(child);
            }
        };
        for (CPicLayer* layer : Layers())
            for (CPicObj* frame = layer->GetFirstChild(); frame != nullptr; frame = frame->GetNext())
                walk(frame);
        return out;
    }
    std::vector<CPicObj*> Containers() const {
        std::vector<CPicObj*> out;
        for (CPicLayer* layer : Layers())
            for (CPicObj* frame = layer->GetFirstChild(); frame != nullptr; frame = frame->GetNext())
                out.push_back(frame);
        for (CPicObj* obj : Objects())
            if (dynamic_cast<RunGroup*>(obj) != nullptr)
                out.push_back(obj);
        return out;
    }

    std::string Dump() const {
        std::ostringstream out;
        std::function<void(CPicObj*, int)> dump = [&](CPicObj* obj, int depth) {
            for (CPicObj* child = obj->GetFirstChild(); child != nullptr; child = child->GetNext()) {
                out << std::string(size_t(depth), ' ');
                if (auto* box = dynamic_cast<TestBox*>(child))
                    out << "box " << box->rect.xmin;
                else if (auto* group = dynamic_cast<RunGroup*>(child))
                    out << "group " << group->m_id;
                else if (child->IsPicLayer()) {
                    const CString& name = static_cast<CPicLayer*>(child)->GetName();
                    out << "layer "
                        << std::string(name.GetAsUniCharStr(), name.GetAsUniCharStr() + name.GetLength());
                } else
                    out << "frame";
                const SPOINT& center = child->GetStoredCenter();
                out << " flags " << (child->GetFlags() & 0xF) << " center " << center.x << "," << center.y
                    << "\n";
                dump(child, depth + 1);
            }
        };
        dump(m_timeline, 0);
        return out.str();
    }

    // One random edit; answers its name.
    const char* RandomEdit(std::mt19937& random) {
        auto pick = [&](auto& list) {
            return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random)];
        };
        std::vector<CPicObj*> objects = Objects();
        std::vector<CPicObj*> containers = Containers();
        std::vector<CPicLayer*> layers = Layers();
        // Adding outweighs deleting, so that the tree grows through the run.
        std::discrete_distribution<int> ops{4, 2, 1, 1, 1, 1, 1, 1, 1};
        const int op = objects.empty() ? 0 : ops(random);
        switch (op) {
        case 7: {
            CPicLayer* layer = pick(layers);
            Edit(131, [&] { layer->SetName(CString(std::to_string(++m_nextId).c_str()), 0); });
            return "rename layer";
        }
        case 8: {
            CPicLayer* layer = pick(layers);
            Edit(131, [&] { layer->SetLocked(!layer->IsLayerLocked(), 1); });
            return "lock layer";
        }
        case 0:
            Edit(150, [&] { pick(containers)->AddChild(new RunBox(++m_nextId), CPicObj::kAddTop); });
            return "add";
        case 1: {
            CPicObj* obj = pick(objects);
            CPicObj* target = pick(containers);
            for (CPicObj* up = target; up != nullptr; up = up->GetParent())
                if (up == obj)
                    return "move refused";
            Edit(171, [&] {
                obj->Orphan();
                target->AddChild(obj, random() % 2 ? CPicObj::kAddTop : CPicObj::kAddBottom);
            });
            return "move";
        }
        case 2:
            Edit(30, [&] { pick(objects)->Clear(); });
            return "delete";
        case 3: {
            CPicObj* first = pick(objects);
            CPicObj* parent = first->GetParent();
            Edit(26, [&] {
                auto* group = new RunGroup(++m_nextId);
                parent->AddChild(group, CPicObj::kAddTop, nullptr);
                for (CPicObj* obj = parent->GetFirstChild(); obj != nullptr;) {
                    CPicObj* next = obj->GetNext();
                    if (obj != group && random() % 2) {
                        obj->Orphan();
                        group->AddChild(obj, CPicObj::kAddBottom);
                    }
                    obj = next;
                }
            });
            return "group";
        }
        case 4: {
            CPicObj* obj = pick(objects);
            Edit(12, [&] {
                obj->SaveUndo(CPicObj::kUndoChanged);
                obj->SetSelected(!obj->IsSelected());
            });
            return "select";
        }
        case 5: {
            CPicObj* obj = pick(objects);
            Edit(39, [&] { obj->Lock(random() % 2, random() % 2); });
            return "lock";
        }
        default: {
            CPicObj* obj = pick(objects);
            SPOINT center{int32_t(random() % 100), int32_t(random() % 100)};
            Edit(165, [&] { obj->SetCenter(&center); });
            return "center";
        }
        }
    }

    // 10,000 random edits, each its own step, then undone and redone against the dumps taken.
    void Run(unsigned seed);

    CDocumentPage* m_page = nullptr;
    CPicPage* m_timeline = nullptr;
    int m_nextId = 0;
};

int StepCount(CUndoTransaction* list) {
    int n = 0;
    for (; list != nullptr; list = list->m_pOlder)
        ++n;
    return n;
}

void RandomEditRun::Run(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> dumps{Dump()};
    size_t mostObjects = 0;
    std::vector<const char*> names;
    for (int i = 0; i < kEdits; ++i) {
        const int before = StepCount(m_page->GetUndoList());
        names.push_back(RandomEdit(random));
        // An edit that changed nothing leaves no step; the dump then stands for both.
        if (StepCount(m_page->GetUndoList()) == before)
            names.back() = nullptr;
        dumps.push_back(Dump());
        if (i % 100 == 0)
            mostObjects = std::max(mostObjects, Objects().size());
    }
    // Only the edits that left a step are undone one by one.
    std::vector<int> stepEnds;
    for (int i = 0; i < kEdits; ++i)
        if (names[size_t(i)] != nullptr)
            stepEnds.push_back(i + 1);
    ASSERT_EQ(StepCount(m_page->GetUndoList()), int(stepEnds.size()));
    ASSERT_GT(stepEnds.size(), size_t(kEdits / 2)) << "most edits change something";
    ASSERT_GT(mostObjects, 50u) << "the tree grew through the run";

    // Undo k steps and redo them at random points from the end.
    const size_t n = stepEnds.size();
    for (int probe = 0; probe < 200; ++probe) {
        const size_t k = std::min(n, size_t(std::uniform_int_distribution<int>(1, 30)(random)));
        for (size_t j = 0; j < k; ++j)
            m_page->Undo();
        const size_t expected = n == k ? 0 : size_t(stepEnds[n - k - 1]);
        ASSERT_EQ(Dump(), dumps[expected]) << "seed " << seed << ": undoing " << k << " steps";
        for (size_t j = 0; j < k; ++j)
            m_page->Redo();
        ASSERT_EQ(Dump(), dumps.back()) << "seed " << seed << ": redoing " << k << " steps";
    }

    for (size_t s = stepEnds.size(); s-- > 0;) {
        m_page->Undo();
        const size_t previous = s == 0 ? 0 : size_t(stepEnds[s - 1]);
        ASSERT_EQ(Dump(), dumps[previous]) << "seed " << seed << ": undo of edit " << stepEnds[s] << " ("
                                           << names[size_t(stepEnds[s] - 1)] << ")";
    }
    EXPECT_EQ(Dump(), dumps.front());
    for (size_t s = 0; s < stepEnds.size(); ++s) {
        m_page->Redo();
        ASSERT_EQ(Dump(), dumps[size_t(stepEnds[s])]) << "seed " << seed << ": redo of edit " << stepEnds[s];
    }
    EXPECT_EQ(Dump(), dumps.back());
}

// A run whose undo of a layer lock left the layer's next rename unrecorded.
TEST_F(RandomEditRun, PinnedSeedsRestoreEveryStepExactly) {
    Run(4247994164u);
}

TEST_F(RandomEditRun, UndoAndRedoRestoreEveryStepExactly) {
    // A failing run is repeated with ORVEX_RANDOM_SEED set to the seed it printed.
    const char* fixed = std::getenv("ORVEX_RANDOM_SEED");
    Run(fixed != nullptr ? unsigned(std::strtoul(fixed, nullptr, 10)) : std::random_device{}());
}

} // namespace
