#pragma once

#include "imported/coretypes/char16.h"

#include <cstdint>
#include <vector>

class QsRecorder;

// One source text of a compile, for the debugger.
struct QscQsScript {
    int module = 0;
    char16string name;
    char16string text;
    unsigned scriptTag = static_cast<unsigned>(-1);
};

// Where the code of a source line starts in the compiled action bytes.
struct QsDebugOffset {
    int module = 0;
    int line = 0;
    int offset = 0;
};

// The debug records of one compile key. Reference counted: shared by every recorder it is
// filed in.
class QscQuillscriptDebug {
public:
    QscQuillscriptDebug() = default;
    QscQuillscriptDebug(const QscQuillscriptDebug&) = delete;
    QscQuillscriptDebug& operator=(const QscQuillscriptDebug&) = delete;

    QscQuillscriptDebug* AddRef() {
        ++m_refCount;
        return this;
    }
    int Release();

    void AddScript(const QscQsScript& script) { m_scripts.push_back(script); }
    void AddOffset(const QsDebugOffset& offset) { m_offsets.push_back(offset); }
    // (line << 16) | module, each 16 bits.
    void AddBreakpoint(unsigned long packed) { m_breakpoints.push_back(static_cast<uint32_t>(packed)); }
    // Moves every offset at or after `from` (all of them for -1) by `delta` bytes.
    void AdjustOffsets(int delta, int from);
    // Script, offset and breakpoint records, in that order.
    void WriteDebugInfo(QsRecorder& sink) const;
    void ClearDebugInfo();
    const std::vector<QsDebugOffset>& GetOffsets() const { return m_offsets; }

private:
    ~QscQuillscriptDebug() = default;

    std::vector<QscQsScript> m_scripts;
    std::vector<QsDebugOffset> m_offsets;
    std::vector<uint32_t> m_breakpoints;
    int m_refCount = 0;
};
