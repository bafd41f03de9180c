// One log record: a list of 14 entries in fixed places, so that it travels as a JSON array.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/logging/Log.h"
#include "framework/serialization/CustomList.h"

namespace Quorvel {

class LogMessage : public CustomList {
public:
    static constexpr int Size = 14;

    /// An empty text is stored as null.
    struct Values {
        int64_t UserId = 0;
        std::string Vendor;
        std::string Session;
        std::string Country;
        std::string Platform;
        LogMessageType Type = LogMessageType::None;
        std::string IP;
        std::string Header;
        std::string Message;
        std::string Trace;
        std::string Component;
        std::string Server;
    };

    /// With no entries, to be read into.
    LogMessage() = default;
    /// Takes the values' texts over.
    explicit LogMessage(Values values);

    /// Makes the record anew from the values, as the constructor would, in the room of its own texts: a record that no
    /// one holds any more is made again for the next line of its thread without taking from the heap.
    void Refill(const Values& values);
    /// Keeps room for a trace of that many characters, so that a refill with a longer trace than the record has held
    /// still takes nothing from the heap.
    void KeepTraceRoom(size_t characters);

    /// The device's local time when the record was made.
    DateTime ClientTime() const { return GetDateTime(ClientTimeAt); }
    int64_t UserId() const { return GetInt64(UserIdAt); }
    std::string Vendor() const { return GetString(VendorAt); }
    std::string Session() const { return GetString(SessionAt); }
    std::string Platform() const { return GetString(PlatformAt); }
    LogMessageType Type() const { return GetEnum<LogMessageType>(TypeAt); }
    std::string IP() const { return GetString(IPAt); }
    std::string Header() const { return GetString(HeaderAt); }
    std::string Message() const { return GetString(MessageAt); }
    /// Of the trace, by which a server groups records.
    int32_t Hash() const { return GetInt32(HashAt); }
    std::string Trace() const { return GetString(TraceAt); }
    /// The client's version.
    std::string Component() const { return GetString(ComponentAt); }
    std::string Country() const { return GetString(CountryAt); }
    std::string Server() const { return GetString(ServerAt); }

    void SetClientTime(DateTime value) { Set(ClientTimeAt, value); }
    void SetUserId(int64_t value) { Set(UserIdAt, value); }
    void SetVendor(std::string_view value) { SetText(VendorAt, value); }
    void SetSession(std::string_view value) { SetText(SessionAt, value); }
    void SetPlatform(std::string_view value) { SetText(PlatformAt, value); }
    void SetType(LogMessageType value) { Set(TypeAt, value); }
    void SetIP(std::string_view value) { SetText(IPAt, value); }
    void SetHeader(std::string_view value) { SetText(HeaderAt, value); }
    void SetMessage(std::string_view value) { SetText(MessageAt, value); }
    void SetHash(int32_t value) { Set(HashAt, value); }
    /// Sets the hash too.
    void SetTrace(std::string_view value);
    void SetComponent(std::string_view value) { SetText(ComponentAt, value); }
    void SetCountry(std::string_view value) { SetText(CountryAt, value); }
    void SetServer(std::string_view value) { SetText(ServerAt, value); }

    // The texts as the record holds them, with no copy, for a reader that only measures or searches them: each stands
    // until its entry is set again.
    std::string_view VendorText() const { return TextAt(VendorAt); }
    std::string_view SessionText() const { return TextAt(SessionAt); }
    std::string_view PlatformText() const { return TextAt(PlatformAt); }
    std::string_view IPText() const { return TextAt(IPAt); }
    std::string_view HeaderText() const { return TextAt(HeaderAt); }
    std::string_view MessageText() const { return TextAt(MessageAt); }
    std::string_view TraceText() const { return TextAt(TraceAt); }

    /// No entry, and never serialized: a server sets it on arrival.
    DateTime ServerTime;

private:
    /// The texts of entries that were set to none, kept with their room for the next refill.
    std::array<std::string, Size> spareTexts;

    enum Place {
        ClientTimeAt,
        UserIdAt,
        VendorAt,
        SessionAt,
        PlatformAt,
        TypeAt,
        IPAt,
        HeaderAt,
        MessageAt,
        HashAt,
        TraceAt,
        ComponentAt,
        CountryAt,
        ServerAt
    };

    void SetText(Place place, std::string_view value) { Set(place, CustomValue::TextOrNull(value)); }
    /// As SetText, keeping the room of the entry's text, or of the one it held before it was last set to none.
    void AssignText(Place place, std::string_view value);
    void TakeText(Place place, std::string&& value) {
        Set(place, value.empty() ? CustomValue() : CustomValue(std::move(value)));
    }
    std::string_view TextAt(Place place) const {
        const auto* text = GetValue(place).If<std::string>();
        return text ? std::string_view(*text) : std::string_view();
    }
};

}  // namespace Quorvel
