#include "framework/objects/CObserverLink.h"

CObservedObject::~CObservedObject() {
    while (m_pObserverLinks != nullptr)
        m_pObserverLinks->Unlink();
}

void CObserverLink::Init(CZadozuView* view, int32_t value) {
    m_pView = view;
    m_nValue = value;
    m_pNext = nullptr;
    m_pObserved = nullptr;
}

void CObserverLink::Set(CObservedObject* observed) {
    Unlink();
    if (observed == nullptr)
        return;
    m_pObserved = observed;
    m_pNext = observed->m_pObserverLinks;
    observed->m_pObserverLinks = this;
}

void CObserverLink::Unlink() {
    if (m_pObserved == nullptr)
        return;
    for (CObserverLink** link = &m_pObserved->m_pObserverLinks; *link != nullptr; link = &(*link)->m_pNext) {
        if (*link == this) {
            *link = m_pNext;
            break;
        }
    }
    m_pNext = nullptr;
    m_pObserved = nullptr;
}
