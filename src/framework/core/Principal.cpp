#include "framework/core/Principal.h"

#include "runtime/JsonValue.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

std::string UserIdentifier::SessionId() const {
    return values.SessionId.empty() ? values.SessionShortId : values.SessionId;
}

std::string UserIdentifier::SessionShortId() const {
    return values.SessionShortId.empty() ? values.SessionId : values.SessionShortId;
}

std::string UserIdentifier::ToString(bool) const {
    return JsonValue().Set("userId", values.UserId).Set("vendor", values.Vendor).ToString();
}

void UserIdentifier::SetSession(std::string session, std::string sessionShort) {
    values.SessionId = std::move(session);
    values.SessionShortId = std::move(sessionShort);
}

void UserIdentifier::Describe(TypeBuilder<UserIdentifier> type) {
    const auto value = [&]<auto Member>(std::string_view key) {
        return type.Property(
            key, [](UserIdentifier& self) { return self.values.*Member; },
            [](UserIdentifier& self, auto& read) { self.values.*Member = read; });
    };
    type.Fields(value.operator()<&Values::UserId>("userId"), value.operator()<&Values::Vendor>("vendor"),
                value.operator()<&Values::Country>("country"), value.operator()<&Values::Language>("language"),
                value.operator()<&Values::Stage>("stage"), value.operator()<&Values::Segment>("segment"),
                value.operator()<&Values::ClientVersion>("clientVersion"),
                value.operator()<&Values::Platform>("platform"));
}

}  // namespace Quorvel
