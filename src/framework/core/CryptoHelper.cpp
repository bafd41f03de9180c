/*
 * Computes digests and checksums, encrypts with AES-CBC or a digit-based XOR, and reads RSA keys,
 * on top of OpenSSL and zlib. Encrypt and Decrypt wrap Transform in Base64, and Transform picks
 * RunAes or the XOR. Encode and Decode apply the same XOR in place with a number as the key, which
 * Decode also expects to be the CRC-32 of the plain bytes. Failed OpenSSL calls surface as
 * exceptions through Require, except in Rsa::Import, which answers 0.
 */
#include "framework/core/CryptoHelper.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <memory>

#include "framework/core/ExceptionExtensions.h"
#include "framework/core/NumberHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/BytesExtensions.h"
#include "framework/texts/StringExtensions.h"
#include "runtime/Numeric.h"

namespace Quorvel {
namespace CryptoHelper {
namespace {

constexpr size_t AesBlockSize = 16;

void Require(bool succeeded, const char* message = "A cryptographic operation failed.") {
    if (succeeded) return;
    ERR_clear_error();  // A stale entry would be blamed on this thread's next TLS call.
    throw CryptographicException(message);
}

ByteArray Digest(const EVP_MD* kind, ByteSpan bytes) {
    ByteArray digest(static_cast<size_t>(EVP_MD_get_size(kind)));
    Require(EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, kind, nullptr) == 1);
    return digest;
}

// The texts are joined with nothing between them, so {"ab", "c"} digests as "abc". toLower applies
// to that input, not to the hex output.
std::string DigestOfTexts(const EVP_MD* kind, bool toLower, std::initializer_list<std::string_view> texts) {
    const std::string joined = Text::Join("", texts);
    return Hex::Encode(Digest(kind, AsBytes(toLower ? Text::ToLower(joined) : joined)));
}

ByteArray RunAes(ByteSpan key, ByteSpan input, ByteSpan iv, bool encrypt) {
    Require(key.size() == 16 || key.size() == 24 || key.size() == 32,
            "Specified key is not a valid size for this algorithm.");
    // Stands at function level because iv may point to it until the cipher is set up.
    constexpr uint8_t zeros[AesBlockSize] = {};
    if (iv.empty()) iv = zeros;
    // OpenSSL takes the key and iv as bare pointers, so a shorter one would be read past its end.
    Require(iv.size() == AesBlockSize, "The initialization vector does not match the block size.");

    const EVP_CIPHER* kind = key.size() == 16   ? EVP_aes_128_cbc()
                             : key.size() == 24 ? EVP_aes_192_cbc()
                                                : EVP_aes_256_cbc();
    // The owner frees the context also when a Require below throws.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    Require(context && EVP_CipherInit_ex(context.get(), kind, nullptr, key.data(), iv.data(), encrypt) == 1);

    // Padding adds 1 to 16 bytes, so 16 bytes of input encrypt to 32. One extra block is enough in
    // both directions.
    ByteArray output(input.size() + AesBlockSize);
    int bodySize = 0;
    int tailSize = 0;
    const int inputSize = Numeric::CheckedCast<int>(input.size());
    Require(EVP_CipherUpdate(context.get(), output.data(), &bodySize, input.data(), inputSize) == 1);
    // Writes behind what the update produced. When decrypting, this step checks and strips the
    // padding, so a wrong key or damaged input usually fails here.
    Require(EVP_CipherFinal_ex(context.get(), output.data() + bodySize, &tailSize) == 1,
            "Padding is invalid and cannot be removed.");
    output.resize(static_cast<size_t>(bodySize + tailSize));
    return output;
}

/// Each character's UTF-16 code less that of '0': a number's digits, and -3 for its minus sign.
std::vector<int32_t> GetVectors(std::string_view key) {
    std::vector<int32_t> vectors;
    for (const char16_t unit : Text::ToUtf16(key)) vectors.push_back(static_cast<int32_t>(unit) - '0');
    return vectors;
}

/// Its own inverse. Each mask is a key vector plus its position in the key.
void XorWithDigits(std::string_view key, std::span<uint8_t> bytes) {
    // The key must not be empty, or the remainder below divides by zero. Key "-42" gives -3, 4, 2;
    // adding the positions 0, 1, 2 makes the repeating masks -3, 5, 4, of which the low 8 bits are
    // used (0xFD for -3).
    const std::vector<int32_t> vectors = GetVectors(key);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t position = i % vectors.size();
        bytes[i] ^= static_cast<uint8_t>(static_cast<int64_t>(position) + vectors[position]);
    }
}

// Symmetric uses the key's bytes directly, so the text must be 16, 24 or 32 bytes long. Simple
// ignores the direction, since the XOR undoes itself.
ByteArray Transform(std::string_view key, ByteArray bytes, CryptoAlgorithm algorithm, bool encrypt) {
    if (algorithm == CryptoAlgorithm::Symmetric) return RunAes(AsBytes(key), bytes, {}, encrypt);
    if (algorithm != CryptoAlgorithm::Simple) throw NotImplementedException();
    XorWithDigits(key, bytes);
    return bytes;
}

}  // namespace

