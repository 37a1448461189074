#include "scriptcompiler/ActionRecorder.h"

#include "scriptcompiler/QsRecorder.h"

#include <cassert>

void ActionRecorder::PatchWord(int position, long value) {
    if (value < 0 || value > 0xFFFF) {
        m_overflow = true;
        value = 0;
    }
    int here = m_sink->GetPos();
    m_sink->SetPos(position);
    m_sink->PutWord(static_cast<unsigned short>(value));
    m_sink->SetPos(here);
}

void ActionRecorder::BeginAction(int code) {
    m_lastActionCode = code;
    if (m_recordPosition >= 0 && !m_inRecord) {
        if (code == 0)
            return;
        assert(m_pendingLengthPosition < 0);
        int here = m_sink->GetPos();
        if (!m_firstRecord)
            PatchWord(m_recordPosition, here - m_recordPosition);
        m_recordPosition = here;
        m_sink->PutWord(0);
        m_sink->PutWord(m_condition);
        m_inRecord = true;
        m_firstRecord = false;
    }
    if (m_pendingLengthPosition >= 0) {
        PatchWord(m_pendingLengthPosition, m_sink->GetPos() - m_pendingLengthPosition - 2);
        m_pendingLengthPosition = -1;
    }
    m_sink->PutByte(static_cast<unsigned char>(code));
    if (code & 0x80) {
        m_pendingLengthPosition = m_sink->GetPos();
        m_sink->PutWord(0);
    }
    ++m_actionCount;
}

void ActionRecorder::BeginSkip() {
    assert(m_skipPosition < 0);
    m_skipPosition = m_sink->GetPos();
    m_sink->PutByte(0);
    m_actionCount = 0;
}

void ActionRecorder::EndSkip() {
    if (m_skipPosition < 0)
        return;
    if (m_actionCount > 255)
        m_overflow = true;
    int here = m_sink->GetPos();
    m_sink->SetPos(m_skipPosition);
    m_sink->PutByte(static_cast<unsigned char>(m_actionCount & 0xFF));
    m_sink->SetPos(here);
    m_skipPosition = -1;
}

void ActionRecorder::SetCondition(unsigned short condition) {
    if (m_recordPosition < 0)
        return;
    BeginAction(0);
    m_condition = condition;
    m_inRecord = false;
}

void ActionRecorder::ResetRecords() {
    m_pendingLengthPosition = -1;
    m_skipPosition = -1;
    m_actionCount = 0;
    m_lastActionCode = -1;
    m_inRecord = false;
    m_firstRecord = true;
    if (m_recordPosition >= 0)
        m_recordPosition = 0;
}
