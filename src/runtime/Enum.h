// Names for the members of an enumeration. One line after it, at namespace scope, provides them:
//     ENUM_NAMES(Rarity, Common, Rare, Epic);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quorvel {

enum class EnumStyle : uint8_t {
    Plain,
    Flags,       // Values combine, and read "A, B".
    NameInJson,  // JSON holds the member's name instead of its number.
};

/// The members of one enumeration. Values of every underlying type are widened to 64 bits.
class EnumTable {
public:
    struct Member {
        std::string_view Name;
        int64_t Value;
    };

    /// `names` is a comma-separated literal with one name for each value.
    EnumTable(std::string_view names, const std::vector<int64_t>& values, EnumStyle style);

    /// In ascending order of their values, taken as unsigned.
    const std::vector<Member>& Members() const { return members; }
    EnumStyle Style() const { return style; }

    /// Empty when no member has the value.
    std::string_view NameOf(int64_t value) const;
    /// The name, the names of the flags, or else the number.
    std::string ToString(int64_t value) const;
    /// Reads a name, a comma-separated list of names, or a number.
    std::optional<int64_t> TryParse(std::string_view text, bool ignoreCase = false) const;

private:
    std::vector<Member> members;
    EnumStyle style;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumTableOf(value); };

namespace Detail {

[[noreturn]] void ThrowUnknownEnumName(std::string_view text);

template <class E>
const EnumTable& NewEnumTable(std::string_view names, std::initializer_list<E> members, EnumStyle style) {
    std::vector<int64_t> values;
    for (E member : members) values.push_back(static_cast<int64_t>(member));
    return *new EnumTable(names, values, style);
}

}  // namespace Detail

template <NamedEnum E>
std::string EnumName(E value) {
    return EnumTableOf(value).ToString(static_cast<int64_t>(value));
}

template <NamedEnum E>
bool IsEnumDefined(E value) {
    return !EnumTableOf(value).NameOf(static_cast<int64_t>(value)).empty();
}

/// None also for a number that does not fit the enumeration.
template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view text, bool ignoreCase = false) {
    const auto number = EnumTableOf(E{}).TryParse(text, ignoreCase);
    if (!number || static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(*number)) != *number) return {};
    return static_cast<E>(*number);
}

/// Throws ArgumentException for a text that names no member.
template <NamedEnum E>
E ParseEnum(std::string_view text, bool ignoreCase = false) {
    if (const auto value = TryParseEnum<E>(text, ignoreCase)) return *value;
    Detail::ThrowUnknownEnumName(text);
}

/// All members, in ascending order.
template <NamedEnum E>
const std::vector<E>& EnumValues() {
    static const std::vector<E> values = [] {
        std::vector<E> result;
        for (const auto& member : EnumTableOf(E{}).Members()) result.push_back(static_cast<E>(member.Value));
        return result;
    }();
    return values;
}

/// True when every bit of `flag` is set in `value`.
template <class E>
    requires std::is_enum_v<E>
constexpr bool HasFlag(E value, E flag) {
    return (static_cast<uint64_t>(value) & static_cast<uint64_t>(flag)) == static_cast<uint64_t>(flag);
}

}  // namespace Quorvel

namespace Tarnwick {
using namespace Quorvel;
}

#define QUORVEL_ENUM_TABLE(Type, style, ...)                                                                           \
    [[maybe_unused]] inline const ::Quorvel::EnumTable& EnumTableOf(Type tag_) {                                       \
        using enum Type;                                                                                               \
        static const auto& table_ =                                                                                    \
            ::Quorvel::Detail::NewEnumTable<decltype(tag_)>(#__VA_ARGS__, {__VA_ARGS__}, ::Quorvel::EnumStyle::style); \
        return table_;                                                                                                 \
    }                                                                                                                  \
    [[maybe_unused]] inline std::string ToString(Type value) {                                                         \
        return ::Quorvel::EnumName(value);                                                                             \
    }                                                                                                                  \
    static_assert(std::is_enum_v<Type>)

#define QUORVEL_ENUM_OPERATOR(Type, op)                                                 \
    [[maybe_unused]] constexpr Type operator op(Type a, Type b) {                       \
        return static_cast<Type>(static_cast<uint64_t>(a) op static_cast<uint64_t>(b)); \
    }                                                                                   \
    [[maybe_unused]] constexpr Type& operator op##=(Type & a, Type b) {                 \
        return a = a op b;                                                              \
    }

#define ENUM_NAMES(Type, ...) QUORVEL_ENUM_TABLE(Type, Plain, __VA_ARGS__)

/// For an enumeration that JSON carries by name.
#define ENUM_NAMES_IN_JSON(Type, ...) QUORVEL_ENUM_TABLE(Type, NameInJson, __VA_ARGS__)

/// For a set of bits; it also gets the operators | & ^ ~.
#define ENUM_FLAGS(Type, ...)                                \
    QUORVEL_ENUM_OPERATOR(Type, |)                           \
    QUORVEL_ENUM_OPERATOR(Type, &)                           \
    QUORVEL_ENUM_OPERATOR(Type, ^)                           \
    [[maybe_unused]] constexpr Type operator~(Type a) {      \
        return static_cast<Type>(~static_cast<uint64_t>(a)); \
    }                                                        \
    QUORVEL_ENUM_TABLE(Type, Flags, __VA_ARGS__)
