// A name reduced to a number, for look-ups that happen every frame: bones, animator states and parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel {

struct NameHash {
    constexpr NameHash() = default;
    constexpr NameHash(std::string_view name) : Value(2166136261u) {
        for (const char letter : name) Value = (Value ^ static_cast<uint8_t>(letter)) * 16777619u;
    }
    constexpr NameHash(const char* name) : NameHash(std::string_view(name)) {}
    constexpr NameHash(const std::string& name) : NameHash(std::string_view(name)) {}

    constexpr bool operator==(const NameHash&) const = default;

    uint32_t Value = 0;
};

}  // namespace Quorvel
