/*
 * Turns boxes, atlas pictures and fields into coloured triangles, gathered in batches by source.
 * Each shape becomes a quad, which is cut to the brush's local rectangle and sector, taken to the
 * screen, cut to the clip and coloured corner by corner. A grid over the screen remembers the
 * latest batch in each cell, so a quad can join an earlier batch without slipping under something
 * it should cover. `Begin` has to come before the first shape, for it empties that grid and fits
 * it to the screen.
 */
#include "platform/toolkit/drawing/DrawList.h"

#include <algorithm>

#include "platform/math/Curve.h"

namespace Quorvel {
namespace {

Vector2 Direction(float degrees) {
    return Vector2::Right.Rotated(degrees);
}

/// The brush's grey and overlay for colours known on the processor; pictures get the same in their shader.
Color Recolored(const Brush& brush, Color color, Color overlay) {
    // Grey comes first, so the overlay keeps its hue on a greyed brush. The overlay's alpha says
    // how far it replaces the colour, whose own alpha stays.
    const float luminance = color.Luminance();
    color = Color::LerpUnclamped(color, {luminance, luminance, luminance, color.a}, brush.Grey);
    return Color::LerpUnclamped(color, overlay.WithAlpha(color.a), overlay.a);
}

Color Recolored(const Brush& brush, Color color) {
    return Recolored(brush, color, brush.Overlay);
}

Color GradientAt(const Brush& brush, Vector2 point) {
    const Rect& area = brush.GradientArea;
    // White changes nothing when multiplied, so a brush without a gradient keeps its fill.
    if (area.IsEmpty()) return Color::White;
    // A ramp takes precedence over the two colours and runs the other way: it is read from the
    // bottom up, while `GradientFrom` lies at the top.
    if (brush.Ramp) return brush.Ramp->Evaluate((point.y + brush.RampRise - area.y) / area.height);
    const float share =
        brush.GradientIsHorizontal ? (point.x - area.x) / area.width : (area.Max().y - point.y) / area.height;
    return Color::Lerp(brush.GradientFrom, brush.GradientTo, share);
}

/// -1 to 1 within the band.
float PlaceAcross(const ShineBand& band, Vector2 point) {
    const Vector2 axis = Direction(band.Degrees);
    const float length = std::abs(axis.x) * band.Area.width + std::abs(axis.y) * band.Area.height;
    const float halfWidth = std::max(band.Width * length, 1e-3f);
    // The band starts and ends just outside the area. With a length of 100 and a half width of 10,
    // position 0 puts the middle at -60, so the band covers -70 to -50 while the area begins at
    // -50.
    const float middle = (band.Position - 0.5f) * (length + 2 * halfWidth);
    return (Vector2::Dot(point - band.Area.Center(), axis) - middle) / halfWidth;
}

}  // namespace

float Brush::PixelsPerUnit() const {
    // The square root of the area's scale, so uneven scales are averaged: 2 across and 8 up give
    // 4. A flattened transform gives 0.
    return std::sqrt(std::abs(ToScreen.AxisX.x * ToScreen.AxisY.y - ToScreen.AxisX.y * ToScreen.AxisY.x));
}

// The offset is in local units and follows the brush's rotation and scale. `Within`, `Only` and
// the gradient's area are local and move along; `Clip` is on the screen and stays.
Brush Brush::Shifted(Vector2 offset) const {
    Brush shifted = *this;
    shifted.ToScreen.Origin = ToScreen.TransformPoint(Vector3::FromXY(offset));
    return shifted;
}

Brush Brush::Silhouette(Color color) const {
    Brush flat = *this;
    flat.Overlay = color.WithAlpha(1);
    // The overlay has to be opaque to hide the picture's colours, so the wanted alpha goes into
    // the tint: 0.5 on a tint of 0.8 gives 0.4.
    flat.Tint.a *= color.a;
    flat.Shine.reset();
    return flat;
}

Brush Brush::Silhouette(Color top, Color bottom, Rect area) const {
    Brush flat = *this;
    // Of this white only the alpha counts: `Emit` takes the colour from the gradient at each
    // corner.
    flat.Overlay = Color::White;
    flat.OverlayFollowsGradient = true;
    flat.GradientFrom = top;
    flat.GradientTo = bottom;
    flat.GradientArea = area;
    flat.GradientIsHorizontal = false;
    flat.Shine.reset();
    return flat;
}

Brush Brush::Silhouette(const Gradient& ramp, float rise, Rect area) const {
    Brush flat = Silhouette(Color::White, Color::White, area);
    // Kept as a pointer, so the ramp must outlive the brush. The two whites above go unread once
    // it is set.
    flat.Ramp = &ramp;
    flat.RampRise = rise;
    return flat;
}

/// Everything that varies over a quad is a linear function of the place in `Area`, so clipping only moves corners.
struct DrawList::Quad {
    DrawSource Source;
    Rect Area;
    // Texture coordinates for pictures and fields; for a box, the place measured from its centre.
    Rect Coordinates;
    Color Top;
    Color Bottom;
    // The edge's colour for a box, the overlay for a picture.
    Color Second;
    // Read according to the source: half size, radius and edge width for a box, the grey share for
    // a picture, the threshold for a field.
    Vector4 Shape;
    float Sharpness = 0;
};

/// Convex. A rectangle gains at most one corner from each of the six cuts.
struct DrawList::Polygon {
    // Both places are cut together, so a cut made on the screen also yields the local place from
    // which colours and coordinates are worked out.
    struct Corner {
        Vector2 Local;
        Vector2 Screen;
    };

