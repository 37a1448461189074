#pragma once

#include <string>

// The "$1$" salted MD5-crypt hash of a password (8-bit text), with a fresh two-character salt.
// Empty when the hashing library fails.
std::string MD5Crypt(const char* password);

// True when the stored text is a "$1$" hash with a two-character salt and the password hashes to
// exactly that text.
bool VerifyMD5Password(const char* password, const char* storedHash);