int64_t ComputeCrc32(std::string_view text) {
    return ComputeCrc32(AsBytes(text));
}

int64_t ComputeCrc32(ByteSpan buffer, int offset, int count) {
    // A count of -1 means up to the end: 10 bytes from offset 4 give 6. An offset past the end
    // then makes the size negative and is reported as a bad count.
    const int64_t size = count == -1 ? std::ssize(buffer) - offset : count;
    if (size < 0) throw ArgumentOutOfRangeException("count", "Count cannot be less than zero");
    if (offset < 0 || offset + size > std::ssize(buffer)) throw ArgumentOutOfRangeException("offset");
    return static_cast<int64_t>(crc32_z(0, buffer.data() + offset, static_cast<size_t>(size)));
}

ByteArray Md5(ByteSpan bytes) {
    return Digest(EVP_md5(), bytes);
}

ByteArray Sha256(ByteSpan bytes) {
    return Digest(EVP_sha256(), bytes);
}

std::string ComputeMd5(std::string_view text, EncodingMode encoding, EncodingMode output) {
    return BytesExtensions::ToString(Md5(StringExtensions::ToBytes(text, encoding)), output);
}

std::optional<std::string> ComputeMd5(const BinaryStream& stream, int offset, int count, EncodingMode output) {
    // Tests the whole stream, not the requested slice.
    if (stream.Length() == 0) return std::nullopt;
    return BytesExtensions::ToString(Md5(BytesExtensions::Slice(stream.Content(), offset, count)), output);
}

std::string ComputeMd5(bool toLower, std::initializer_list<std::string_view> texts) {
    return DigestOfTexts(EVP_md5(), toLower, texts);
}

std::string ComputeSha256(bool toLower, std::initializer_list<std::string_view> texts) {
    return DigestOfTexts(EVP_sha256(), toLower, texts);
}

std::string ComputeHmacMd5(ByteSpan key, std::string_view text) {
    uint8_t digest[16];
    // An empty span may hold a null pointer, which OpenSSL's HMAC functions can take as no key
    // given rather than an empty one.
    const void* keyBytes = key.empty() ? static_cast<const void*>("") : key.data();
    Require(HMAC(EVP_md5(), keyBytes, Numeric::CheckedCast<int>(key.size()), AsBytes(text).data(), text.size(), digest,
                 nullptr) != nullptr);
    return Hex::Encode(digest);
}

ByteArray EncryptAes(ByteSpan key, ByteSpan plain, ByteSpan iv) {
    return RunAes(key, plain, iv, true);
}

ByteArray DecryptAes(ByteSpan key, ByteSpan cipher, ByteSpan iv) {
    return RunAes(key, cipher, iv, false);
}

std::string Encrypt(std::string_view key, std::string_view value, CryptoAlgorithm algorithm) {
    if (key.empty()) throw ArgumentNullException("key");
    // Decrypt refuses the empty text returned here, so callers must handle an empty value
    // themselves.
    if (value.empty()) return {};
    return Base64::Encode(Transform(key, ToByteArray(value), algorithm, true));
}

