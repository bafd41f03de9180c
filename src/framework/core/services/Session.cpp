#include "framework/core/services/Session.h"

#include <charconv>

#include "framework/core/CryptoHelper.h"
#include "framework/core/KeysManager.h"
#include "framework/core/NumberHelper.h"
#include "framework/core/TimeExtensions.h"
#include "framework/logging/Log.h"
#include "framework/serialization/Serializer.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

constexpr char Separator = '|';

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

/// The fields of a token, read from the left; a field past the end is missing.
class Fields {
public:
    explicit Fields(std::string_view text) : parts(Text::Split(text, Separator)) {}

    bool Has() const { return next < parts.size(); }
    std::string Peek() const { return Has() ? parts[next] : std::string(); }
    std::optional<std::string> Take() { return Has() ? std::optional(parts[next++]) : std::nullopt; }

private:
    std::vector<std::string> parts;
    size_t next = 0;
};

using Result = CmdResult<Ref<Session>, SessionParseError>;

Result Failure(SessionParseError error, std::string_view prefix, std::string_view field) {
    return Result(error, std::string(prefix) + std::string(field) + "'");
}

void RequireSeparatorFree(std::string_view value, std::string_view field) {
    if (value.find(Separator) != std::string_view::npos) {
        throw ArgumentException(Format("The session's {0} cannot hold '|'.", field), std::string(field));
    }
}

std::string ItemList(const std::vector<Item>& items) {
    if (items.empty()) return {};
    std::string list = "|";
    for (const Item& item : items) {
        for (const std::string_view text : {std::string_view(item.Name), std::string_view(item.Value)}) {
            if (text.find_first_of("|;:") != std::string_view::npos) {
                throw ArgumentException("A session item cannot hold '|', ';' or ':'.", "items");
            }
        }
        list += item.Name + ":" + item.Value + ";";
    }
    list.pop_back();
    return list;
}

std::optional<DateTime> AddTicks(DateTime from, int64_t ticks) {
    const int64_t base = from.Ticks();
    if (ticks > 0 ? base > DateTime::MaxValue.Ticks() - ticks : base < -ticks) return std::nullopt;
    return DateTime(base + ticks);
}

std::optional<DateTime> AddSeconds(DateTime from, int64_t seconds) {
    constexpr int64_t limit = INT64_MAX / TimeSpan::TicksPerSecond;
    if (seconds > limit || seconds < -limit) return std::nullopt;
    return AddTicks(from, seconds * TimeSpan::TicksPerSecond);
}

}  // namespace

Session::Session(Values values)
    : token(std::move(values.Token)),
      version(values.Version),
      userId(values.UserId),
      stage(std::move(values.Stage)),
      segment(std::move(values.Segment)),
      clientVersion(std::move(values.ClientVersion)),
      vendor(std::move(values.Vendor)),
      platform(values.Platform),
      country(std::move(values.Country)),
      language(std::move(values.Language)),
      created((values.Created - DateTimeHelper::MileniumValue).Ticks() / TimeSpan::TicksPerSecond),
      type(values.Type),
      items(std::move(values.Items)) {
    const int64_t seconds = (values.Expiration - values.Created).Ticks() / TimeSpan::TicksPerSecond;
    expiration = static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX));
}

Session::Session(int64_t userId, std::string clientVersion, std::string vendor)
    : Session(Values{.Version = V5,
                     .UserId = userId,
                     .ClientVersion = std::move(clientVersion),
                     .Vendor = std::move(vendor),
                     .Created = DateTime::UtcNow(),
                     .Expiration = DateTime::UtcNow() + TimeSpan::FromSeconds(3600)}) {}

DateTime Session::Created() const {
    return DateTimeHelper::MileniumValue + TimeSpan::FromTicks(created * TimeSpan::TicksPerSecond);
}

DateTime Session::Expiration() const {
    return Created() + TimeSpan::FromSeconds(expiration);
}

std::optional<std::string> Session::Claim(std::string_view key) const {
    for (const Item& item : items) {
        if (Text::EqualsIgnoreCase(item.Name, key)) return item.Value;
    }
    return std::nullopt;
}

