#include "utility/network/MD5Crypt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/random.h>

// minizip's include folder holds its own crypt.h, which hides the system one, so the one
// libcrypt entry used here is declared directly.
extern "C" char* crypt_ra(const char* phrase, const char* setting, void** data, int* size);

namespace {

constexpr char kSaltAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789./";

std::string CryptWithSalt(const char* password, const char salt[2]) {
    std::string setting = "$1$";
    setting.append(salt, 2);
    setting += '$';
    void* data = nullptr;
    int size = 0;
    const char* hashed = crypt_ra(password, setting.c_str(), &data, &size);
    // libcrypt answers a failure with null or a text starting with '*'.
    std::string result = hashed && hashed[0] == '$' ? hashed : "";
    std::free(data);
    return result;
}

} // namespace

std::string MD5Crypt(const char* password) {
    // A kernel random source: salts must differ between runs, which an unseeded rand() does not give.
    unsigned char bytes[2] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (errno != EINTR)
            break;
    }
    if (got < sizeof bytes) {
        std::random_device device;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    const char salt[2] = {kSaltAlphabet[bytes[0] % 64], kSaltAlphabet[bytes[1] % 64]};
    return CryptWithSalt(password ? password : "", salt);
}

bool VerifyMD5Password(const char* password, const char* storedHash) {
    if (!storedHash || std::strncmp(storedHash, "$1$", 3) != 0 || std::strlen(storedHash) < 5)
        return false;
    const std::string hashed = CryptWithSalt(password ? password : "", storedHash + 3);
    return !hashed.empty() && hashed == storedHash;
}
