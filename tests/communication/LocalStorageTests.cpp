/*
 * Tests how login and account tokens are kept encrypted in the preferences, and what survives when
 * they cannot be opened. Values are sealed with a storage key that depends on the device key and
 * the device id, so losing either makes a whole store unreadable, while one damaged value must
 * cost only itself. The damage tests store tokens first, then spoil something and read, since it
 * is the read that finds the damage and clears up.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "communication/client/accounts/LocalStorageHelper.h"
#include "framework/core/CryptoHelper.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/Text.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel::LocalStorageHelper {
namespace {

class LocalStorage : public FrameworkTest {
protected:
    LocalStorage() { Device::SetDataFolder({}); }

    /// In the URL-safe alphabet; the public id makes sure that its own characters occur.
    static std::string WebToken(int64_t beginsIn, int64_t expiresIn) {
        const int64_t now = DateTime::UtcNow().ToUnixSeconds();
        std::string payload = Base64::Encode(
            AsBytes(Format(R"({{"nbf":{0},"exp":{1},"unique_name":">>>???"}})", now + beginsIn, now + expiresIn)));
        // The public id begins after 50 bytes of the payload and gives the groups OiI+ and Pj4/,
        // so both replacements have work to do; the 58 bytes in all also leave padding to remove.
        std::ranges::replace(payload, '+', '-');
        std::ranges::replace(payload, '/', '_');
        std::erase(payload, '=');
        return "head." + payload + ".signature";
    }
};

TEST_F(LocalStorage, ALoginTokenIsValidFromItsStartUntilThreeMinutesBeforeItsEnd) {
    // With exactly 180 seconds left a token is valid, with 179 it is not, nor is one that starts a
    // second from now. Text that is no token gives no value instead of an exception. The first
    // case needs the clock to stand still between making the token and reading it.
    const std::pair<std::string, bool> cases[] = {
        {WebToken(0, 180), true}, {WebToken(0, 179), false}, {WebToken(1, 999), false}, {"no-dots", false}};
    for (const auto& [token, isValid] : cases) {
        LoginToken::Store("stage", token);
        EXPECT_EQ(LoginToken::TryGetValid("stage").has_value(), isValid) << token;
    }
    // Ended already, yet the public id can be read: that call does not look at the times.
    LoginToken::Store("stage", WebToken(0, 0));
    EXPECT_EQ(LoginToken::TryGetPublicId("stage"), ">>>???");
    EXPECT_EQ(LoginToken::TryGet("production"), std::nullopt);
}

TEST_F(LocalStorage, AValueIsItsVectorInHexThenItsCiphertextAndAnythingElseThrows) {
    const ByteArray key = GetOrCreateAesKey();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(GetOrCreateAesKey(), key) << "The same device key gives the same storage key";
    const std::string first = Encrypt("h\u00e9llo", key);
    const std::string second = Encrypt("h\u00e9llo", key);
    EXPECT_NE(first, second) << "Each value draws its own vector";
    // Sixteen vector bytes give 32 upper-case digits; lower case is accepted when reading.
    EXPECT_EQ(first.substr(0, 32), Text::ToUpper(first.substr(0, 32)));
    EXPECT_EQ(Decrypt(Text::ToLower(first.substr(0, 32)) + first.substr(32), key), "h\u00e9llo");
    EXPECT_EQ(Decrypt(second, key), "h\u00e9llo");

    // In order: nothing, a vector one digit short, digits that are not hex, a ciphertext that is
    // not Base64, and a vector with no ciphertext after it.
    for (const std::string& damaged : {std::string(), first.substr(0, 31), "ZZ" + first.substr(2),
                                       first.substr(0, 32) + "!!!!", first.substr(0, 32)}) {
        EXPECT_THROW(Decrypt(damaged, key), Exception) << damaged;
    }
    // AES takes keys of 16, 24 or 32 bytes.
    EXPECT_THROW(Decrypt(first, ByteArray(31, 7)), Exception);
}

// Some vector always passes the padding check under another key; what it opens to is not text.
TEST_F(LocalStorage, AValueReadWithAnotherKeyThrowsWhateverItsVector) {
    const ByteArray key(32, 1);
    const ByteArray other(32, 2);
    ByteArray iv(16, 3);
    const std::string cipher =
        Base64::Encode(CryptoHelper::EncryptAes(key, AsBytes(std::string_view("open sesame")), iv));
    // The text fills one padded block, and the vector's last byte is combined by XOR with that
    // block's last byte. The 256 values thus give every possible ending, one of them 01, which
    // passes as padding of one byte.
    for (int last = 0; last < 256; ++last) {
        iv.back() = static_cast<uint8_t>(last);
        EXPECT_THROW(Decrypt(Hex::EncodeUpper(iv) + cipher, other), Exception) << last;
    }
}

TEST_F(LocalStorage, TokensLieEncryptedInAFileOnlyItsOwnerCanRead) {
    namespace fs = std::filesystem;
    EXPECT_TRUE(AccountToken::Replace({"open sesame"}, "stage"));
    EXPECT_FALSE(AccountToken::Replace({"open sesame"}, "stage"));
    // Writes what is still pending, as the loop reads the files themselves.
    Files::Flush();

    int stores = 0;
    for (const auto& file : fs::directory_iterator(Device::DataFolder())) {
        const std::string content = Files::Read(file.path());
        if (content.find("__device_key__") == std::string::npos) continue;
        ++stores;
        EXPECT_THAT(content, testing::Not(testing::HasSubstr("sesame")));
        EXPECT_EQ(file.status().permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    // Without this count, a loop that found no store would pass too.
    EXPECT_EQ(stores, 1);

    AccountToken::Remove(std::nullopt, false);
    EXPECT_THAT(GetAllServerTypes(), testing::IsEmpty());
    EXPECT_EQ(AccountToken::TryGet("stage"), std::nullopt);
}

TEST_F(LocalStorage, AStoreWhoseKeyNoLongerOpensLosesTheTokensAndKeepsTheOtherPreferences) {
    // Three ways to lose the key: another device id, no device key, and one that cannot be
    // decoded.
    const std::vector<std::function<void()>> damages{
        [] { Files::Write(Device::DataFolder() + "/device_id", "another device"); },
        [] { Preferences::Delete("__device_key__"); },
        [] { Preferences::SetString("__device_key__", "not Base64!"); },
    };
    for (size_t damage = 0; damage < damages.size(); ++damage) {
        SCOPED_TRACE(damage);
        AccountToken::Replace({"open sesame"}, "stage");
        LoginToken::Store("stage", WebToken(0, 999));
        LoginToken::Store("production", WebToken(0, 999));
        Preferences::SetInt("volume", 3);
        damages[damage]();

        EXPECT_EQ(LoginToken::TryGet("stage"), std::nullopt);
        EXPECT_TRUE(Preferences::Has("volume")) << "The question that the player answered is not asked again";
        // Nothing has read this token yet, but it went with the first failed read.
        EXPECT_FALSE(Preferences::Has(LoginToken::GetKey("production"))) << "It opens with the same key";
        EXPECT_EQ(AccountToken::TryGet("stage"), std::nullopt);
        EXPECT_TRUE(log.Contains("Failed decrypting"));

        LoginToken::Store("stage", WebToken(0, 999));
        EXPECT_TRUE(LoginToken::TryGet("stage")) << "A new token is kept";
    }
}

// A value that does not open, or opens to no record, while the key opens another is damaged: it alone is set aside and
// the file named with its key, and the secret that it may hold is never shown.
TEST_F(LocalStorage, ADamagedValueIsSetAsideAloneWhileTheKeyStillOpensTheOthers) {
    // Functions, so that the key is asked for in the round that uses it. The first gives no
    // ciphertext at all, the second opens to a record cut short, the third was sealed with a
    // different key.
    const std::vector<std::function<std::string()>> damaged{
        [] { return std::string("x"); },
        [] { return Encrypt("{\"Token\":\"open sesame", GetOrCreateAesKey()); },
        [] { return Encrypt("open sesame", ByteArray(32, 7)); },
    };
    for (size_t damage = 0; damage < damaged.size(); ++damage) {
        SCOPED_TRACE(damage);
        AccountToken::Replace({"open sesame"}, "stage");
        LoginToken::Store("stage", WebToken(0, 999));
        Preferences::SetString(AccountToken::GetKey("stage"), damaged[damage]());

        EXPECT_EQ(AccountToken::TryGet("stage"), std::nullopt);
        EXPECT_FALSE(Preferences::Has(AccountToken::GetKey("stage")));
        EXPECT_TRUE(LoginToken::TryGet("stage")) << "The login token still opens";
        EXPECT_TRUE(log.Contains("The preference '__stage__server_account_login_token__' in " + Device::DataFolder() +
                                 "/preferences.json cannot be read"));
        EXPECT_FALSE(log.Contains("Failed decrypting"));
        EXPECT_FALSE(log.Contains("sesame"));
    }
    Preferences::SetString("__server_types__", "[\"stage\"");
    EXPECT_THAT(GetAllServerTypes(), testing::IsEmpty());
    AccountToken::Replace({"open sesame"}, "stage");
    EXPECT_THAT(GetAllServerTypes(), testing::ElementsAre("stage")) << "A damaged list is begun anew";
}

// The login stores a new token once a stale store is cleared; the account token read next must not clear it again,
// even where the list of server types was lost with the device key.
TEST_F(LocalStorage, ATokenStoredAfterAStaleStoreIsClearedStays) {
    AccountToken::Replace({"open sesame"}, "stage");
    LoginToken::Store("stage", WebToken(0, 999));
    Preferences::Delete("__server_types__");
    Preferences::Delete("__device_key__");

    // This read clears the store. The account token has to go too, although no list names its
    // server type any longer.
    EXPECT_EQ(LoginToken::TryGet("stage"), std::nullopt);
    EXPECT_FALSE(Preferences::Has(AccountToken::GetKey("stage"))) << "It opens with the same key";
    LoginToken::Store("stage", WebToken(0, 999));
    EXPECT_EQ(AccountToken::TryGet("stage"), std::nullopt);
    EXPECT_TRUE(LoginToken::TryGet("stage"));
}

TEST_F(LocalStorage, AccountBodiesLeaveOutDefaultsAndRefuseAMissingResult) {
    EXPECT_EQ(ToJson(AccountLoginRequest{{{"t"}, "v"}}),
              R"({"LoginInfo":{"LoginToken":{"Token":"t"},"VendorId":"v"}})");
    // The response's key is in lower case here, and 1 reads as Success; a missing result must
    // throw, so that it is not taken for some default.
    EXPECT_EQ(FromJson<AccountLoginResponse>(R"({"result":1})").Result, AccountLoginResult::Success);
    EXPECT_THROW(FromJson<AccountLoginResponse>("{}"), Exception);
    EXPECT_THROW(AccountLink(" ", "id"), ArgumentException);
}

}  // namespace
}  // namespace Quorvel::LocalStorageHelper
