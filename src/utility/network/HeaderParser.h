#pragma once

// Splits an HTTP response header, fed one byte at a time, into records; the status line is the
// first record (the whole line as its name, no value).
class HeaderParser {
public:
    struct Record {
        Record* next = nullptr;
        unsigned short* name = nullptr;
        unsigned short* value = nullptr; // null when the line has no ": "
    };

    HeaderParser() = default;
    ~HeaderParser();
    HeaderParser(const HeaderParser&) = delete;
    HeaderParser& operator=(const HeaderParser&) = delete;

    // True while the header continues; false from the empty line that ends it on, and from the
    // point where the header grows past its limits on.
    bool Parse(unsigned short ch);
    const Record* GetFirstRecord() const { return m_head; }
    bool IsComplete() const { return m_state == kComplete; }
    bool IsTooLarge() const { return m_state == kTooLarge; }

    // Lines are cut to this many characters.
    static constexpr int kMaxLine = 1023;
    // A server that never ends its header must not fill memory. [records, bytes]
    static constexpr int kMaxRecords = 256;
    static constexpr long kMaxHeaderBytes = 262144;

private:
    enum { kReadingLine = 0, kAfterCR = 1, kComplete = 2, kTooLarge = 3 };

    void AddRecord();

    int m_state = kReadingLine;
    unsigned short m_line[kMaxLine + 1] = {};
    int m_count = 0;
    int m_records = 0;
    long m_bytes = 0;
    Record* m_head = nullptr;
    Record* m_tail = nullptr;
};
