// The authenticated user of a service call, and the one line of text in which it travels: fields joined by '|',
// in the layout of version 4 or 5. The service side may keep that text enciphered with a process-wide key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/CmdResult.h"
#include "framework/core/Item.h"
#include "framework/core/services/ServiceContext.h"
#include "framework/serialization/ISerializable.h"

namespace Quorvel {

/// What was wrong with a token that did not parse.
enum class SessionParseError : int32_t {
    Unknown = 0,
    SessionVersion = 1,
    UserId = 2,
    Segment = 3,
    ClientVersion = 4,
    Vendor = 5,
    PlatformType = 6,
    Country = 7,
    Language = 8,
    Expiration = 9,
    UserType = 10,
    Empty = 11,
    Invalid = 12,
    Token = 13,
    Stage = 14,
    CreateTime = 15,
    ExpireTime = 16
};
ENUM_NAMES(SessionParseError, Unknown, SessionVersion, UserId, Segment, ClientVersion, Vendor, PlatformType, Country,
           Language, Expiration, UserType, Empty, Invalid, Token, Stage, CreateTime, ExpireTime);

class Session final : public IUserContext, public ISerializable {
public:
    static constexpr int16_t V4 = 4;
    static constexpr int16_t V5 = 5;

    struct Values {
        int16_t Version = V5;
        int64_t UserId = 0;
        /// Version 5 only.
        std::optional<std::string> Stage;
        std::string Segment;
        std::string ClientVersion;
        std::string Vendor;
        PlatformType Platform = PlatformType::Unknown;
        std::string Country;
        std::string Language;
        DateTime Created;
        DateTime Expiration;
        UserType Type = UserType::Guest;
        /// An opaque token carried by version 5.
        std::optional<std::string> Token;
        std::vector<Item> Items;
    };

    /// The times become whole seconds: created since 2000-01-01, expiration after created, never negative.
    explicit Session(Values values);
    /// Version 5, created now and valid for an hour.
    explicit Session(int64_t userId, std::string clientVersion = {}, std::string vendor = {});

    /// Stores the key of the enciphered tokens; an empty one only when asked to.
    static void SetCipherKey(const std::string& key, bool updateIfNullOrEmpty = false);
    /// Without a key, or for an empty token, the token as it is. False when it does not decipher.
    static bool DecryptToken(const std::string& token, std::string& authToken);
    /// A malformed field is the error of its row, never an exception.
    static CmdResult<Ref<Session>, SessionParseError> FromToken(std::string_view token);

    /// None for a session of version 0 or less. A text field holding '|', or an item name or value holding '|', ';'
    /// or ':', would shift the later fields and is the argument error.
    std::optional<std::string> ToToken() const;
    std::optional<std::string> ToTokenShort() const;

    int16_t Version() const { return version; }
    int64_t UserId() const override { return userId; }
    std::string Vendor() const override { return vendor; }
    std::string Stage() const override { return stage.value_or(""); }
    std::string Segment() const override { return segment; }
    std::string ClientVersion() const override { return clientVersion; }
    PlatformType Platform() const override { return platform; }
    std::string Country() const override { return country; }
    std::string Language() const override { return language; }
    UserType Type() const override { return type; }
    DateTime Created() const override;
    DateTime Expiration() const override;
    const std::vector<Item>& Items() const { return items; }
    /// The value of the first item of that name, ignoring case.
    std::optional<std::string> Claim(std::string_view key) const override;
    /// The inner token when there is one, else the short token.
    std::string Token() const;
    std::string SessionId() const override { return ToToken().value_or(""); }
    std::string SessionShortId() const override { return Token(); }
    std::string ToString(bool) const override { return SessionId(); }

    std::string ToString() const override { return SessionId(); }
    /// "created" and "expiration" are written as date-times; reading them back does not change the session.
    void OnSerialize(Serializer& serializer) override;

private:
    std::optional<std::string> token;
    int16_t version = 0;
    int64_t userId = 0;
    std::optional<std::string> stage;
    std::string segment;
    std::string clientVersion;
    std::string vendor;
    PlatformType platform = PlatformType::Unknown;
    std::string country;
    std::string language;
    /// Seconds since 2000-01-01.
    int64_t created = 0;
    /// Seconds after created.
    int32_t expiration = 0;
    UserType type = UserType::Guest;
    std::vector<Item> items;
};

}  // namespace Quorvel
