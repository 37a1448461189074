#include "platform/host/HostClock.h"
#include "player/core/SPlayer.h"
#include "player/script/ConstantPool.h"
#include "player/script/ScriptObject.h"
#include "utility/strings/OrvexNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Names(ScriptObject* object) {
    std::string names;
    for (ScriptVariable* slot = object->FirstSlot(); slot != nullptr; slot = slot->next)
        names += std::string(slot->name) + ",";
    return names;
}

void AdvanceClock(uint32_t units) {
    // 16 units per tick of 1/60 s.
    HostClock::AdvanceTo(HostClock::Nanoseconds() + uint64_t(units) * 1000000000u / 960u + 1);
}

} // namespace

TEST(ScriptObjectTest, NamesFoldCaseOutsideStrictModeAndKeepTheirSpelling) {
    SPlayer player;
    ScriptAtom cell;
    cell.NewObject(&player, -1);
    ScriptObject* object = cell.object;
    EXPECT_EQ(object->SetNumber("Name", 1, true), 1);
    EXPECT_EQ(object->FindVariable("NAME"), object->FindVariable("Name"));
    object->SetNumber("NAME", 2, false);
    EXPECT_EQ(Names(object), "Name,");
    EXPECT_EQ(object->FindVariable("name")->value.number, 2);
    EXPECT_TRUE(object->FindVariable("Name")->attributes & kSlotScriptWritten);
    player.strictMode = 1;
    EXPECT_EQ(object->FindVariable("NAME"), nullptr);
    EXPECT_NE(object->FindVariable("Name"), nullptr);
    EXPECT_EQ(object->SetNumber("", 1, false), 0);
    EXPECT_EQ(object->SetNumber(nullptr, 1, false), 0);
}

TEST(ScriptObjectTest, ArraysFollowTheirIndexesAndLength) {
    SPlayer player;
    ScriptAtom cell;
    cell.NewObject(&player, 2);
    ScriptObject* array = cell.object;
    EXPECT_EQ(array->FindVariable("length")->value.number, 2);
    EXPECT_EQ(array->DeleteSlot("length"), 0);
    array->SetNumber("5", 5, false);
    EXPECT_EQ(array->arrayLength, 6);
    EXPECT_EQ(array->FindVariable("length")->value.number, 6);
    for (const char* name : {"1", "2", "3", "4"})
        array->SetNumber(name, 0, false);
    array->FindVariable("3")->attributes |= kSlotCannotDelete;
    array->SetNumber("length", 1, false);
    EXPECT_EQ(array->arrayLength, 1);
    EXPECT_EQ(array->FindVariable("length")->value.number, 1);
    EXPECT_EQ(Names(array), "length,3,");

    // A huge truncation walks the slots and gives the same result.
    array->SetNumber("2000000000", 1, false);
    array->SetNumber("07", 1, false);
    array->SetNumber("length", 0, false);
    EXPECT_EQ(Names(array), "length,3,07,");
}

TEST(ScriptObjectTest, ReadOnlyAndUndeletableSlotsRefuse) {
    SPlayer player;
    ScriptAtom cell, value;
    cell.NewObject(&player, -1);
    value.SetNumber(1);
    cell.object->SetSlot("fixed", value, false, kSlotReadOnly | kSlotCannotDelete);
    value.SetNumber(2);
    EXPECT_EQ(cell.object->SetSlot("fixed", value, false, 0), 0);
    EXPECT_EQ(cell.object->FindVariable("fixed")->value.number, 1);
    EXPECT_EQ(cell.object->DeleteSlot("fixed"), 0);
    EXPECT_EQ(cell.object->DeleteSlot("missing"), 0);
    cell.object->SetVariable("gone", "x", false);
    EXPECT_EQ(cell.object->DeleteSlot("GONE"), 1);
    EXPECT_EQ(Names(cell.object), "fixed,");
}

TEST(ScriptObjectTest, CellsCopyAndCountTheirObjects) {
    SPlayer player;
    ScriptAtom cell;
    cell.NewObject(&player, -1);
    ScriptObject* object = cell.object;
    ScriptAtom self;
    self.SetScriptObject(object);
    object->SetSlot("self", self, false, 0);
    self.Reset();
    object->SetNumber("n", 3, false);
    // The only cell holding the object takes a value from one of its own slots.
    cell.Copy(object->FindVariable("self")->value, true);
    ASSERT_EQ(cell.kind, kScriptObject);
    EXPECT_EQ(cell.object->FindVariable("n")->value.number, 3);

    ScriptAtom text, copy;
    text.SetString("abc");
    text.SetOrigin(const_cast<char*>("_level0/:x"), 1);
    copy.SetOrigin(const_cast<char*>("mine"), 1);
    copy.Copy(text, false);
    EXPECT_STREQ(copy.string, "abc");
    EXPECT_STREQ(copy.origin, "mine");
    copy.Copy(text, true);
    EXPECT_STREQ(copy.origin, "_level0/:x");
    copy.SetString(nullptr, 0);
    EXPECT_EQ(copy.kind, kScriptUndefined);
    // The cycle through "self" is left for the collector.
    cell.Reset();
    player.gcThreshold = -1;
    player.GC();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 0);
}

