#include "player/script/ConstantPool.h"

#include <algorithm>

ConstantPool::ConstantPool(const uint8_t* payload, int length)
    : m_payload(payload, payload + std::max(length, 0)) {
    if (m_payload.size() < 2)
        return;
    size_t declared = size_t(uint8_t(m_payload[0])) | size_t(uint8_t(m_payload[1])) << 8;
    // A count that claims more strings than the payload holds counts only the complete ones.
    size_t at = 2;
    while (m_strings.size() < declared && at < m_payload.size()) {
        auto end = std::find(m_payload.begin() + long(at), m_payload.end(), 0);
        if (end == m_payload.end())
            break;
        m_strings.push_back(m_payload.data() + at);
        at = size_t(end - m_payload.begin()) + 1;
    }
}

const char* ConstantPool::GetAt(int index) const {
    if (index < 0 || size_t(index) >= m_strings.size())
        return nullptr;
    return m_strings[size_t(index)];
}

void ConstantPool::Release() {
    if (--m_refCount == 0)
        delete this;
}
