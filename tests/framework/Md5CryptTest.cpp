#include "utility/network/MD5Crypt.h"

#include <gtest/gtest.h>

#include <string>

TEST(Md5Crypt, KnownVectorsVerify) {
    // Hashes made by other MD5-crypt implementations (openssl passwd -1, libcrypt).
    struct Case {
        const char* password;
        const char* hash;
    } cases[] = {
        {"secret", "$1$ab$dslkcXxVH.x8LwW1W/oAB/"},
        {"", "$1$ab$rn6aQS/o7141mj179E/zA."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        EXPECT_TRUE(VerifyMD5Password(c.password, c.hash));
        EXPECT_FALSE(VerifyMD5Password("wrong", c.hash));
    }
}

TEST(Md5Crypt, HashHasSchemeSaltAndDigestAndRoundTrips) {
    const std::string a = MD5Crypt("pass word");
    ASSERT_EQ(a.size(), 3u + 2u + 1u + 22u);
    EXPECT_EQ(a.substr(0, 3), "$1$");
    EXPECT_EQ(a[5], '$');
    EXPECT_TRUE(VerifyMD5Password("pass word", a.c_str()));
    EXPECT_FALSE(VerifyMD5Password("pass words", a.c_str()));

    // Salts come from a random source: among several hashes of one password some differ.
    bool differ = false;
    for (int i = 0; i < 8 && !differ; ++i)
        differ = MD5Crypt("pass word") != a;
    EXPECT_TRUE(differ);
}

TEST(Md5Crypt, OtherSchemesAndShortTextsNeverVerify) {
    for (const char* stored :
         {"", "$1$", "$1$a", "$5$ab$x", "ab$dslkcXxVH.x8LwW1W/oAB/", "$1$ab$dslkcXxVH.x8LwW1W/oAB"}) {
        SCOPED_TRACE(stored);
        EXPECT_FALSE(VerifyMD5Password("secret", stored));
    }
    EXPECT_FALSE(VerifyMD5Password("secret", nullptr));
}
