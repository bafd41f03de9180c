/*
 * Computes the ground textures and the effect sprites pixel by pixel and turns them into GPU
 * textures on first use. PaintBitmap asks a colour function for each pixel; for the ground that is
 * GroundColor, built on hashed cells that wrap at a period, and for the atlas it is SpriteCover,
 * built mostly on distances to outlines. Finished textures are kept for the rest of the run.
 * EffectSpriteUv must use the same cell layout as the painter in EffectAtlas.
 */
#include "platform/render/paint/Patterns.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/packing.hpp>

#include "platform/render/gpu/Gpu.h"

namespace Quorvel {
namespace {

using glm::smoothstep;
using glm::vec2;
using glm::vec4;

// Four columns and four rows give 16 cells, of which the 13 sprites fill the first 13.
constexpr int AtlasColumns = 4;
constexpr int SpritePixels = 128;
constexpr int GroundPixels = 512;

template <class Paint>
Bitmap PaintBitmap(int pixels, Paint paint) {
    Bitmap bitmap({pixels, pixels});
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            // The half samples the middle of a pixel rather than its corner.
            const vec4 color = paint((vec2(x, y) + 0.5f) / static_cast<float>(pixels));
            // The added half makes a truncating conversion round: 0.999 becomes 255.245 and so
            // 255, not 254. The clamp keeps the sum at 255.5 or below.
            bitmap.At(x, y) = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
        }
    }
    return bitmap;
}

/// 0..1, the same for cells `period` apart.
float CellChance(vec2 cell, int period, uint32_t salt) {
    // Four periods are added because % keeps the sign of a negative number. With period 5, cell -1
    // becomes 19 % 5 = 4, the same cell as at the far edge.
    const auto wrapped = glm::uvec2((glm::ivec2(cell) + period * 4) % period);
    uint32_t hash = (wrapped.x * 73856093u) ^ (wrapped.y * 19349663u) ^ (salt * 83492791u + period);
    hash = (hash ^ hash >> 15) * 2246822519u;
    hash = (hash ^ hash >> 13) * 3266489917u;
    return static_cast<float>((hash ^ hash >> 16) & 0xFFFF) / 65535;
}

// Blends the chances at the four corners of the cell around the point. The corners wrap at
// `period`, so the values at uv 0 and 1 agree and the noise tiles.
float Noise(vec2 uv, int period, uint32_t salt) {
    const vec2 point = uv * static_cast<float>(period), cell = glm::floor(point);
    const vec2 share = smoothstep(0.0f, 1.0f, point - cell);
    const auto row = [&](float y) {
        return glm::mix(CellChance(cell + vec2(0, y), period, salt), CellChance(cell + vec2(1, y), period, salt),
                        share.x);
    };
    return glm::mix(row(0), row(1), share.y);
}

struct Stone {
    /// To the nearest joint, in cells.
    float Inset;
    // A value in 0..1 that stays the same across the stone.
    float Chance;
    vec2 FromCentre;
};

// Every cell holds one stone centre, moved to between 0.15 and 0.85 of the cell on both axes. The
// nearest centre of the nine cells around the point owns it; Inset is how much farther the second
// nearest is, which is zero on a joint.
Stone StoneAt(vec2 uv, int period) {
    const vec2 point = uv * static_cast<float>(period);
    float nearest = 9, second = 9;
    Stone stone{};
    for (int i = 0; i < 9; ++i) {
        const vec2 cell = glm::floor(point) + vec2(i % 3 - 1, i / 3 - 1);
        const vec2 offset =
            point - cell - 0.15f - 0.7f * vec2(CellChance(cell, period, 1), CellChance(cell, period, 2));
        const float distance = glm::length(offset);
        // This has to run before `nearest` changes. With 0.5 and 0.8 so far, a distance of 0.3
        // moves 0.5 into `second`; in the other order both would end at 0.3 and show a false
        // joint.
        second = std::min(second, std::max(distance, nearest));
        if (distance < nearest) stone = {0, CellChance(cell, period, 3), offset};
        nearest = std::min(nearest, distance);
    }
    stone.Inset = second - nearest;
    return stone;
}

