#pragma once

#include "utility/strings/labkit/ZString.h"

#include <istream>
#include <memory>

namespace labkit_private {
class Dictionary;
}

namespace labkit {

// The application's string dictionary: files are read into it, literals are looked up in it.
class Dictionary {
public:
    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Adds the entries of one file; ask IsValid afterwards.
    void Read(std::istream* stream);
    bool IsValid() const;
    // The text for the literal's key, else its default text; empty when there is neither.
    ZString Lookup(const char* literal, const EncodingInfo* encoding = nullptr) const;

private:
    std::unique_ptr<labkit_private::Dictionary> m_dictionary;
};

} // namespace labkit
