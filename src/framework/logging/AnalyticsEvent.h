// One usage event: a list of 19 entries in fixed places, so that it travels as a JSON array.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/serialization/CustomList.h"

namespace Quorvel {

class IUserContext;

/// What an event says besides its action and category. The last four are filled from the user when left empty.
struct AnalyticsValues {
    int64_t V1 = 0;
    int64_t V2 = 0;
    int64_t V3 = 0;
    int64_t V4 = 0;
    std::string S1;
    std::string S2;
    std::string S3;
    std::string S4;
    Ref<ISerializable> Data;
    std::string Platform;
    std::string Component;
    std::string Session;
    int64_t UserId = 0;
};

/// An empty text is stored as null. The getters answer their default for an entry that a short record lacks.
class AnalyticsEvent : public CustomList {
public:
    enum Index {
        CLIENT_TIME_INDEX,
        USER_ID_INDEX,
        VENDOR_INDEX,
        COUNTRY_INDEX,
        PLATFORM_INDEX,
        CATEGORY_INDEX,
        SESSION_INDEX,
        ACTION_INDEX,
        V1_INDEX,
        V2_INDEX,
        V3_INDEX,
        V4_INDEX,
        S1_INDEX,
        S2_INDEX,
        S3_INDEX,
        S4_INDEX,
        DATA_INDEX,
        COMPONENT_INDEX,
        VERSION_INDEX,
        MAX_INDEX = VERSION_INDEX
    };

    static constexpr std::array<std::string_view, MAX_INDEX + 1> NAMES{
        "client_time", "user_id", "vendor", "country", "platform", "category", "session", "action",    "v1",     "v2",
        "v3",          "v4",      "s1",     "s2",      "s3",       "s4",       "data",    "component", "version"};

    /// With no entries, to be read into.
    AnalyticsEvent() = default;
    /// Needs at least 19 items.
    explicit AnalyticsEvent(const CustomList& collection);
    /// Its texts are taken from the values, which a caller that keeps them copies.
    AnalyticsEvent(std::string_view category, std::string_view action, AnalyticsValues values = {},
                   int16_t version = 0);
    /// The user, if there is one, gives the id, vendor, country, platform, session and component.
    AnalyticsEvent(const Ref<IUserContext>& user, std::string_view category, std::string_view action,
                   AnalyticsValues values = {}, int16_t version = 0);

    /// The device's local time when the event was made.
    DateTime ClientTime() const { return Entry(CLIENT_TIME_INDEX).AsDateTime(); }
    int64_t UserId() const { return Entry(USER_ID_INDEX).Convert<int64_t>(); }
    std::string Vendor() const { return Entry(VENDOR_INDEX).AsString(); }
    std::string Country() const { return Entry(COUNTRY_INDEX).AsString(); }
    std::string Platform() const { return Entry(PLATFORM_INDEX).AsString(); }
    std::string Category() const { return Entry(CATEGORY_INDEX).AsString(); }
    std::string Session() const { return Entry(SESSION_INDEX).AsString(); }
    std::string Action() const { return Entry(ACTION_INDEX).AsString(); }
    int64_t V1() const { return Entry(V1_INDEX).Convert<int64_t>(); }
    int64_t V2() const { return Entry(V2_INDEX).Convert<int64_t>(); }
    int64_t V3() const { return Entry(V3_INDEX).Convert<int64_t>(); }
    int64_t V4() const { return Entry(V4_INDEX).Convert<int64_t>(); }
    std::string S1() const { return Entry(S1_INDEX).AsString(); }
    std::string S2() const { return Entry(S2_INDEX).AsString(); }
    std::string S3() const { return Entry(S3_INDEX).AsString(); }
    std::string S4() const { return Entry(S4_INDEX).AsString(); }
    Ref<ISerializable> Data() const { return As<ISerializable>(Entry(DATA_INDEX).AsObject()); }
    /// The client's version.
    std::string Component() const { return Entry(COMPONENT_INDEX).AsString(); }
    int16_t Version() const { return Entry(VERSION_INDEX).Convert<int16_t>(); }

    /// For the text entries; any other is replaced with Set.
    void SetText(Index index, std::string_view text) { Set(index, CustomValue::TextOrNull(text)); }
    void SetText(Index index, const char* text) { SetText(index, std::string_view(text)); }
    /// Keeps the text itself, as a user's texts come, made for it.
    void SetText(Index index, std::string&& text) {
        Set(index, text.empty() ? CustomValue() : CustomValue(std::move(text)));
    }

    /// A line "name: value" for each entry that is not null, but for the client time.
    std::string ToString() const override;

    // No entries, and never serialized: a server sets them on arrival.
    DateTime ServerTime;
    std::string IP;

private:
    CustomValue Entry(Index index) const { return index < Count() ? GetValue(index) : CustomValue(); }
};

}  // namespace Quorvel