TEST(ScriptObjectTest, TypeOfNamesEveryKind) {
    SPlayer player;
    ScriptAtom atom;
    EXPECT_STREQ(atom.TypeOf(), "undefined");
    atom.SetNull();
    EXPECT_STREQ(atom.TypeOf(), "null");
    atom.SetBoolean(5);
    EXPECT_STREQ(atom.TypeOf(), "boolean");
    atom.SetMovieClip(const_cast<char*>("_level0.a"), 1);
    EXPECT_STREQ(atom.TypeOf(), "movieclip");
    atom.NewObject(&player, -1);
    EXPECT_STREQ(atom.TypeOf(), "object");
    const uint8_t body[] = {0, 0, 0};
    const uint8_t payload[] = {1, 0, 'a', 0};
    auto* pool = new ConstantPool(payload, sizeof payload);
    atom.object->SetFunctionData(body, sizeof body, pool, nullptr);
    pool->Release();
    EXPECT_STREQ(atom.TypeOf(), "function");
    EXPECT_STREQ(atom.object->pool->GetAt(0), "a");
}

TEST(ScriptObjectTest, CollectionFreesCyclesAndKeepsHardReferences) {
    SPlayer player;
    ScriptAtom a, b, held, reached;
    a.NewObject(&player, -1);
    b.NewObject(&player, -1);
    a.object->SetSlot("other", b, false, 0);
    b.object->SetSlot("other", a, false, 0);
    held.NewObject(&player, -1);
    reached.NewObject(&player, 0);
    held.object->SetSlot("child", reached, false, 0);
    ScriptObject* keep = held.object;
    keep->HardAddRef();
    a.Reset();
    b.Reset();
    held.Reset();
    reached.Reset();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 4);

    // Within the interval and the threshold nothing runs.
    player.gcThreshold = 4;
    player.GC();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 4);
    AdvanceClock(60000 + 16);
    player.GC();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 2);
    EXPECT_EQ(player.gcThreshold, 2 * 5 / 4);
    EXPECT_EQ(keep->FindVariable("child")->value.object->arrayLength, 0);
    keep->HardRelease();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 0);
}

TEST(ScriptObjectTest, LongChainsAreTracedAndFreedWithoutDeepRecursion) {
    SPlayer player;
    ScriptAtom head;
    head.NewObject(&player, -1);
    head.object->HardAddRef();
    ScriptObject* root = head.object;
    ScriptAtom link;
    link.SetScriptObject(root);
    for (int i = 0; i < 200000; ++i) {
        ScriptAtom next;
        next.NewObject(&player, -1);
        link.object->SetSlot("next", next, false, 0);
        link.Copy(next, false);
    }
    link.Reset();
    head.Reset();
    player.gcThreshold = -1;
    player.GC();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 200001);
    // Dropping the chain frees it link by link without deep recursion either.
    root->HardRelease();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 0);
}

TEST(ScriptObjectTest, URLRequestsQueueInOrderAndOwnTheirObjects) {
    SPlayer player;
    ScriptAtom cell;
    cell.NewObject(&player, -1);
    {
        URLRequest first;
        first.url = CreateStrA("a.oxa");
        first.flags = kURLLoadVariables | 1;
        first.object = cell.object;
        first.object->HardAddRef();
        player.AddURLRequest(first);
        EXPECT_EQ(first.url, nullptr);
        EXPECT_EQ(first.object, nullptr);
        URLRequest second;
        second.url = CreateStrA("b.oxa");
        player.AddURLRequest(second);
    }
    ASSERT_NE(player.urlRequestHead, nullptr);
    EXPECT_STREQ(player.urlRequestHead->url, "a.oxa");
    EXPECT_EQ(player.urlRequestHead->flags, kURLLoadVariables | 1);
    EXPECT_STREQ(player.urlRequestTail->url, "b.oxa");
    EXPECT_EQ(player.urlRequestHead->next, player.urlRequestTail);
    // The queued hard reference keeps the object through a collection.
    cell.Reset();
    player.gcThreshold = -1;
    player.GC();
    EXPECT_EQ(player.scriptObjects.ItemCount(), 1);
}
