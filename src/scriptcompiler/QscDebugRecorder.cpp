#include "scriptcompiler/QscDebugRecorder.h"

QscQuillscriptDebug* QscDebugRecorder::Entry(int key) {
    auto it = m_entries.find(key);
    if (it != m_entries.end())
        return it->second;
    QscQuillscriptDebug* debug = (new QscQuillscriptDebug)->AddRef();
    m_entries.emplace(key, debug);
    return debug;
}

QscQuillscriptDebug* QscDebugRecorder::Lookup(int key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second;
}

void QscDebugRecorder::AddQuillscriptDebug(int key, QscQuillscriptDebug* debug) {
    if (!debug || m_entries.count(key))
        return;
    m_entries.emplace(key, debug->AddRef());
}

void QscDebugRecorder::Copy(QscDebugRecorder* target) const {
    for (const auto& [key, debug] : m_entries)
        target->AddQuillscriptDebug(key, debug);
}

void QscDebugRecorder::AdjustOffsets(int key, int delta, int from) {
    if (key == -1) {
        for (auto& entry : m_entries)
            entry.second->AdjustOffsets(delta, from);
        return;
    }
    if (QscQuillscriptDebug* debug = Lookup(key))
        debug->AdjustOffsets(delta, -1);
}

void QscDebugRecorder::WriteAllDebugInfo() {
    for (auto& entry : m_entries) {
        entry.second->WriteDebugInfo(m_sink);
        entry.second->ClearDebugInfo();
    }
}

void QscDebugRecorder::Clear() {
    for (auto& entry : m_entries)
        entry.second->Release();
    m_entries.clear();
}
