// One frame of the interface as triangles, sorted into as few batches as their overlaps allow. Filling it needs no GPU.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/math/Affine.h"
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"

namespace Quorvel {

struct Gradient;

namespace Gpu {
class Texture;
}

/// The part of a rectangle's plane that a clock hand sweeps from `Start`; angles in degrees, counter-clockwise from +x.
struct Sector {
    Vector2 Center;
    float Start = 90;
    float Sweep = 360;
};

/// A bright slanted band. `Position` 0 and 1 lie just outside opposite corners of `Area`.
struct ShineBand {
    Rect Area;
    float Position = 0;
    float Width = 0.1f;
    float Degrees = -30;
    float Strength = 0.5f;
    /// The share of the band's half that fades at each side; a third leaves a flat middle.
    float Softness = 1.0f / 3;
    /// 1 shines white; 0 only brightens the graphic's own colours.
    float Gloss = 1;
};

/// Where and how everything of one graphic is drawn.
struct Brush {
    Affine ToScreen;
    /// In pixels.
    Rect Clip;
    Color Tint = Color::White;
    /// Replaces the colours by its own, as far as its alpha says: white for a flash, dark for a silhouette.
    Color Overlay = Color::Clear;
    float Grey = 0;
    bool Additive = false;
    /// These cut in local space.
    std::optional<Rect> Within;
    std::optional<Sector> Only;
    std::optional<ShineBand> Shine;

    /// A further tint that changes across `GradientArea`, from top to bottom or from left to right.
    Color GradientFrom = Color::White;
    Color GradientTo = Color::White;
    Rect GradientArea;
    bool GradientIsHorizontal = false;
    /// The overlay takes the gradient's colour at each corner, and the gradient tints nothing: a silhouette in it.
    bool OverlayFollowsGradient = false;
    /// Where set, the gradient at a point is this one's colour at the point's height across `GradientArea` (0 at its
    /// bottom, 1 at its top) raised by `RampRise`, in place of `GradientFrom` and `GradientTo`. Held for the draw only.
    const Gradient* Ramp = nullptr;
    float RampRise = 0;

    float PixelsPerUnit() const;
    Brush Shifted(Vector2 offset) const;
    /// Draws the same shapes in one flat colour.
    Brush Silhouette(Color color) const;
    /// Draws the same shapes in a colour that runs from `top` to `bottom` across `area`, vertex by vertex, with the
    /// gradient's own alpha.
    Brush Silhouette(Color top, Color bottom, Rect area) const;
    /// Draws the same shapes with each corner in `ramp`'s colour at its height across `area` raised by `rise`, with
    /// that colour's alpha. `ramp` must outlive the draw.
    Brush Silhouette(const Gradient& ramp, float rise, Rect area) const;
};

/// A rounded rectangle with a vertical gradient.
struct BoxPaint {
    float Radius = 0;
    Color Top = Color::White;
    Color Bottom = Top;
    Color Edge = Color::Clear;
    /// The edge lies inside the rectangle.
    float EdgeWidth = 0;
    float Blur = 0;
    /// The middle is known to be covered from this far inside the rectangle, and is left out; 0 draws all of it.
    float HiddenInset = 0;
};

/// What a batch needs bound.
struct DrawSource {
    enum class Kind : uint8_t { Box, Field, Picture };

    Kind Shading = Kind::Box;
    /// A page of the glyph fields or of the picture atlas, unless there is a texture.
    int Page = 0;
    const Gpu::Texture* Texture = nullptr;

    bool operator==(const DrawSource&) const = default;
};

class DrawList {
public:
    struct Vertex {
        Vector2 Position;
        /// Texture coordinates; for a box, the offset from its centre.
        Vector2 Coordinates;
        uint32_t Fill;
        /// A box's edge; a picture's overlay.
        uint32_t Second;
        /// Box: half size, radius, edge width. Field: threshold. Picture: grey.
        Vector4 Shape;
        /// Sharpness of the contour, place across the shine band, its strength, and 0 to add instead of cover.
        Vector4 Effects;
        /// The shine band's softness and gloss.
        Vector2 ShineLook;
    };

    struct Batch {
        DrawSource Source;
        std::vector<Vertex> Vertices;
    };

    void Begin(Vector2 screenSize);

    void AddBox(const Brush& brush, Rect rect, const BoxPaint& paint);
    /// `uv` may have a negative height. The picture is premultiplied.
    void AddPicture(const Brush& brush, Rect rect, DrawSource source, Rect uv);
    /// A distance field, whose values run from 0 to 1 over `range` units, with its contour pushed out by `grow` units.
    void AddField(const Brush& brush, Rect rect, int page, Rect uv, float range, float grow, Color top, Color bottom);

    const Batch* begin() const { return batches.data(); }
    const Batch* end() const { return batches.data() + batchCount; }

private:
    static constexpr int Columns = 36;
    static constexpr int Rows = 64;

    struct Quad;
    struct Polygon;

    void Add(const Brush& brush, const Quad& quad, Rect part);
    void Emit(const Brush& brush, const Quad& quad, Polygon polygon);
    Batch& BatchFor(DrawSource source, Vector2 min, Vector2 max);

    /// Kept between frames for their memory; the first `batchCount` are in use.
    std::vector<Batch> batches;
    size_t batchCount = 0;
    /// For each cell of the screen, the last batch that draws there: nothing new may go into an earlier one.
    std::array<uint16_t, Columns * Rows> topBatch{};
    Vector2 cellsPerPixel;
};

}  // namespace Quorvel
