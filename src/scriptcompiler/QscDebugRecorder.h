#pragma once

#include "scriptcompiler/QsRecorder.h"

#include <map>

// Collects the debug records of the compiles of one publish: a byte sink and the per-compile
// script and offset tables. Made only when the caller asks for debug information.
class QscDebugRecorder {
public:
    void Clear() {
        m_sink.Clear();
        m_scripts.clear();
        m_offsets.clear();
    }
    QsRecorder& GetSink() { return m_sink; }

private:
    QsRecorder m_sink;
    std::map<unsigned, int> m_scripts; // compile key -> script count
    std::map<unsigned, int> m_offsets; // compile key -> offset count
};