std::string Decrypt(std::string_view key, std::string_view cipherValue, CryptoAlgorithm algorithm) {
    if (key.empty()) throw ArgumentNullException("key");
    if (cipherValue.empty()) throw ArgumentNullException("cipherValue");
    const ByteArray plain = Transform(key, Base64::Decode(cipherValue), algorithm, false);
    if (algorithm == CryptoAlgorithm::Symmetric) return BytesExtensions::ToTextByMark(plain);
    return BytesExtensions::ToString(plain, EncodingMode::Utf8);
}

void Encode(int64_t key, std::span<uint8_t> bytes, int offset, int length) {
    // Adds in 64 bits, so a large offset and length cannot wrap past the check.
    if (int64_t{offset} + length > std::ssize(bytes)) {
        throw ExceptionExtensions::Include(ArgumentNullException("bytes"),
                                           {{"BYTES_LENGTH", bytes.size()}, {"OFFSET", offset}, {"LENGTH", length}});
    }
    // Comes before the offset check, so a length of 0 or less is accepted even with a negative
    // offset.
    if (length <= 0) return;
    if (offset < 0) throw IndexOutOfRangeException();
    // Key 305 has the digits 3, 0, 5 and masks with 3, 1, 7.
    XorWithDigits(ToText(key), bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(length)));
}

bool Decode(std::string_view key, std::span<uint8_t> bytes, int offset, int length, std::string& message) {
    message.clear();
    const int64_t expected = NumberHelper::Decode(key);
    // Unmasking must come first, since the checksum is that of the plain bytes. The bytes stay
    // changed even when the check then fails.
    Encode(expected, bytes, offset, length);
    // Key 0 has the single mask 0, so the bytes are unchanged and no checksum is compared.
    if (expected == 0) return true;

    const int64_t computed = ComputeCrc32(bytes, offset, length);
    if (computed != expected) message = Format("Calc is '{0}' and sent is '{1}'", computed, expected);
    return computed == expected;
}

}  // namespace CryptoHelper

size_t Rsa::Import(ByteSpan source, bool isPrivate) {
    // The parser moves this pointer past the key it read. The distance gives the size, and bytes
    // after the key are left alone.
    const uint8_t* end = source.data();
    const auto read = isPrivate ? d2i_PrivateKey : d2i_PublicKey;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> parsed(
        read(EVP_PKEY_RSA, nullptr, &end, std::ssize(source)), EVP_PKEY_free);
    // A failed parse is an ordinary outcome here, so its entries must not linger in the thread's
    // error queue.
    ERR_clear_error();
    // Returns before the fields are touched, so a failed import keeps the earlier key.
    if (!parsed) return 0;
    key.assign(source.data(), end);
    keySize = EVP_PKEY_get_bits(parsed.get());
    hasPrivateKey = isPrivate;
    return key.size();
}

namespace CryptographyExtensions {

bool TryImportRSAPublicKey(Rsa& rsa, ByteSpan source, size_t& bytesRead) {
    bytesRead = rsa.Import(source, false);
    return bytesRead > 0;
}

bool TryImportRSAPrivateKey(Rsa& rsa, ByteSpan source, size_t& bytesRead) {
    bytesRead = rsa.Import(source, true);
    return bytesRead > 0;
}

// A private key is expected to fail the public attempt, which leaves rsa as it was for the second
// one. bytesRead is that of the last attempt, and 0 when both fail.
bool TryImportRSAKey(Rsa& rsa, ByteSpan source, size_t& bytesRead, bool& importedPrivateKey) {
    importedPrivateKey = false;
    if (TryImportRSAPublicKey(rsa, source, bytesRead)) return true;
    importedPrivateKey = TryImportRSAPrivateKey(rsa, source, bytesRead);
    return importedPrivateKey;
}

}  // namespace CryptographyExtensions
}  // namespace Quorvel
