/*
 * Checks the text form of a session. A Session is built from claims or from a user id and version,
 * written with ToToken, and parsed by FromToken, which returns either a session or an error naming
 * the bad field. The fields are separated by "|", and the trailing items by ";" with ":" between
 * name and value, so both directions depend on the same field order. Changing that order breaks
 * the handwritten tokens here as well as the round trip.
 */
#include <gtest/gtest.h>

#include "framework/core/KeysManager.h"
#include "framework/core/TimeExtensions.h"
#include "framework/core/services/Session.h"
#include "framework/serialization/JsonSerializer.h"

namespace Quorvel {
namespace {

// Builds the same claims for both versions except for the stage, which is set for V5 and left out
// for V4. A V4 session therefore has to read back an empty stage.
Session::Values Claims(int16_t version) {
    const DateTime created = DateTimeHelper::MileniumValue + TimeSpan::FromSeconds(800'000'000);
    return {.Version = version,
            .UserId = 42,
            .Stage = version == Session::V5 ? std::optional<std::string>("beta") : std::nullopt,
            .Segment = "eu",
            .ClientVersion = "1.2.3",
            .Vendor = "device",
            .Platform = PlatformType::Android,
            .Country = "CZ",
            .Language = "cs",
            .Created = created,
            .Expiration = created + TimeSpan::FromHours(2),
            .Type = UserType::Tester,
            .Items = {Item("pk", "profile"), Item("role", "x")}};
}

TEST(Session, ATokenReadsBackAsTheSessionItWasWrittenFrom) {
    for (const int16_t version : {Session::V4, Session::V5}) {
        const Session written(Claims(version));
        const auto token = written.ToToken();
        ASSERT_TRUE(token);
        const auto read = Session::FromToken(*token);
        // This must stay an ASSERT: it leaves the test before Value() is dereferenced on a failed
        // parse.
        ASSERT_FALSE(read.HasError()) << read.Error().Message;
        const Session& session = *read.Value();
        EXPECT_EQ(session.ToToken(), token);
        EXPECT_EQ(session.Created(), written.Created());
        EXPECT_EQ(session.Expiration(), written.Created() + TimeSpan::FromHours(2));
        EXPECT_EQ(session.Platform(), PlatformType::Android);
        EXPECT_EQ(session.Type(), UserType::Tester);
        // The item was stored as "pk", so the lookup by name ignores case.
        EXPECT_EQ(session.Claim("PK"), "profile");
        EXPECT_EQ(session.Stage(), version == Session::V5 ? "beta" : "");
        EXPECT_EQ(static_cast<const ISerializable&>(session).ToString(), *token);
    }
    const std::string json = SerializerExtensions::ToJson(Make<Session>(Claims(Session::V5)));
    EXPECT_NE(json.find("\"userId\":42"), std::string::npos) << json;
    EXPECT_NE(json.find("\"items\":[{\"name\":\"pk\",\"value\":\"profile\"}"), std::string::npos) << json;
    // The next check alone would also match three bars, since "|||pk" contains "||pk". Together
    // the two pin exactly one empty field before the items.
    EXPECT_EQ(Session(Claims(Session::V5)).ToToken()->find("|||pk:profile;role:x"), std::string::npos);
    EXPECT_NE(Session(Claims(Session::V5)).ToToken()->find("||pk:profile;role:x"), std::string::npos)
        << "no inner token: an empty field before the items";
}

TEST(Session, AFieldThatWouldShiftTheLayoutIsRefused) {
    auto forged = Claims(Session::V5);
    // Written as it stands, the bar would end the field early and move the later fields by one
    // place.
    forged.Vendor = "device|3";
    EXPECT_THROW(Session(forged).ToToken(), ArgumentException);
    auto item = Claims(Session::V5);
    // Here the semicolon would end the item and turn the rest into a second item named "type".
    item.Items = {Item("pk", "a;type:5")};
    EXPECT_THROW(Session(item).ToToken(), ArgumentException);
}

TEST(Session, AMalformedTokenNamesItsField) {
    const std::string full = *Session(Claims(Session::V5)).ToToken();
    // Adding 3 keeps "|cs" but drops the bar after it, so the token ends with the language. The
    // cases below then append their own created and expiration fields.
    const std::string upToLanguage = full.substr(0, full.find("|cs|") + 3);
    // Parsing stops at the first bad field from the left. In the last case "1" passes as the
    // created time, so the error must name the expiration.
    for (const auto& [token, error, message] : std::vector<std::tuple<std::string, SessionParseError, std::string>>{
             {"", SessionParseError::Empty, "Token is null/empty"},
             {"6|1", SessionParseError::SessionVersion, "Not supported session version '6'"},
             {"x|1", SessionParseError::SessionVersion, "Could not parse session version 'x'"},
             {"5|abc", SessionParseError::UserId, "Could not parse userId 'abc'"},
             {"5|1|v|s|g|c|x", SessionParseError::PlatformType, "Could not parse platformType 'x'"},
             {upToLanguage, SessionParseError::CreateTime, "Could not parse created ''"},
             {upToLanguage + "|ZZZZZZZZZZZ|1", SessionParseError::CreateTime, "Could not parse created 'ZZZZZZZZZZZ'"},
             {upToLanguage + "|1|ZZZZZZZZZZZ", SessionParseError::ExpireTime,
              "Could not parse expiration 'ZZZZZZZZZZZ'"}}) {
        const auto read = Session::FromToken(token);
        ASSERT_TRUE(read.HasError()) << token;
        EXPECT_EQ(read.Error().Type, error) << token;
        EXPECT_EQ(read.Error().Message, message) << token;
    }
}

TEST(Session, AnItemWithoutAValueIsSkipped) {
    // "broken" has no colon and is dropped without failing the parse, which leaves two of the
    // three items.
    const auto read = Session::FromToken("5|7|v|s|g|c|3|0|CZ|cs|1|2||pk:a;broken;b:c");
    ASSERT_FALSE(read.HasError());
    EXPECT_EQ(read.Value()->Items().size(), 2u);
    EXPECT_FALSE(read.Value()->ToToken()->empty());
}

TEST(Session, AGuestSessionLastsAnHourAndIsKnownByItsShortToken) {
    const Session guest(5, "1.0");
    EXPECT_EQ(guest.Expiration() - guest.Created(), TimeSpan::FromHours(1));
    EXPECT_EQ(guest.Token(), guest.ToTokenShort());
    std::string plain;
    KeysManager::SetCipherAuth("");
    EXPECT_TRUE(Session::DecryptToken("abc", plain));
    EXPECT_EQ(plain, "abc");
}

}  // namespace
}  // namespace Quorvel
