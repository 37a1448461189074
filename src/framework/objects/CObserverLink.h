#pragma once

#include <cstdint>

class CObserverLink;
class CZadozuView;

// The observed side of observer links: a stage object keeps the head of the list of links that
// watch it, and going away detaches every one of them.
class CObservedObject {
public:
    CObservedObject() = default;
    CObservedObject(const CObservedObject&) = delete;
    CObservedObject& operator=(const CObservedObject&) = delete;
    ~CObservedObject();

    CObserverLink* m_pObserverLinks = nullptr;
};

// A weak reference from a view-side holder to a stage object. Invariant: a link whose observed
// object is not null is in exactly that object's list.
class CObserverLink {
public:
    CObserverLink() = default;
    CObserverLink(const CObserverLink&) = delete;
    CObserverLink& operator=(const CObserverLink&) = delete;
    ~CObserverLink() { Unlink(); }

    // For a link that observes nothing: sets the view and value, clears the rest without unlinking.
    void Init(CZadozuView* view, int32_t value);
    // Leaves the current object's list, then joins the head of the new object's list (none: detached).
    void Set(CObservedObject* observed);
    void Unlink();

    CObservedObject* GetObserved() const { return m_pObserved; }
    CObserverLink* GetNext() const { return m_pNext; }
    CZadozuView* GetView() const { return m_pView; }
    int32_t GetValue() const { return m_nValue; }

private:
    CZadozuView* m_pView = nullptr;
    CObserverLink* m_pNext = nullptr;
    CObservedObject* m_pObserved = nullptr;
    int32_t m_nValue = 0;
};
