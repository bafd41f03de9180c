// Checksums, digests, text encryption and the reversible scrambler. Nothing here keeps state, so any thread may call.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/texts/EncodingMode.h"
#include "runtime/Encoding.h"
#include "runtime/Errors.h"

namespace Quorvel {

class BinaryStream;

/// Simple only obscures. Symmetric is AES-CBC.
enum class CryptoAlgorithm { Simple = 0, Symetric = 1, Symmetric = 1 };

QUORVEL_EXCEPTION(CryptographicException, Exception, "A cryptographic operation failed.");

namespace CryptoHelper {

/// The CRC-32 of IEEE 802.3.
int64_t ComputeCrc32(std::string_view text);
/// A `count` of -1 means to the end.
int64_t ComputeCrc32(ByteSpan buffer, int offset = 0, int count = -1);

ByteArray Md5(ByteSpan bytes);
ByteArray Sha256(ByteSpan bytes);

std::string ComputeMd5(std::string_view text, EncodingMode encoding = EncodingMode::Utf8,
                       EncodingMode output = EncodingMode::Base16);
/// None for an empty stream.
std::optional<std::string> ComputeMd5(const BinaryStream& stream, int offset = 0, int count = -1,
                                      EncodingMode output = EncodingMode::Base16);

// Lower-case hex. Several texts are joined with nothing between them.
std::string ComputeMd5(bool toLower, std::initializer_list<std::string_view> texts);
std::string ComputeSha256(bool toLower, std::initializer_list<std::string_view> texts);
std::string ComputeHmacMd5(ByteSpan key, std::string_view text);

/// AES-CBC with PKCS#7 padding. The key has 16, 24 or 32 bytes; an empty `iv` means 16 zeros. A wrong key or damaged
/// input usually, though not always, raises CryptographicException.
ByteArray EncryptAes(ByteSpan key, ByteSpan plain, ByteSpan iv = {});
ByteArray DecryptAes(ByteSpan key, ByteSpan cipher, ByteSpan iv = {});

/// Text to Base64 and back. An empty value stays empty when encrypted, and is refused when decrypted.
std::string Encrypt(std::string_view key, std::string_view value, CryptoAlgorithm algorithm);
std::string Decrypt(std::string_view key, std::string_view cipherValue, CryptoAlgorithm algorithm);

/// Scrambles a range in place. It keeps out casual eyes, and no more.
void Encode(int64_t key, std::span<uint8_t> bytes, int offset, int length);
inline void Decode(int64_t key, std::span<uint8_t> bytes, int offset, int length) {
    Encode(key, bytes, offset, length);
}

/// Unscrambles a range whose key, in base 62, is also its CRC-32, and checks that. A key of 0 skips the check.
bool Decode(std::string_view key, std::span<uint8_t> bytes, int offset, int length, std::string& message);

}  // namespace CryptoHelper

/// Holds the key that CryptographyExtensions imported last.
class Rsa {
public:
    /// In bits; 0 before any import.
    int KeySize() const { return keySize; }
    bool HasPrivateKey() const { return hasPrivateKey; }
    /// PKCS#1, in DER.
    const ByteArray& Key() const { return key; }

    /// Returns how many bytes the key took, or 0 if `source` does not start with one of that kind.
    size_t Import(ByteSpan source, bool isPrivate);

private:
    ByteArray key;
    int keySize = 0;
    bool hasPrivateKey = false;
};

namespace CryptographyExtensions {
bool TryImportRSAPublicKey(Rsa& rsa, ByteSpan source, size_t& bytesRead);
bool TryImportRSAPrivateKey(Rsa& rsa, ByteSpan source, size_t& bytesRead);
/// Tries the public form first.
bool TryImportRSAKey(Rsa& rsa, ByteSpan source, size_t& bytesRead, bool& importedPrivateKey);
}  // namespace CryptographyExtensions

}  // namespace Quorvel
