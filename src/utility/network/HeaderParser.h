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

    // True while the header continues; false from the empty line that ends it on.
    bool Parse(unsigned short ch);
    const Record* GetFirstRecord() const { return m_head; }
    bool IsComplete() const { return m_state == kComplete; }

    // Lines are cut to this many characters.
    static constexpr int kMaxLine = 1023;

private:
    enum { kReadingLine = 0, kAfterCR = 1, kComplete = 2 };

    void AddRecord();

    int m_state = kReadingLine;
    unsigned short m_line[kMaxLine + 1] = {};
    int m_count = 0;
    Record* m_head = nullptr;
    Record* m_tail = nullptr;
};