    // Four corners and six cuts, two for a sector and four for the clip, make ten. The other two
    // are the room that `Cut` asks for before each step, which can add two corners.
    std::array<Corner, 12> Corners;
    int Count = 0;

    /// Keeps the side of the line through `origin` to which `normal` points.
    void Cut(Vector2 Corner::* space, Vector2 origin, Vector2 normal) {
        Polygon kept;
        for (int i = 0; i < Count && kept.Count + 2 <= std::ssize(Corners); ++i) {
            const Corner& from = Corners[i];
            const Corner& to = Corners[(i + 1) % Count];
            const float fromSide = Vector2::Dot(from.*space - origin, normal);
            const float toSide = Vector2::Dot(to.*space - origin, normal);
            if (fromSide >= 0) kept.Corners[kept.Count++] = from;
            if ((fromSide >= 0) == (toSide >= 0)) continue;
            // The sides have different signs here, so the divisor is never zero. Going from 3
            // inside to 1 outside, the line is crossed at 0.75 of the way.
            const float share = fromSide / (fromSide - toSide);
            kept.Corners[kept.Count++] = {Vector2::Lerp(from.Local, to.Local, share),
                                          Vector2::Lerp(from.Screen, to.Screen, share)};
        }
        *this = kept;
    }
};

void DrawList::Begin(Vector2 screenSize) {
    // The batches stay in the list, and `BatchFor` clears each one when it is used again.
    batchCount = 0;
    topBatch.fill(0);
    cellsPerPixel = {Columns / std::max(screenSize.x, 1.0f), Rows / std::max(screenSize.y, 1.0f)};
}

void DrawList::AddBox(const Brush& brush, Rect rect, const BoxPaint& paint) {
    const float scale = brush.PixelsPerUnit();
    // Written as a negation so that a scale that is not a number is turned away too.
    if (rect.IsEmpty() || !(scale > 0)) return;

    // A plain rectangle keeps hard sides, so that neighbours meet without a seam.
    const bool isPlain = paint.Radius <= 0 && paint.Blur <= 0 && paint.EdgeWidth <= 0;
    // The width of the fade in local units: one pixel, plus the blur. At 2 pixels per unit without
    // blur it is 0.5.
    const float softness = 1 / scale + paint.Blur;
    // Half the fade lies outside the rectangle, so the area has to grow by that much or the fade
    // would be cut off.
    const Rect area = isPlain ? rect : rect.Expanded(softness / 2);
    // For a plain rectangle the shape is made larger than the area drawn, which puts the fade out
    // of sight.
    const Vector2 half = rect.Size() / 2 + Vector2::One * (isPlain ? softness : 0);
    const float radius = std::min({paint.Radius, half.x, half.y});
    // The edge is recoloured here because `Emit` passes it on unchanged, while it tints and
    // recolours `Top` and `Bottom` itself. Without an edge, the last part of `Shape` holds the
    // softness as a negative number.
    const Quad quad{.Area = area,
                    .Coordinates = {-area.width / 2, -area.height / 2, area.width, area.height},
                    .Top = paint.Top,
                    .Bottom = paint.Bottom,
                    .Second = Recolored(brush, paint.Edge * brush.Tint),
                    .Shape = {half.x, half.y, radius, paint.EdgeWidth > 0 ? paint.EdgeWidth : -softness},
                    .Sharpness = 1 / softness};

    // Leaves out a middle that something else covers. A box of 100 by 60 with an inset of 10 skips
    // 80 by 40; the four strips around it do not overlap, so a translucent box is not painted
    // twice anywhere.
    const Rect hole = rect.Expanded(-paint.HiddenInset);
    if (paint.HiddenInset <= 0 || hole.IsEmpty()) return Add(brush, quad, area);
    Add(brush, quad, Rect::FromMinMax(area.Min(), {area.Max().x, hole.y}));
    Add(brush, quad, Rect::FromMinMax({area.x, hole.Max().y}, area.Max()));
    Add(brush, quad, Rect::FromMinMax({area.x, hole.y}, {hole.x, hole.Max().y}));
    Add(brush, quad, Rect::FromMinMax({hole.Max().x, hole.y}, {area.Max().x, hole.Max().y}));
}

void DrawList::AddPicture(const Brush& brush, Rect rect, DrawSource source, Rect uv) {
    Add(brush, {source, rect, uv, Color::White, Color::White, brush.Overlay, {brush.Grey}}, rect);
}

void DrawList::AddField(const Brush& brush, Rect rect, int page, Rect uv, float range, float grow, Color top,
                        Color bottom) {
    const DrawSource source{DrawSource::Kind::Field, page};
    // Growing lowers the threshold: 2 units in a range of 8 move it from 0.5 to 0.25. The
    // sharpness is the range in pixels.
    Add(brush, {source, rect, uv, top, bottom, {}, {0.5f - grow / range}, range * brush.PixelsPerUnit()}, rect);
}

void DrawList::Add(const Brush& brush, const Quad& quad, Rect part) {
    if (brush.Within) part = part.Intersection(*brush.Within);
    if (part.IsEmpty()) return;
    Polygon polygon;
    for (const Vector2 corner : {part.Min(), {part.x, part.Max().y}, part.Max(), {part.Max().x, part.y}}) {
        polygon.Corners[polygon.Count++] = {corner, brush.ToScreen.TransformPoint(Vector3::FromXY(corner)).XY()};
    }
    if (!brush.Only) return Emit(brush, quad, polygon);

    // Only a sector of up to half a turn is convex.
    const Sector& sector = *brush.Only;
    // A sweep of 270 from 0 is drawn as 0 to 180 and 180 to 270; a sweep of 0 draws nothing.
    for (float done = 0; done < std::min(sector.Sweep, 360.0f); done += 180) {
        Polygon wedge = polygon;
        // Each normal points into the sector, a quarter turn on from its first side and a quarter
        // turn back from its last.
        wedge.Cut(&Polygon::Corner::Local, sector.Center, Direction(sector.Start + done + 90));
        wedge.Cut(&Polygon::Corner::Local, sector.Center,
                  Direction(sector.Start + std::min(sector.Sweep, done + 180) - 90));
        Emit(brush, quad, wedge);
    }
}

void DrawList::Emit(const Brush& brush, const Quad& quad, Polygon polygon) {
    // The bounds start inside out, so a polygon that was cut away entirely fails the test against
    // the clip.
    Vector2 min = Vector2::One * Math::Infinity;
    Vector2 max = -min;
    for (int i = 0; i < polygon.Count; ++i) {
        min = Vector2::Min(min, polygon.Corners[i].Screen);
        max = Vector2::Max(max, polygon.Corners[i].Screen);
    }
    const Rect& clip = brush.Clip;
    if (!(max.x > clip.x && max.y > clip.y && min.x < clip.Max().x && min.y < clip.Max().y)) return;
    // Cuts just at the sides that the bounds cross, so a shape wholly inside the clip keeps its
    // corners.
    if (min.x < clip.x) polygon.Cut(&Polygon::Corner::Screen, clip.Min(), Vector2::Right);
    if (min.y < clip.y) polygon.Cut(&Polygon::Corner::Screen, clip.Min(), Vector2::Up);
    if (max.x > clip.Max().x) polygon.Cut(&Polygon::Corner::Screen, clip.Max(), Vector2::Left);
    if (max.y > clip.Max().y) polygon.Cut(&Polygon::Corner::Screen, clip.Max(), Vector2::Down);

    std::array<Vertex, std::tuple_size_v<decltype(polygon.Corners)>> corners;
    const Vector2 shineLook = brush.Shine ? Vector2{brush.Shine->Softness, brush.Shine->Gloss} : Vector2{1.0f / 3, 1};
    const bool isPicture = quad.Source.Shading == DrawSource::Kind::Picture;
    for (int i = 0; i < polygon.Count; ++i) {
        const auto [local, screen] = polygon.Corners[i];
        // Measured in the whole quad's area, not in the part left after cutting, so gradients and
        // pictures do not shift at a cut.
        const Vector2 share{(local.x - quad.Area.x) / quad.Area.width, (local.y - quad.Area.y) / quad.Area.height};
        const Color gradient = GradientAt(brush, local);
        Color fill = Color::LerpUnclamped(quad.Bottom, quad.Top, share.y) * brush.Tint;
        // A silhouette in a gradient: each corner takes the gradient's colour there, with its alpha, in place of its
        // own; a picture's shader takes that colour as its overlay.
        Color overlay = quad.Second;
        if (brush.OverlayFollowsGradient) {
            fill.a *= gradient.a;
            overlay = gradient.WithAlpha(brush.Overlay.a);
        } else {
            fill = fill * gradient;
        }
        // A picture's own colours are known to the shader alone, so its grey and overlay travel
        // with the vertices instead.
        if (!isPicture) fill = Recolored(brush, fill, brush.OverlayFollowsGradient ? overlay : brush.Overlay);
        const uint32_t second = (isPicture && brush.OverlayFollowsGradient ? overlay : quad.Second).Packed();
        // Shine and additive blending go with each vertex, so quads that differ in them can share
        // a batch.
        const Vector4 effects{quad.Sharpness, brush.Shine ? PlaceAcross(*brush.Shine, local) : 0,
                              brush.Shine ? brush.Shine->Strength : 0, brush.Additive ? 0.0f : 1.0f};
        const Vector2 coordinates = quad.Coordinates.Min() + Vector2::Scale(quad.Coordinates.Size(), share);
        corners[i] = {screen, coordinates, fill.Packed(), second, quad.Shape, effects, shineLook};
    }

    auto& vertices = BatchFor(quad.Source, Vector2::Max(min, clip.Min()), Vector2::Min(max, clip.Max())).Vertices;
    // A fan around the first corner, which holds because the polygon is convex: five corners make
    // three triangles. Fewer than three corners add none.
    for (int i = 2; i < polygon.Count; ++i) vertices.insert(vertices.end(), {corners[0], corners[i - 1], corners[i]});
}

// Finds the earliest batch that keeps the drawing order. After quads of sources A and B, another A
// joins the first batch where it shares no cell with B, but needs a third batch where it does.
DrawList::Batch& DrawList::BatchFor(DrawSource source, Vector2 min, Vector2 max) {
    // Clamped, so that a place on the screen's far edge counts to the last cell.
    const auto cell = [](float place, int count) { return Math::Clamp(Math::TruncateToInt(place), 0, count - 1); };
    const int left = cell(min.x * cellsPerPixel.x, Columns);
    const int width = cell(max.x * cellsPerPixel.x, Columns) - left + 1;
    const int bottom = cell(min.y * cellsPerPixel.y, Rows);
    const int top = cell(max.y * cellsPerPixel.y, Rows);

    // The search starts at the latest batch under the quad; an earlier one would be drawn beneath
    // what is already there. Joining that batch itself is fine, since its vertices keep their
    // order.
    size_t index = 0;
    for (int row = bottom; row <= top; ++row) {
        const uint16_t* cells = topBatch.data() + row * Columns + left;
        index = std::max<size_t>(index, *std::max_element(cells, cells + width));
    }
    while (index < batchCount && batches[index].Source != source) ++index;
    if (index == batchCount) {
        if (++batchCount > batches.size()) batches.emplace_back();
        batches[index].Source = source;
        batches[index].Vertices.clear();
    }
    // The index is at least as high as what these cells held, so a cell's value never falls until
    // the next `Begin`.
    for (int row = bottom; row <= top; ++row)
        std::fill_n(topBatch.data() + row * Columns + left, width, uint16_t(index));
    return batches[index];
}

}  // namespace Quorvel
