#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace pkg {

// Binary property values as upper-case hexadecimal text, two digits per byte in memory order.
class BasePkgHexStrings {
public:
    virtual ~BasePkgHexStrings() = default;

    static BasePkgHexStrings& getInstance();

    std::string encodeHexString(const void* data, size_t length) const;
    // Decodes min(half the text, length) bytes into buffer and sets length to that count;
    // answers half the text's length. With no buffer only the answer is computed.
    size_t decodeHexString(const std::string& text, void* buffer, size_t& length) const;

    // Least significant byte first: the short 0x1234 gives "3412".
    template <class T> std::string iToHexString(T value) const {
        static_assert(std::is_integral_v<T>);
        unsigned char bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) {
            bytes[i] = static_cast<unsigned char>(static_cast<std::make_unsigned_t<T>>(value) >> (8 * i));
        }
        return encodeHexString(bytes, sizeof(T));
    }
    template <class T> void hexStringToI(const std::string& text, T& value) const {
        static_assert(std::is_integral_v<T>);
        unsigned char bytes[sizeof(T)] = {};
        size_t length = sizeof(T);
        decodeHexString(text, bytes, length);
        std::make_unsigned_t<T> result = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            result |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(bytes[i])
                                                           << (8 * i));
        }
        value = static_cast<T>(result);
    }
};

} // namespace pkg
