#include "framework/objects/CObserverLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The stage object's part that observer links rely on: its list head, emptied by its destructor.
class CPicObj : public CObservedObject {};

int ListLength(const CPicObj& obj) {
    int n = 0;
    for (CObserverLink* link = obj.m_pObserverLinks; link != nullptr; link = link->GetNext())
        ++n;
    return n;
}

TEST(CObserverLink, LaterLinkHeadsTheListAndUnlinkingTheFirstKeepsTheSecond) {
    CPicObj obj;
    CObserverLink first, second;
    first.Set(&obj);
    second.Set(&obj);
    EXPECT_EQ(obj.m_pObserverLinks, &second);
    first.Unlink();
    EXPECT_EQ(obj.m_pObserverLinks, &second);
    EXPECT_EQ(ListLength(obj), 1);
    EXPECT_EQ(first.GetObserved(), nullptr);
    EXPECT_EQ(first.GetNext(), nullptr);
}

TEST(CObserverLink, DestroyingTheObjectDetachesEveryLink) {
    auto obj = std::make_unique<CPicObj>();
    CObserverLink links[3];
    for (auto& link : links)
        link.Set(obj.get());
    obj.reset();
    for (auto& link : links) {
        EXPECT_EQ(link.GetObserved(), nullptr);
        EXPECT_EQ(link.GetNext(), nullptr);
    }
}

TEST(CObserverLink, SetMovesBetweenObjectsAndToTheHead) {
    CPicObj a, b;
    CObserverLink one, two;
    one.Set(&a);
    two.Set(&a);
    one.Set(&a); // again: now first in a's list
    EXPECT_EQ(a.m_pObserverLinks, &one);
    EXPECT_EQ(ListLength(a), 2);
    one.Set(&b);
    EXPECT_EQ(ListLength(a), 1);
    EXPECT_EQ(b.m_pObserverLinks, &one);
    one.Set(nullptr);
    EXPECT_EQ(b.m_pObserverLinks, nullptr);
    {
        CObserverLink idle;
        idle.Init(nullptr, 42);
        EXPECT_EQ(idle.GetValue(), 42);
    } // destroying a link that observes nothing does nothing
    {
        CObserverLink scoped;
        scoped.Set(&a);
    } // a destroyed link leaves the list
    EXPECT_EQ(ListLength(a), 1);
}

} // namespace
