// Objects lie on one of 32 named layers, by which physics and cameras filter them. Layer 0 is "Default"; the others
// are listed in content/layers.yaml.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/TypeFwd.h"

namespace Quorvel {

/// A set of layers. In content it is a list of names.
struct LayerMask {
    static void Describe(TypeBuilder<LayerMask> type);

    uint32_t Bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0}; }
    constexpr bool Contains(int layer) const { return (Bits & Of(layer).Bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {Bits | other.Bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

namespace Layers {

inline constexpr int Count = 32;

/// -1 for an unknown name.
int Find(std::string_view name);
/// The layer of that name, given the next free number if it is new. Throws when none is left.
int Define(std::string_view name);
/// Empty for an unused number.
std::string NameOf(int layer);

}  // namespace Layers
}  // namespace Quorvel
