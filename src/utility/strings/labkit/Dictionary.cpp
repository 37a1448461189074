#include "utility/strings/labkit/Dictionary.h"

#include "utility/strings/labkit_private/Dictionary.h"

namespace labkit {

Dictionary::Dictionary() : m_dictionary(std::make_unique<labkit_private::Dictionary>()) {}

Dictionary::~Dictionary() = default;

void Dictionary::Read(std::istream* stream) {
    m_dictionary->Read(stream);
}

bool Dictionary::IsValid() const {
    return m_dictionary->IsValid();
}

ZString Dictionary::Lookup(const char* literal, const EncodingInfo* encoding) const {
    return m_dictionary->Lookup(literal, encoding);
}

} // namespace labkit
