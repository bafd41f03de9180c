// The pictures that the world is painted with. All are computed: the game ships no image files.
#pragma once

#include <compare>
#include <cstdint>

#include "platform/math/Geometry.h"
#include "runtime/Enum.h"

namespace Quorvel {

namespace Gpu {
class Texture;
}

enum class GroundPattern { Plain, Grass, Cobbles, Cracks, Dunes, Tiles };
ENUM_NAMES(GroundPattern, Plain, Grass, Cobbles, Cracks, Dunes, Tiles);

enum class DecalShape {
    Circle,  // Fills from the middle.
    Dial,    // A circle that fills clockwise.
    Cone,    // From the object forwards; fills outwards.
    Rect,    // Around the object; fills forwards.
    Lane,    // A rectangle that starts at the object.
    Glow,    // A pool of light in the back colour.
};
ENUM_NAMES(DecalShape, Circle, Dial, Cone, Rect, Lane, Glow);

enum class EffectSprite { Soft, Disc, Ring, Spark, Star, Square, Puff, Flame, Plus, Slash, Skull, Shadow, Beam };
ENUM_NAMES(EffectSprite, Soft, Disc, Ring, Spark, Star, Square, Puff, Flame, Plus, Slash, Skull, Shadow, Beam);

struct GroundStyle {
    GroundPattern Pattern = GroundPattern::Plain;
    /// Packed colours.
    uint32_t Base = 0;
    uint32_t Patch = 0;
    uint32_t Detail = 0;

    auto operator<=>(const GroundStyle&) const = default;
};

/// Repeats without a seam.
const Gpu::Texture& GroundTexture(const GroundStyle& style);

/// Every EffectSprite, white and premultiplied.
const Gpu::Texture& EffectAtlas();
Rect EffectSpriteUv(EffectSprite sprite);

}  // namespace Quorvel
