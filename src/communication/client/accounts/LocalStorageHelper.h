// The tokens that tie this installation to an account, kept in the preferences for each server type. They are encrypted
// under a key bound to the device, so a copied store is useless. A value that does not open while the key opens another
// is damaged and set aside alone; where the key opens none, the whole store is stale, and every value that it protects
// is deleted with the device key. For the main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "communication/client/accounts/AccountMessages.h"
#include "runtime/DateTime.h"
#include "runtime/Encoding.h"

namespace Quorvel::LocalStorageHelper {

/// The user id of an older login scheme; nothing writes it any more.
std::optional<std::string> TryGetUserId(const std::string& serverType);
void RemoveUserId(const std::string& serverType, bool removeDeviceKey);

std::vector<std::string> GetAllServerTypes();
void AddServerType(const std::string& serverType);
void RemoveServerType(const std::string& serverType);

ByteArray GetOrCreateAesKey();
/// A fresh initialisation vector in hex, then the AES-CBC cipher text in Base64.
std::string Encrypt(std::string_view plainText, ByteSpan key);
std::string Decrypt(std::string_view value, ByteSpan key);

/// The JSON web token with which the connection is opened.
namespace LoginToken {

struct ValidToken {
    std::string Token;
    DateTime Expiry;
};

std::string GetKey(const std::string& serverType);
/// Does not save.
void Store(const std::string& serverType, const std::string& token);
/// With none, that of every known type.
void Remove(const std::optional<std::string>& serverType);
std::optional<std::string> TryGet(const std::string& serverType);
/// Only a token that has begun and has at least three minutes left.
std::optional<ValidToken> TryGetValid(const std::string& serverType);
std::optional<std::string> TryGetPublicId(const std::string& serverType);

}  // namespace LoginToken

namespace AccountToken {

std::string GetKey(const std::string& serverType);
std::optional<AccountLoginToken> TryGet(const std::string& serverType);
/// True when it differs from the one stored before.
bool Replace(const AccountLoginToken& token, const std::string& serverType);
/// With none, that of every known type.
void Remove(const std::optional<std::string>& serverType, bool removeDeviceKey);

}  // namespace AccountToken
}  // namespace Quorvel::LocalStorageHelper
