#pragma once

#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QscQuillscriptDebug.h"

#include <map>

// Collects the debug records of the compiles of one publish, one entry per compile key (the
// random identifier of a compiler's byte sink), and writes them out as bytes.
class QscDebugRecorder {
public:
    QscDebugRecorder() = default;
    QscDebugRecorder(const QscDebugRecorder&) = delete;
    QscDebugRecorder& operator=(const QscDebugRecorder&) = delete;
    ~QscDebugRecorder() { Clear(); }

    void AddScript(int key, const QscQsScript& script) { Entry(key)->AddScript(script); }
    void AddOffset(int key, const QsDebugOffset& offset) { Entry(key)->AddOffset(offset); }
    void AddBreakpoint(int key, unsigned long packed) { Entry(key)->AddBreakpoint(packed); }
    // An entry already filed under the key wins.
    void AddQuillscriptDebug(int key, QscQuillscriptDebug* debug);
    // Files every entry in the target too; the entries are shared.
    void Copy(QscDebugRecorder* target) const;
    // Key -1: every entry's offsets from `from` on; any other key: all offsets of that entry.
    void AdjustOffsets(int key, int delta, int from);
    // Writes every entry in key order into the sink and empties the entries.
    void WriteAllDebugInfo();
    // Drops the entries; the sink keeps what was written.
    void Clear();
    QscQuillscriptDebug* Lookup(int key) const;
    QsRecorder& GetSink() { return m_sink; }

private:
    QscQuillscriptDebug* Entry(int key);

    QsRecorder m_sink;
    std::map<int, QscQuillscriptDebug*> m_entries;
};
