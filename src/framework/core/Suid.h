// The short identifier that names a type: exactly 12 characters, usually made from a Guid.
#pragma once

#include <compare>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Guid.h"

namespace Quorvel {

class Suid {
public:
    static constexpr size_t Length = 12;

    /// The id of the all-zero Guid. It differs from an unset id, though both are empty.
    static const Suid Empty;

    /// An unset id.
    constexpr Suid() = default;
    /// Keeps only part of the Guid, so there is no way back.
    explicit Suid(const Guid& guid);
    /// Any 12 characters; another length raises the out-of-range error.
    explicit Suid(std::string_view text);

    static Suid ParseGuid(std::string_view text) { return Suid(Guid::Parse(text)); }

    bool IsEmpty() const;
    const std::string& ToString() const { return value; }

    auto operator<=>(const Suid&) const = default;

private:
    /// The Guid's two little-endian halves in base 62, each least significant digit first, padded with '0'.
    static std::string ShortGuidBase62(const Guid& guid);

    std::string value;
};

/// Gives a class its short id.
struct TypeSuidAttribute {
    explicit TypeSuidAttribute(const Quorvel::Guid& guid) : Suid(guid), Guid(guid) {}
    explicit TypeSuidAttribute(Quorvel::Suid suid) : Suid(std::move(suid)) {}
    explicit TypeSuidAttribute(std::string_view text, bool isSuid = false);

    Quorvel::Suid Suid;
    /// Empty when the short id was given directly.
    Quorvel::Guid Guid;
};

}  // namespace Quorvel

template <>
struct std::hash<Quorvel::Suid> {
    size_t operator()(const Quorvel::Suid& id) const { return std::hash<std::string>()(id.ToString()); }
};
