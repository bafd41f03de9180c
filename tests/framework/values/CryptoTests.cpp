/*
 * Checks the cryptographic helpers: digests against known values, encryption in both directions,
 * scrambling of a byte range in place, a block that carries its own check, and the import of RSA
 * keys. Refused input is tested beside the accepted, with the exact exception type, since callers
 * can tell the cases apart by it.
 */
#include <gmock/gmock.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include "framework/core/CryptoHelper.h"
#include "framework/core/NumberHelper.h"
#include "framework/io/BinaryStream.h"

namespace Quorvel {
namespace {

using namespace CryptoHelper;
using testing::ElementsAre;

TEST(CryptoHelper, DigestsMatchThePublishedValues) {
    EXPECT_EQ(ComputeCrc32("123456789"), 0xCBF43926);
    // Start 1 and count 9 leave out the x and the y, so the value equals that of the digits alone.
    EXPECT_EQ(ComputeCrc32(AsBytes("x123456789y"), 1, 9), 0xCBF43926);
    EXPECT_THROW(ComputeCrc32(AsBytes("abc"), 2, 2), ArgumentOutOfRangeException);
    EXPECT_EQ(ComputeMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The pieces are joined and, with the flag set, lowered before hashing, which makes them abc.
    EXPECT_EQ(ComputeMd5(true, {"A", "bC"}), ComputeMd5("abc"));
    EXPECT_EQ(ComputeMd5(BinaryStream("xabc"), 1), ComputeMd5("abc"));
    EXPECT_EQ(ComputeSha256(false, {"abc"}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ComputeHmacMd5(AsBytes("Jefe"), "what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738");
}

TEST(CryptoHelper, EncryptsText) {
    constexpr auto key = "0123456789abcdef";
    constexpr auto cipher = "hsi5a5hgEmMxgIryffpA6g==";  // From openssl enc -aes-128-cbc, with a zero vector.
    EXPECT_EQ(Encrypt(key, "héllo", CryptoAlgorithm::Symmetric), cipher);
    EXPECT_EQ(Decrypt(key, cipher, CryptoAlgorithm::Symmetric), "héllo");
    // AAAA decodes to 3 bytes, which is not a whole block of 16.
    EXPECT_THROW(Decrypt(key, "AAAA", CryptoAlgorithm::Symmetric), CryptographicException);
    EXPECT_THROW(Encrypt("fifteen bytes!!", "x", CryptoAlgorithm::Symmetric), CryptographicException);
    // The two-character key repeats along the text: the first and third A come out alike, the
    // second differently.
    EXPECT_EQ(Encrypt("12", "AAA", CryptoAlgorithm::Simple), Base64::Encode(AsBytes("@B@")));
    EXPECT_EQ(Decrypt("12", Base64::Encode(AsBytes("@B@")), CryptoAlgorithm::Simple), "AAA");
}

TEST(CryptoHelper, ScramblesOnlyItsRange) {
    ByteArray bytes(6);
    Encode(-57, bytes, 1, 4);
    // Bytes 0 and 5 lie outside the range of four from index 1 and keep their zeros.
    EXPECT_THAT(bytes, ElementsAre(0, 0xFD, 6, 9, 0xFD, 0));
    EXPECT_THROW(Encode(1, bytes, 3, INT32_MAX), ArgumentNullException);
    EXPECT_THROW(Encode(1, bytes, -1, 2), IndexOutOfRangeException);
}

TEST(CryptoHelper, ASelfCheckingBlockShowsDamage) {
    ByteArray block = ToByteArray("123456789");
    const int64_t check = ComputeCrc32(block);
    // The checksum of the plain bytes is also the key that scrambles them. Decode gets it in
    // encoded form, restores the block in place and compares the checksum again; 3421780262 below
    // is 0xCBF43926 in decimal.
    Encode(check, block, 0, 9);
    ByteArray damaged = block;
    ++damaged[3];

    std::string message;
    EXPECT_FALSE(Decode(NumberHelper::Encode(check), damaged, 0, 9, message));
    EXPECT_THAT(message, testing::EndsWith("and sent is '3421780262'"));
    EXPECT_TRUE(Decode(NumberHelper::Encode(check), block, 0, 9, message));
    EXPECT_EQ(AsText(block), "123456789");
}

ByteArray ToDer(int (*write)(const EVP_PKEY*, uint8_t**), const EVP_PKEY* key) {
    // The first call, without a buffer, just returns the length. The second moves the pointer it
    // is given past what it wrote, so it gets a copy and der keeps its own start.
    ByteArray der(static_cast<size_t>(write(key, nullptr)));
    uint8_t* next = der.data();
    write(key, &next);
    return der;
}

TEST(CryptographyExtensions, ImportEitherKindOfRsaKey) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(512), EVP_PKEY_free);
    Rsa rsa;
    size_t read = 0;
    bool isPrivate = false;
    for (const bool expectPrivate : {false, true}) {
        const ByteArray der = ToDer(expectPrivate ? i2d_PrivateKey : i2d_PublicKey, key.get());
        // A key cut short must fail, and must leave rsa fit for the full import on the next line.
        EXPECT_FALSE(CryptographyExtensions::TryImportRSAKey(rsa, ByteSpan(der).first(20), read, isPrivate));
        EXPECT_TRUE(CryptographyExtensions::TryImportRSAKey(rsa, der, read, isPrivate));
        EXPECT_EQ(std::tuple(read, isPrivate, rsa.KeySize()), std::tuple(der.size(), expectPrivate, 512));
    }
}

}  // namespace
}  // namespace Quorvel
