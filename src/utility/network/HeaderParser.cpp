#include "utility/network/HeaderParser.h"

#include <algorithm>

namespace {

unsigned short* CopyUnits(const unsigned short* from, int count) {
    auto* copy = new unsigned short[static_cast<size_t>(count) + 1];
    std::copy(from, from + count, copy);
    copy[count] = 0;
    return copy;
}

} // namespace

HeaderParser::~HeaderParser() {
    while (m_head) {
        Record* next = m_head->next;
        delete[] m_head->name;
        delete[] m_head->value;
        delete m_head;
        m_head = next;
    }
}

bool HeaderParser::Parse(unsigned short ch) {
    if (m_state < kComplete && ++m_bytes > kMaxHeaderBytes)
        m_state = kTooLarge;
    switch (m_state) {
    case kReadingLine:
        if (ch == 13)
            m_state = kAfterCR;
        else if (m_count < kMaxLine)
            m_line[m_count++] = ch;
        return true;
    case kAfterCR:
        if (m_count == 0) {
            m_state = kComplete;
            return false;
        }
        if (m_records == kMaxRecords) {
            m_state = kTooLarge;
            return false;
        }
        AddRecord();
        ++m_records;
        m_count = 0;
        m_state = kReadingLine;
        return true;
    default:
        return false;
    }
}

void HeaderParser::AddRecord() {
    auto* record = new Record;
    const unsigned short* end = m_line + m_count;
    const unsigned short* colon =
        std::find(static_cast<const unsigned short*>(m_line), end, static_cast<unsigned short>(u':'));
    if (colon != end && colon + 1 != end && colon[1] == u' ') {
        record->name = CopyUnits(m_line, static_cast<int>(colon - m_line));
        record->value = CopyUnits(colon + 2, static_cast<int>(end - colon - 2));
    } else {
        record->name = CopyUnits(m_line, m_count);
    }
    if (m_tail)
        m_tail->next = record;
    else
        m_head = record;
    m_tail = record;
}
