#pragma once

#include "scriptcompiler/QscMemOutputStream.h"

#include <cstdint>

// Growable little-endian byte sink with a movable write position, so that lengths and offsets
// can be written as placeholders and patched later.
class QsRecorder {
public:
    QsRecorder();

    void Clear();
    void PutByte(unsigned char value);
    void PutWord(unsigned short value);
    void PutDWord(uint32_t value);
    void PutData(const void* data, int count);
    // The bytes and one terminating 0 byte.
    void PutString(const char* text);

    int GetPos() const { return m_stream.GetPos(); }
    // Accepts 0 to the length; other values are ignored.
    void SetPos(int pos) { m_stream.Seek(pos); }
    int GetLength() const { return m_stream.GetLength(); }
    // Drops everything from `length` on (used when a failed compile falls back to its framing).
    void Truncate(int length) { m_stream.Truncate(length); }
    const unsigned char* GetBuffer() const { return m_stream.GetBuffer(); }
    unsigned GetRandomIdentifier() const { return m_randomIdentifier; }

private:
    QscMemOutputStream m_stream;
    unsigned m_randomIdentifier;
};
