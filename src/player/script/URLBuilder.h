#pragma once

// A growable byte string for URLs, query strings and HTML text: NUL-terminated, null while empty,
// grown 256 bytes at a time.
class URLBuilder {
public:
    URLBuilder() = default;
    ~URLBuilder() { delete[] buf; }
    URLBuilder(const URLBuilder&) = delete;
    URLBuilder& operator=(const URLBuilder&) = delete;

    // A character that cannot be stored for lack of memory is dropped.
    void AppendChar(char c);
    void AppendString(const char* text);
    // Nothing for a radix outside 2 to 36; lower-case digits.
    void AppendInt(int value, int radix);
    // Letters and digits stay, a space becomes "+" when asked, any other byte "%XX".
    void EncodeString(const char* text, int spaceAsPlus);

    char* buf = nullptr;
    int len = 0;
    int capacity = 0;
};

// The low four bits as "0" to "9" or "A" to "F".
char HexChar(int value);
