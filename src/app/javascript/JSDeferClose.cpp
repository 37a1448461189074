#include "app/javascript/JSDeferClose.h"

#include <map>

namespace {

std::map<CZadozuDoc*, int>& Counts() {
    static std::map<CZadozuDoc*, int> counts;
    return counts;
}

} // namespace

JSDeferClose::JSDeferClose(CZadozuDoc* doc) : m_pDoc(doc) {
    if (m_pDoc != nullptr)
        ++Counts()[m_pDoc];
}

JSDeferClose::~JSDeferClose() {
    if (m_pDoc == nullptr)
        return;
    auto found = Counts().find(m_pDoc);
    if (--found->second == 0)
        Counts().erase(found);
}

int JSDeferClose::GetCount(CZadozuDoc* doc) {
    auto found = Counts().find(doc);
    return found != Counts().end() ? found->second : 0;
}
