#pragma once

#include <cstdint>
#include <type_traits>

// The key hash and key comparison of FMap; key types specialise them. An integer key hashes as
// the key divided by 16; a key type without a hash of its own lands in bucket 0.
template <typename Key> uint32_t FHashKey(const Key& key, bool) {
    if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
        return uint32_t(key) / 16;
    } else {
        return 0;
    }
}

template <typename A, typename B> bool FCompareElements(const A& a, const B& b, bool) {
    return a == b;
}
