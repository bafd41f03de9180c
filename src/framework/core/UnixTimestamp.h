// An instant as whole milliseconds since 1970-01-01 UTC: the unit of time on the wire.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"

namespace Quorvel {

class UnixTimestamp {
public:
    static const UnixTimestamp UnixEpoch;

    constexpr UnixTimestamp() = default;
    constexpr explicit UnixTimestamp(int64_t milliseconds) : timestamp(milliseconds) {}
    /// An instant that is not marked as UTC is taken as local. Rounds down.
    UnixTimestamp(DateTime instant) : timestamp(instant.ToUniversalTime().ToUnixMilliseconds()) {}

    static UnixTimestamp Now() { return DateTime::UtcNow(); }

    constexpr int64_t Milliseconds() const { return timestamp; }
    constexpr explicit operator int64_t() const { return timestamp; }
    DateTime ToDateTime() const { return DateTime::FromUnixMilliseconds(timestamp); }

    /// In `format`, {0} is the count and {1} the UTC date.
    std::string ToString(std::string_view format = "{0} ({1})") const;

    constexpr auto operator<=>(const UnixTimestamp&) const = default;

private:
    int64_t timestamp = 0;
};

inline constexpr UnixTimestamp UnixTimestamp::UnixEpoch{};

}  // namespace Quorvel

template <>
struct std::hash<Quorvel::UnixTimestamp> {
    size_t operator()(Quorvel::UnixTimestamp value) const { return static_cast<size_t>(value.Milliseconds()); }
};
