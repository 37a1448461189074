#include "scriptcompiler/QscQuillscriptDebug.h"

#include "scriptcompiler/QsRecorder.h"
#include "scriptcompiler/QscText.h"

#include <cassert>

namespace {

enum : uint32_t { kScriptRecord = 0, kOffsetRecord = 1, kBreakpointRecord = 2 };

void PutText(QsRecorder& sink, const char16string& text) {
    sink.PutString(QscText::EncodeUTF8(text.data(), text.size()).c_str());
}

} // namespace

int QscQuillscriptDebug::Release() {
    assert(m_refCount > 0 && "m_refCount");
    int count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

void QscQuillscriptDebug::AdjustOffsets(int delta, int from) {
    for (auto& offset : m_offsets) {
        if (from == -1 || offset.offset >= from)
            offset.offset =
                static_cast<int>(static_cast<uint32_t>(offset.offset) + static_cast<uint32_t>(delta));
    }
}

void QscQuillscriptDebug::WriteDebugInfo(QsRecorder& sink) const {
    for (const auto& script : m_scripts) {
        sink.PutDWord(kScriptRecord);
        sink.PutDWord(static_cast<uint32_t>(script.module));
        sink.PutDWord(script.scriptTag);
        PutText(sink, script.name);
        PutText(sink, script.text);
    }
    for (const auto& offset : m_offsets) {
        sink.PutDWord(kOffsetRecord);
        sink.PutDWord(static_cast<uint32_t>(offset.module));
        sink.PutDWord(static_cast<uint32_t>(offset.line));
        sink.PutDWord(static_cast<uint32_t>(offset.offset));
    }
    for (uint32_t packed : m_breakpoints) {
        sink.PutDWord(kBreakpointRecord);
        sink.PutDWord(packed);
    }
}

void QscQuillscriptDebug::ClearDebugInfo() {
    m_scripts.clear();
    m_offsets.clear();
    m_breakpoints.clear();
}
