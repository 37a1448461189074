#include "scriptcompiler/QsProperties.h"

#include "scriptcompiler/QsKeywords.h"

#include <cassert>

std::unique_ptr<QsProperties> QsProperties::s_instance;

QsProperties& QsProperties::GetInstance() {
    if (!s_instance)
        s_instance.reset(new QsProperties());
    return *s_instance;
}

void QsProperties::Shutdown() {
    s_instance.reset();
}

QsProperties::QsProperties() {
    static const struct {
        const char* name;
        bool writable;
    } kProperties[] = {{"_x", true},
                       {"_y", true},
                       {"_xscale", true},
                       {"_yscale", true},
                       {"_currentframe", false},
                       {"_totalframes", false},
                       {"_alpha", true},
                       {"_visible", true},
                       {"_width", true},
                       {"_height", true},
                       {"_rotation", true},
                       {"_target", false},
                       {"_framesloaded", false},
                       {"_name", true},
                       {"_droptarget", false},
                       {"_url", false},
                       {"_highquality", true},
                       {"_focusrect", true},
                       {"_soundbuftime", true},
                       {"_quality", true},
                       {"_xmouse", false},
                       {"_ymouse", false}};
    int number = 0;
    for (const auto& p : kProperties) {
        RegisterProperty(number, QsWide(p.name), p.writable ? 2u : 0u, number >= 19 ? 5 : 4);
        ++number;
    }
}

void QsProperties::RegisterProperty(int number, const char16string& name, unsigned flags, int fromPlayer) {
    if (number < 0)
        return;
    if (static_cast<size_t>(number) >= m_records.size())
        m_records.resize(static_cast<size_t>(number) + 1);
    m_records[static_cast<size_t>(number)] = Record{name, flags, fromPlayer};
    m_numbers[QsFoldCase(name)] = number;
}

int QsProperties::LookupProperty(const char16string& name) const {
    auto it = m_numbers.find(QsFoldCase(name));
    return it == m_numbers.end() ? -1 : it->second;
}

bool QsProperties::PropertyWriteOK(int number) const {
    assert(number >= 0 && static_cast<size_t>(number) < m_records.size());
    return (m_records[static_cast<size_t>(number)].flags & 2) != 0;
}

const char16string& QsProperties::GetPropertyVariable(int number) const {
    assert(number >= 0 && static_cast<size_t>(number) < m_records.size());
    return m_records[static_cast<size_t>(number)].name;
}

int QsProperties::GetFromPlayer(int number) const {
    assert(number >= 0 && static_cast<size_t>(number) < m_records.size());
    return m_records[static_cast<size_t>(number)].fromPlayer;
}
