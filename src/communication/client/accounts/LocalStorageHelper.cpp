#include "communication/client/accounts/LocalStorageHelper.h"

#include <openssl/rand.h>

#include <algorithm>

#include "framework/core/CryptoHelper.h"
#include "framework/logging/Log.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "runtime/Json.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"

namespace Quorvel::LocalStorageHelper {
namespace {

constexpr std::string_view DEVICE_KEY = "__device_key__";
constexpr std::string_view SERVER_TYPES = "__server_types__";
constexpr size_t DEVICE_KEY_SIZE = 256;
constexpr size_t IV_SIZE = 16;
constexpr int ExpiryMarginMinutes = 3;

ByteArray StrongRandomBytes(size_t count) {
    ByteArray bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw CryptographicException("No random bytes.");
    return bytes;
}

std::string UserIdKey(const std::string& serverType) {
    return "__" + serverType + "__server_user_id__";
}

std::vector<std::string> OneOrAll(const std::optional<std::string>& serverType) {
    return serverType ? std::vector{*serverType} : GetAllServerTypes();
}

/// Drops every value that the storage key protects, and the device key: once one value no longer opens, none of them
/// does, as when the device's id or the device key changed. The other preferences, such as the player's answers and
/// settings, depend on neither and stay. `message` follows the key, and closes its quote.
void ClearStaleStore(const std::exception& error, const std::string& key, std::string_view message = "', clearing") {
    Log::Error(error, "Failed decrypting '" + key + std::string(message));
    Preferences::Delete(key);
    std::vector<std::string> types;
    try {
        types = GetAllServerTypes();
    } catch (const std::exception&) {
        // A list that cannot be read names no type; the damaged list itself is only names.
    }
    for (const std::string& type : types) {
        Preferences::Delete(LoginToken::GetKey(type));
        Preferences::Delete(AccountToken::GetKey(type));
        Preferences::Delete(UserIdKey(type));
    }
    Preferences::Delete(DEVICE_KEY);
    Preferences::Save();
}

std::optional<std::string> ReadEncrypted(const std::string& key) {
    const std::string value = Preferences::GetString(key);
    if (value.empty()) return std::nullopt;
    try {
        return Decrypt(value, GetOrCreateAesKey());
    } catch (const std::exception& error) {
        ClearStaleStore(error, key);
        return std::nullopt;
    }
}

void RemoveEntry(const std::string& key, const std::string& serverType, bool removeDeviceKey) {
    Preferences::Delete(key);
    RemoveServerType(serverType);
    if (removeDeviceKey) Preferences::Delete(DEVICE_KEY);
    Preferences::Save();
}

/// The payload of a web token, which may be in either Base64 alphabet and need not be padded.
JsonValue ReadClaims(std::string_view token) {
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos) throw FormatException("The login token has no payload.");
    token.remove_prefix(dot + 1);

    std::string payload(token.substr(0, token.find('.')));
    std::ranges::replace(payload, '-', '+');
    std::ranges::replace(payload, '_', '/');
    while (payload.size() % 4 != 0) payload += '=';
    return JsonValue(JsonValue::Parse(AsText(Base64::Decode(payload))).AsObject());
}

DateTime DateOf(const JsonValue& claim) {
    return DateTime::FromUnixSeconds(claim.IsNull() ? 0 : claim.AsInteger());
}

}  // namespace

std::optional<std::string> TryGetUserId(const std::string& serverType) {
    if (!Preferences::Has(DEVICE_KEY)) GetOrCreateAesKey();
    return ReadEncrypted(UserIdKey(serverType));
}

void RemoveUserId(const std::string& serverType, bool removeDeviceKey) {
    RemoveEntry(UserIdKey(serverType), serverType, removeDeviceKey);
}

std::vector<std::string> GetAllServerTypes() {
    return FromJson<std::vector<std::string>>(Preferences::GetString(SERVER_TYPES, "[]"));
}

void AddServerType(const std::string& serverType) {
    auto types = GetAllServerTypes();
    if (std::ranges::count(types, serverType) == 0) types.push_back(serverType);
    Preferences::SetString(SERVER_TYPES, ToJson(types));
}

void RemoveServerType(const std::string& serverType) {
    auto types = GetAllServerTypes();
    if (std::erase(types, serverType) > 0) Preferences::SetString(SERVER_TYPES, ToJson(types));
}

