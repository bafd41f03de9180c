// A 128-bit identifier, as a plain value.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Quorvel {

class Guid {
public:
    static const Guid Empty;

    constexpr Guid() = default;

    /// A random (version 4) identifier. It comes from the seed in a seeded run: see Entropy.h.
    static Guid NewGuid();

    /// From exactly 16 bytes in the order of ToByteArray.
    static Guid FromByteArray(std::span<const uint8_t> bytes);

    /// Reads 32 hex digits, bare or hyphenated, the latter optionally in braces or parentheses.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text);

    constexpr bool IsEmpty() const { return *this == Guid(); }

    /// The first three groups are little-endian, the rest is in the order written.
    std::array<uint8_t, 16> ToByteArray() const;

    /// Lower case. "D" is hyphenated, "N" bare, "B" in braces, "P" in parentheses.
    std::string ToString(std::string_view format = "D") const;

    size_t Hash() const;

    constexpr auto operator<=>(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes{};  // In the order written.
};

inline constexpr Guid Guid::Empty{};

}  // namespace Quorvel

template <>
struct std::hash<Quorvel::Guid> {
    size_t operator()(const Quorvel::Guid& value) const { return value.Hash(); }
};