/// Three leaning blades in some of the cells.
float Tufts(vec2 uv) {
    constexpr int Period = 14;
    const vec2 point = uv * static_cast<float>(Period), cell = glm::floor(point);
    if (CellChance(cell, Period, 4) > 0.55f) return 0;
    // Roots lie between 0.25 and 0.70 of the cell. The tallest blade adds 0.28 upwards and a
    // leaning one about 0.17 sideways, so a tuft never leaves its cell and the neighbours need no
    // look.
    const vec2 local =
        point - cell - vec2(0.25f) - 0.45f * vec2(CellChance(cell, Period, 5), CellChance(cell, Period, 6));
    float cover = 0;
    for (const float lean : {-1.0f, 0.0f, 1.0f}) {
        const float height = local.y / (0.28f - 0.08f * std::abs(lean));
        // The half width shrinks from 0.035 at the root to nothing at the tip.
        const float distance = std::abs(local.x - lean * (0.07f + 0.08f * height)) - 0.035f * (1 - height);
        if (height > 0 && height < 1) cover = std::max(cover, smoothstep(0.016f, -0.012f, distance));
    }
    return cover;
}

vec4 GroundColor(const GroundStyle& style, vec2 uv) {
    const vec4 base = glm::unpackUnorm4x8(style.Base), patch = glm::unpackUnorm4x8(style.Patch);
    const vec4 detail = glm::unpackUnorm4x8(style.Detail);
    // The weights add up to 1, which keeps the blotch in 0..1.
    const float blotch = Noise(uv, 5, 1) * 0.62f + Noise(uv, 13, 2) * 0.27f + Noise(uv, 37, 3) * 0.11f;
    const vec4 blotched =
        glm::mix(base, patch, smoothstep(0.50f, 0.515f, blotch) * 0.6f + smoothstep(0.63f, 0.645f, blotch) * 0.4f);
    switch (style.Pattern) {
        case GroundPattern::Plain: return glm::mix(base, patch, blotch);
        case GroundPattern::Grass: return glm::mix(blotched, detail, Tufts(uv));
        case GroundPattern::Cobbles: {
            const Stone stone = StoneAt(uv, 14);
            // The shading fades out from the joint inwards, and the sign of FromCentre.y makes one
            // side of a stone lighter and the opposite side darker.
            const float bevel = smoothstep(0.24f, 0.1f, stone.Inset) * stone.FromCentre.y * 0.3f;
            return glm::mix(detail, glm::mix(base, patch, stone.Chance) * (1 + bevel),
                            smoothstep(0.05f, 0.11f, stone.Inset));
        }
        case GroundPattern::Cracks: {
            // The width runs from -0.025 to 0.085. Below -0.012 no inset is small enough to be
            // covered, so the crack breaks off there.
            const float width = 0.11f * Noise(uv, 6, 7) - 0.025f;
            const float inset = StoneAt(uv + (Noise(uv, 30, 8) - 0.5f) * 0.014f, 7).Inset;
            return glm::mix(blotched, detail, smoothstep(width + 0.012f, width - 0.012f, inset));
        }
        case GroundPattern::Dunes: {
            // The factors 9 and 2 must stay whole numbers: a step of 1 in uv then leaves fract
            // unchanged, and the dunes meet at the edges.
            const float wave = glm::fract(uv.y * 9 + uv.x * 2 + Noise(uv, 5, 9) * 1.7f);
            return glm::mix(glm::mix(base, patch, blotch), detail,
                            wave * wave * smoothstep(1.0f, 0.94f, wave) * Noise(uv, 7, 4));
        }
        case GroundPattern::Tiles: {
            const vec2 cell = glm::floor(uv * 8.0f), local = glm::abs(uv * 8.0f - cell - 0.5f);
            // The shares 0.6, 0.2 and 0.2 keep the shade within 0..1. Eight tiles a side is even,
            // so the chequer also continues across the seam.
            const float shade = glm::mod(cell.x + cell.y, 2.0f) * 0.6f + CellChance(cell, 8, 1) * 0.2f + blotch * 0.2f;
            const float outside = glm::length(glm::max(local - 0.4f, 0.0f));
            return glm::mix(glm::mix(base, patch, shade), detail, smoothstep(0.07f, 0.09f, outside));
        }
    }
    return base;
}

// Turns a signed distance, negative inside, into cover with a soft edge: -0.03 gives 1, 0 gives
// 0.5 and 0.03 gives 0.
float Inside(float distance) {
    return smoothstep(0.03f, -0.03f, distance);
}

float Circle(vec2 point, vec2 centre, float radius) {
    return glm::distance(point, centre) - radius;
}

// Deep inside, the result stops at -radius instead of the true depth. That still gives full cover
// while the radius is at least the 0.03 that Inside fades over.
float Box(vec2 point, vec2 half, float radius) {
    return glm::length(glm::max(glm::abs(point) - half + radius, 0.0f)) - radius;
}