std::string Session::Token() const {
    return token ? *token : ToTokenShort().value_or("");
}

void Session::SetCipherKey(const std::string& key, bool updateIfNullOrEmpty) {
    if (!key.empty() || updateIfNullOrEmpty) KeysManager::SetCipherAuth(key);
}

bool Session::DecryptToken(const std::string& token, std::string& authToken) {
    const std::string key = KeysManager::CipherAuth();
    if (key.empty() || token.empty()) {
        authToken = token;
        return true;
    }
    try {
        authToken = CryptoHelper::Decrypt(key, token, CryptoAlgorithm::Symetric);
        return true;
    } catch (...) {
        authToken.clear();
        return false;
    }
}

void Session::OnSerialize(Serializer& serializer) {
    serializer.String("token", token);
    serializer.Int16("version", version);
    serializer.Int64("userId", userId);
    serializer.String("vendor", vendor);
    serializer.String("stage", stage);
    serializer.String("segment", segment);
    serializer.String("clientVersion", clientVersion);
    serializer.Enum("platform", platform);
    serializer.Enum("type", type);
    serializer.String("country", country);
    serializer.String("language", language);
    DateTime createdTime = Created();
    DateTime expirationTime = Expiration();
    serializer.DateTime("created", createdTime);
    serializer.DateTime("expiration", expirationTime);
    serializer.List("items", items);
}

std::optional<std::string> Session::ToToken() const {
    if (version <= 0) return std::nullopt;
    if (version != V4 && version != V5) {
        throw ArgumentOutOfRangeException("version", Format("Not supported version '{0}'", version));
    }
    const std::string stageText = stage.value_or("");
    const std::string tokenText = token.value_or("");
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"vendor", vendor},   {"stage", stageText},   {"segment", segment}, {"clientVersion", clientVersion},
        {"country", country}, {"language", language}, {"token", tokenText}};
    for (const auto& [field, value] : texts) RequireSeparatorFree(value, field);
    const std::string list = ItemList(items);
    if (version == V5) {
        return Format("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}|{8}|{9}|{10}|{11}|{12}{13}", version, userId, vendor,
                      stage.value_or(""), segment, clientVersion, static_cast<int32_t>(platform),
                      static_cast<int32_t>(type), country, language, NumberHelper::Encode(created),
                      NumberHelper::Encode(expiration), token.value_or(""), list);
    }
    const int64_t createdTicks = Created().Ticks();
    return Format("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}|{8}|{9}|{10}{11}", version, userId, segment, clientVersion, vendor,
                  static_cast<int32_t>(platform), country, language, NumberHelper::Encode(createdTicks),
                  NumberHelper::Encode(Expiration().Ticks() - createdTicks), static_cast<int32_t>(type), list);
}

std::optional<std::string> Session::ToTokenShort() const {
    if (version <= 0) return std::nullopt;
    if (version == V5) {
        if (token) return token;
        return Format("{0}|{1}|{2}|{3}|{4}", version, userId, stage.value_or(""), segment,
                      NumberHelper::Encode(created));
    }
    if (version == V4) {
        return Format("{0}|{1}|{2}|{3}|{4}", version, userId, segment, language,
                      NumberHelper::Encode(Created().Ticks()));
    }
    throw ArgumentOutOfRangeException("version", Format("Not supported version '{0}'", version));
}

