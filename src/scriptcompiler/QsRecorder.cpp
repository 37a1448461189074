#include "scriptcompiler/QsRecorder.h"

#include <cstdlib>
#include <cstring>

QsRecorder::QsRecorder() : m_randomIdentifier(static_cast<unsigned>(rand()) & 0x7fff) {}

void QsRecorder::Clear() {
    m_stream.Clear();
}

void QsRecorder::PutByte(unsigned char value) {
    m_stream.PutByte(value);
}

void QsRecorder::PutWord(unsigned short value) {
    m_stream.PutWord(value);
}

void QsRecorder::PutDWord(uint32_t value) {
    m_stream.PutDWord(value);
}

void QsRecorder::PutData(const void* data, int count) {
    m_stream.Write(data, count);
}

void QsRecorder::PutString(const char* text) {
    PutData(text, static_cast<int>(std::strlen(text)) + 1);
}