/// `p` runs from -1 to 1.
float SpriteCover(EffectSprite sprite, vec2 p) {
    // With x first, angle 0 points along +y, so a star has a tip there.
    const float radius = glm::length(p), angle = std::atan2(p.x, p.y);
    const vec2 folded(std::abs(p.x), p.y);
    switch (sprite) {
        case EffectSprite::Soft: return std::pow(smoothstep(1.0f, 0.0f, radius), 1.4f);
        case EffectSprite::Disc: return Inside(radius - 0.92f);
        case EffectSprite::Ring: return Inside(radius - 0.94f) * std::pow(smoothstep(0.55f, 0.9f, radius), 2.0f);
        case EffectSprite::Spark: return Inside(std::pow(folded.x, 0.6f) + std::pow(std::abs(p.y), 0.6f) - 0.95f);
        case EffectSprite::Star: {
            const float toTip = std::abs(std::remainder(angle, Math::Tau / 5));
            // A straight edge in polar form, repeated by toTip: the outline reaches about 0.93 at
            // a tip and 0.47 in a notch.
            return Inside(radius * std::cos(toTip - 1.1f) - 0.42f);
        }
        case EffectSprite::Square: return Inside(Box(p, vec2(0.8f), 0.2f));
        case EffectSprite::Puff:
            return smoothstep(0.08f, -0.08f, radius - 0.7f - 0.18f * std::abs(std::sin(angle * 2.5f)));
        case EffectSprite::Flame: {
            const float tip = p.y > -0.15f ? folded.x * 0.87f + p.y * 0.5f - 0.44f : 1;
            return smoothstep(0.08f, -0.08f, std::min(Circle(p, {0, -0.35f}, 0.57f), tip));
        }
        case EffectSprite::Plus: return Inside(std::min(Box(p, {0.85f, 0.28f}, 0.12f), Box(p, {0.28f, 0.85f}, 0.12f)));
        case EffectSprite::Slash: return Inside(radius - 0.94f) * smoothstep(0.0f, 0.3f, Circle(p, {0, -0.38f}, 0.94f));
        case EffectSprite::Skull: {
            const float bone = std::min(Circle(p, {0, 0.18f}, 0.72f), Box(p + vec2(0, 0.52f), {0.42f, 0.32f}, 0.15f));
            // The maximum with a negated distance cuts a hole. The folded x turns one eye circle
            // into two.
            return Inside(std::max({bone, -Circle(folded, {0.3f, 0.05f}, 0.21f), -Circle(p, {0, -0.3f}, 0.09f)}));
        }
        case EffectSprite::Shadow: return smoothstep(0.98f, 0.62f, radius);
        case EffectSprite::Beam: return smoothstep(1.0f, 0.35f, std::abs(p.y));
    }
    // Reached for the atlas cells past the last sprite, which stay transparent.
    return 0;
}

}  // namespace

const Gpu::Texture& GroundTexture(const GroundStyle& style) {
    // Never deleted, so returned references stay valid and no texture is destroyed during static
    // destruction.
    static auto& textures = *new std::map<GroundStyle, std::unique_ptr<Gpu::Texture>>;
    auto& texture = textures[style];
    if (!texture) {
        const Bitmap bitmap = PaintBitmap(GroundPixels, [&](vec2 uv) { return GroundColor(style, uv); });
        texture = std::make_unique<Gpu::Texture>(bitmap, Gpu::Filter::Linear, Gpu::Wrap::Repeat);
    }
    return *texture;
}

const Gpu::Texture& EffectAtlas() {
    static const auto& atlas = *new Gpu::Texture(
        PaintBitmap(AtlasColumns * SpritePixels,
                    [](vec2 uv) {
                        const vec2 point = uv * static_cast<float>(AtlasColumns), cell = glm::floor(point);
                        const auto sprite = static_cast<EffectSprite>(cell.x + cell.y * AtlasColumns);
                        // Maps the cell to -1..1, the range SpriteCover expects.
                        return vec4(SpriteCover(sprite, (point - cell) * 2.0f - 1.0f));
                    }),
        Gpu::Filter::Mipmapped);
    return atlas;
}

Rect EffectSpriteUv(EffectSprite sprite) {
    constexpr float Cell = 1.0f / AtlasColumns;
    const int index = static_cast<int>(sprite);
    // Rows fill first: Star, index 4, is at column 0, row 1, so its corner is (0, 0.25).
    return {static_cast<float>(index % AtlasColumns) * Cell, static_cast<float>(index / AtlasColumns) * Cell, Cell,
            Cell};
}

}  // namespace Quorvel