CmdResult<Ref<Session>, SessionParseError> Session::FromToken(std::string_view text) {
    if (text.empty()) return Result(SessionParseError::Empty, "Token is null/empty");
    Fields fields(text);
    const std::string versionField = fields.Peek();
    const auto version = ParseInteger<int16_t>(versionField);
    fields.Take();
    if (!version) return Failure(SessionParseError::SessionVersion, "Could not parse session version '", versionField);
    if (*version != V4 && *version != V5) {
        return Result(SessionParseError::SessionVersion, Format("Not supported session version '{0}'", *version));
    }
    Values values{.Version = *version};
    std::optional<Result> failure;
    const auto text_ = [&](std::string& target, SessionParseError error, std::string_view prefix) {
        if (failure) return;
        const auto field = fields.Take();
        if (!field) {
            failure = Failure(error, prefix, "");
            return;
        }
        target = *field;
    };
    const auto number = [&]<class T>(T& target, SessionParseError error, std::string_view prefix) {
        if (failure) return;
        const std::string field = fields.Peek();
        const auto parsed = fields.Take() ? ParseInteger<T>(field) : std::nullopt;
        if (!parsed) {
            failure = Failure(error, prefix, field);
            return;
        }
        target = *parsed;
    };
    const auto enumeration = [&]<class E>(E& target, SessionParseError error, std::string_view prefix) {
        int32_t value = 0;
        number(value, error, prefix);
        target = static_cast<E>(value);
    };
    std::string createdField;
    std::string expirationField;
    std::string stage;
    number(values.UserId, SessionParseError::UserId, "Could not parse userId '");
    if (*version == V5) {
        text_(values.Vendor, SessionParseError::Vendor, "Could not parse vendor '");
        text_(stage, SessionParseError::Stage, "Could not parse stage '");
        text_(values.Segment, SessionParseError::Segment, "Could not parse segment '");
        text_(values.ClientVersion, SessionParseError::ClientVersion, "Could not parse clientVersion '");
        enumeration(values.Platform, SessionParseError::PlatformType, "Could not parse platformType '");
        enumeration(values.Type, SessionParseError::UserType, "Could not parse type '");
        text_(values.Country, SessionParseError::Country, "Could not parse country '");
        text_(values.Language, SessionParseError::Language, "Could not parse language '");
        text_(createdField, SessionParseError::CreateTime, "Could not parse created '");
        text_(expirationField, SessionParseError::ExpireTime, "Could not parse expiration '");
        if (failure) return *failure;
        values.Stage = stage;
        if (auto inner = fields.Take(); inner && !inner->empty()) values.Token = std::move(*inner);
    } else {
        text_(values.Segment, SessionParseError::Segment, "Could not parse segment '");
        text_(values.ClientVersion, SessionParseError::ClientVersion, "Could not parse clientVersion '");
        text_(values.Vendor, SessionParseError::Vendor, "Could not parse vendor '");
        enumeration(values.Platform, SessionParseError::PlatformType, "Could not parse platformType '");
        text_(values.Country, SessionParseError::Country, "Could not parse country '");
        text_(values.Language, SessionParseError::Language, "Could not parse language '");
        text_(createdField, SessionParseError::CreateTime, "Could not parse created '");
        text_(expirationField, SessionParseError::ExpireTime, "Could not parse expiration '");
        enumeration(values.Type, SessionParseError::UserType, "Could not parse type '");
        if (failure) return *failure;
    }

    // The times are outside input too: a value past the calendar is the field's error, not an exception.
    const int64_t createdValue = NumberHelper::Decode(createdField);
    const int64_t expirationValue = NumberHelper::Decode(expirationField);
    const auto createdTime =
        *version == V5 ? AddSeconds(DateTimeHelper::MileniumValue, createdValue) : AddTicks(DateTime(), createdValue);
    if (!createdTime) return Failure(SessionParseError::CreateTime, "Could not parse created '", createdField);
    const auto expirationTime =
        *version == V5 ? AddSeconds(*createdTime, expirationValue) : AddTicks(*createdTime, expirationValue);
    if (!expirationTime) {
        return Failure(SessionParseError::ExpireTime, "Could not parse expiration '", expirationField);
    }
    values.Created = *createdTime;
    values.Expiration = *expirationTime;

    if (const auto list = fields.Take()) {
        for (const std::string& part : Text::Split(*list, ';')) {
            const std::vector<std::string> pieces = Text::Split(part, ':');
            if (pieces.size() < 2) {
                const Services::ServiceContext context(nullptr, Make<Session>(values));
                Log::Warning(Format("The session item '{0}' has no value and is skipped.", part), {}, {&context},
                             {"FromToken", "Session"});
                continue;
            }
            values.Items.emplace_back(pieces[0], pieces[1]);
        }
    }
    return Result(Make<Session>(std::move(values)));
}

}  // namespace Quorvel
