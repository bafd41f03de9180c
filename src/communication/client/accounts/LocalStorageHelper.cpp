#include "communication/client/accounts/LocalStorageHelper.h"

#include <openssl/rand.h>

#include <algorithm>
#include <exception>
#include <functional>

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

/// The keys of the values that the storage key protects, of the known server types and of `serverType`.
std::vector<std::string> EncryptedKeys(const std::string& serverType) {
    std::vector<std::string> types = GetAllServerTypes();
    if (std::ranges::count(types, serverType) == 0) types.push_back(serverType);
    std::vector<std::string> keys;
    for (const std::string& type : types) {
        keys.push_back(LoginToken::GetKey(type));
        keys.push_back(AccountToken::GetKey(type));
        keys.push_back(UserIdKey(type));
    }
    return keys;
}

/// Whether the storage key opens a stored value other than the one under `except`: then that one alone is damaged,
/// where a key that opens none shows a stale store.
bool OpensAnotherValue(const std::string& serverType, const std::string& except, ByteSpan storageKey) {
    for (const std::string& key : EncryptedKeys(serverType)) {
        const std::string value = key == except ? std::string() : Preferences::GetString(key);
        if (value.empty()) continue;
        try {
            Decrypt(value, storageKey);
            return true;
        } catch (const std::exception&) {
            // This one does not open either.
        }
    }
    return false;
}

/// Drops every value that the storage key protects, and the device key: once no value opens any more, none will, as
/// when the device's id or the device key changed. The other preferences, such as the player's answers and settings,
/// depend on neither and stay. `message` follows the key of `serverType` that failed, and closes its quote.
void ClearStaleStore(const std::exception& error, const std::string& serverType, const std::string& key,
                     std::string_view message) {
    Log::Error(error, "Failed decrypting '" + key + std::string(message));
    for (const std::string& stale : EncryptedKeys(serverType)) Preferences::Delete(stale);
    Preferences::Delete(DEVICE_KEY);
    Preferences::Save();
}

/// Hands the plain text of the value stored under `key`, of the server type `serverType`, to `take`, which throws on
/// one that it cannot take. A value that does not open while another does is damaged: the preferences set it aside
/// alone, and the tokens that still open stay. Where none opens, the store is stale and cleared. `staleMessage` is
/// ClearStaleStore's.
void ReadEncrypted(const std::string& serverType, const std::string& key,
                   const std::function<void(const std::string&)>& take, std::string_view staleMessage = "', clearing") {
    if (!Preferences::Has(key)) return;
    // Made before the value is read, so that a failure to make it never counts against the value.
    const ByteArray storageKey = GetOrCreateAesKey();
    std::exception_ptr stale;
    Preferences::ReadText(key, [&](const std::string& value) {
        std::string plain;
        try {
            plain = Decrypt(value, storageKey);
        } catch (const std::exception&) {
            if (OpensAnotherValue(serverType, key, storageKey)) throw;
            stale = std::current_exception();
            return;
        }
        take(plain);
    });
    if (!stale) return;
    try {
        std::rethrow_exception(stale);
    } catch (const std::exception& error) {
        ClearStaleStore(error, serverType, key, staleMessage);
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
    std::optional<std::string> userId;
    ReadEncrypted(serverType, UserIdKey(serverType), [&](const std::string& plain) { userId = plain; });
    return userId;
}

void RemoveUserId(const std::string& serverType, bool removeDeviceKey) {
    RemoveEntry(UserIdKey(serverType), serverType, removeDeviceKey);
}

std::vector<std::string> GetAllServerTypes() {
    const auto types = Preferences::Parse<std::vector<std::string>>(
        SERVER_TYPES, [](const std::string& text) { return FromJson<std::vector<std::string>>(text); });
    return types.value_or(std::vector<std::string>());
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
    auto deviceKey =
        Preferences::Parse<ByteArray>(DEVICE_KEY, [](const std::string& text) { return Base64::Decode(text); });
    if (!deviceKey) {
        deviceKey = StrongRandomBytes(DEVICE_KEY_SIZE);
        Preferences::SetString(DEVICE_KEY, Base64::Encode(*deviceKey));
        Preferences::Save();
    }
    std::string material = Device::UniqueId();
    material += AsText(*deviceKey);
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

    // With no authentication code, a key that no longer matches passes the padding check about once in 256 values
    // and opens to random bytes; these are not UTF-8, which every value written here is.
    const std::string_view text = Text::WithoutByteOrderMark(AsText(plain));
    if (!Text::IsValidUtf8(text)) throw FormatException("The value does not open to text: its key no longer matches.");
    return std::string(text);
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
    std::optional<std::string> token;
    ReadEncrypted(serverType, GetKey(serverType), [&](const std::string& plain) { token = plain; });
    return token;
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
    std::optional<AccountLoginToken> token;
    // A record that opens but does not parse is damaged, whatever else opens.
    ReadEncrypted(
        serverType, GetKey(serverType), [&](const std::string& plain) { token = FromJson<AccountLoginToken>(plain); },
        "', clearing and trying again");
    if (!token) AddServerType(serverType);
    return token;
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