ByteArray GetOrCreateAesKey() {
    if (!Preferences::Has(DEVICE_KEY)) {
        Preferences::SetString(DEVICE_KEY, Base64::Encode(StrongRandomBytes(DEVICE_KEY_SIZE)));
        Preferences::Save();
    }
    std::string material = Device::UniqueId();
    material += AsText(Base64::Decode(Preferences::GetString(DEVICE_KEY)));
    material += Settings::Get("keys.local_storage_phrase");
    material += Device::AppId;
    return CryptoHelper::Sha256(AsBytes(material));
}

std::string Encrypt(std::string_view plainText, ByteSpan key) {
    const ByteArray iv = StrongRandomBytes(IV_SIZE);
    return Hex::EncodeUpper(iv) + Base64::Encode(CryptoHelper::EncryptAes(key, AsBytes(plainText), iv));
}

std::string Decrypt(std::string_view value, ByteSpan key) {
    constexpr size_t ivDigits = 2 * IV_SIZE;
    if (value.size() < ivDigits) throw FormatException("The encrypted value is too short.");
    const ByteArray plain =
        CryptoHelper::DecryptAes(key, Base64::Decode(value.substr(ivDigits)), Hex::Decode(value.substr(0, ivDigits)));

    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::string_view text = AsText(plain);
    return std::string(text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text);
}

std::string LoginToken::GetKey(const std::string& serverType) {
    return "__" + serverType + "__server_login_token__";
}

void LoginToken::Store(const std::string& serverType, const std::string& token) {
    AddServerType(serverType);
    Preferences::SetString(GetKey(serverType), Encrypt(token, GetOrCreateAesKey()));
}

void LoginToken::Remove(const std::optional<std::string>& serverType) {
    for (const std::string& type : OneOrAll(serverType)) Preferences::Delete(GetKey(type));
    Preferences::Save();
}

std::optional<std::string> LoginToken::TryGet(const std::string& serverType) {
    return ReadEncrypted(GetKey(serverType));
}

std::optional<LoginToken::ValidToken> LoginToken::TryGetValid(const std::string& serverType) {
    const auto token = TryGet(serverType);
    if (!token) return std::nullopt;
    try {
        const JsonValue claims = ReadClaims(*token);
        const DateTime expiry = DateOf(claims["exp"]);
        const DateTime now = DateTime::UtcNow();
        if (DateOf(claims["nbf"]) > now || now + TimeSpan::FromMinutes(ExpiryMarginMinutes) > expiry)
            return std::nullopt;
        return ValidToken{*token, expiry};
    } catch (const std::exception& error) {
        Log::Error(error, "The stored login token cannot be read");
        return std::nullopt;
    }
}

std::optional<std::string> LoginToken::TryGetPublicId(const std::string& serverType) {
    const auto token = TryGet(serverType);
    if (!token) return std::nullopt;
    try {
        const std::string publicId = ReadClaims(*token)["unique_name"].AsString();
        if (Text::IsBlank(publicId)) return std::nullopt;
        return publicId;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string AccountToken::GetKey(const std::string& serverType) {
    return "__" + serverType + "__server_account_login_token__";
}

std::optional<AccountLoginToken> AccountToken::TryGet(const std::string& serverType) {
    const std::string key = GetKey(serverType);
    try {
        if (Preferences::Has(key)) {
            return FromJson<AccountLoginToken>(Decrypt(Preferences::GetString(key), GetOrCreateAesKey()));
        }
    } catch (const std::exception& error) {
        ClearStaleStore(error, key, "', clearing and trying again");
    }
    AddServerType(serverType);
    return std::nullopt;
}

bool AccountToken::Replace(const AccountLoginToken& token, const std::string& serverType) {
    AddServerType(serverType);
    const auto previous = TryGet(serverType);
    Preferences::SetString(GetKey(serverType), Encrypt(ToJson(token), GetOrCreateAesKey()));
    Preferences::Save();
    return previous != token;
}

void AccountToken::Remove(const std::optional<std::string>& serverType, bool removeDeviceKey) {
    for (const std::string& type : OneOrAll(serverType)) RemoveEntry(GetKey(type), type, removeDeviceKey);
}

}  // namespace Quorvel::LocalStorageHelper
