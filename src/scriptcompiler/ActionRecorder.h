#pragma once

class QsRecorder;

// Frames actions as SWF action records on a byte sink: the code byte, the back-patched 16-bit
// length of codes 0x80 and above, the skip counts of the frame-loaded actions and, in button
// mode, the condition records.
class ActionRecorder {
public:
    explicit ActionRecorder(QsRecorder* sink) : m_sink(sink) {}

    void BeginAction(int code);
    void BeginSkip();
    void EndSkip();
    void SetCondition(unsigned short condition);

    // Record position 0 switches button mode on, -1 off.
    void SetRecordPosition(int position) { m_recordPosition = position; }
    bool InButtonMode() const { return m_recordPosition >= 0; }
    bool IsRecordOpen() const { return m_inRecord; }
    void SetClipActionMode(bool on) { m_clipActionMode = on; }
    bool InClipActionMode() const { return m_clipActionMode; }
    int GetLastActionCode() const { return m_lastActionCode; }
    void ClearLastActionCode() { m_lastActionCode = -1; }
    int GetPendingLengthPosition() const { return m_pendingLengthPosition; }
    // Back to the state after construction (modes kept), for a compile that starts over.
    void ResetRecords();
    // Set when a length, record size or skip count did not fit its field.
    bool Overflowed() const { return m_overflow; }
    void ClearOverflow() { m_overflow = false; }
    QsRecorder* GetSink() const { return m_sink; }

private:
    void PatchWord(int position, long value);

    QsRecorder* m_sink;
    int m_pendingLengthPosition = -1;
    int m_skipPosition = -1;
    int m_actionCount = 0;
    int m_lastActionCode = -1;
    bool m_inRecord = false;
    unsigned short m_condition = 0;
    int m_recordPosition = -1;
    bool m_clipActionMode = false;
    bool m_firstRecord = true;
    bool m_overflow = false;
};
