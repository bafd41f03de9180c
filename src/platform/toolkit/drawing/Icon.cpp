/*
 * Paints layers in order into a square raster of premultiplied colours. For each pixel centre,
 * `PaintIcon` finds the matching point in the layer's own square, asks `LayerPainter` for the
 * colour there and blends it with what is already painted. Shapes get their soft edges from a
 * distance to their contour, while glyphs are rasterised once and then sampled. Layers are
 * measured in units of the square, but `Surround` works in pixels, so widths are converted before
 * it is called.
 */
#include "platform/toolkit/drawing/Icon.h"

#include <algorithm>
#include <cstring>

#include "platform/text/ShapedText.h"

namespace Quorvel {
namespace {

constexpr float Side = 100;
constexpr Vector2 Middle{Side / 2, Side / 2};

Color Premultiplied(Color color) {
    return color.WithAlpha(1) * color.a;
}
// Both colours must be premultiplied.
Color Over(Color above, Color below) {
    return above + below * (1 - above.a);
}

Color PixelAt(const Raster& raster, int x, int y) {
    // Everything outside the raster is clear, so sampling across its border fades out.
    if (x < 0 || y < 0 || x >= raster.Width || y >= raster.Height) return Color::Clear;
    const uint8_t* pixel = raster.At(x, y);
    return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
}

// Unlike `PixelAt`, this does not check the bounds.
void SetPixel(Raster& raster, int x, int y, Color color) {
    const uint32_t packed = color.Packed();
    std::memcpy(raster.At(x, y), &packed, sizeof packed);
}

Color Sample(const Raster& raster, Vector2 point) {
    // Pixel centres lie at halves: 3.25 becomes 2.75, which takes a quarter of pixel 2 and three
    // quarters of pixel 3. The clamp comes before the conversion to keep far points within the
    // range of an int.
    const int x = Math::FloorToInt(Math::Clamp(point.x - 0.5f, -2.0f, 4096.0f));
    const int y = Math::FloorToInt(Math::Clamp(point.y - 0.5f, -2.0f, 4096.0f));
    const auto row = [&](int at) {
        return Color::Lerp(PixelAt(raster, x, at), PixelAt(raster, x + 1, at), point.x - 0.5f - x);
    };
    return Color::Lerp(row(y), row(y + 1), point.y - 0.5f - y);
}

/// Rotates about the grey axis; works on premultiplied colours.
Color HueTurned(Color color, float degrees) {
    const Vector3 axis = Vector3::One.Normalized();
    const Vector3 rgb{color.r, color.g, color.b};
    const Vector2 turn = Vector2::Right.Rotated(degrees);
    // Rodrigues' rotation formula, with the cosine in `turn.x` and the sine in `turn.y`. Greys lie
    // on the axis and stay as they are; a turn of 120 degrees takes red to green.
    const Vector3 turned =
        rgb * turn.x + Vector3::Cross(axis, rgb) * turn.y + axis * (Vector3::Dot(axis, rgb) * (1 - turn.x));
    // The turn can lift a channel above the alpha, which a premultiplied colour must not have.
    return {std::min(turned.x, color.a), std::min(turned.y, color.a), std::min(turned.z, color.a), color.a};
}

/// The mean of nine neighbours, which takes the steps of the pixel grid out of a contour.
float SmoothedAt(const std::vector<float>& values, const Raster& grid, int x, int y) {
    float sum = 0;
    // At a border the nearest row or column is counted twice, so there are nine values to average
    // even in a corner.
    for (const int row : {std::max(y - 1, 0), y, std::min(y + 1, grid.Height - 1)}) {
        for (const int column : {std::max(x - 1, 0), x, std::min(x + 1, grid.Width - 1)})
            sum += values[row * grid.Width + column];
    }
    return sum / 9;
}

/// Puts a contour behind the picture.
void Surround(Raster& raster, Color color, float width) {
    // All distances are taken before the first pixel is written, since the loop changes the raster
    // they come from.
    const std::vector<float> distances = SignedDistances(raster);
    for (int y = 0; y < raster.Height; ++y) {
        for (int x = 0; x < raster.Width; ++x) {
            // For a width of 3, coverage is full up to a distance of 2.5, half at 3 and gone at
            // 3.5. The raster needs a margin at least that wide, or the contour is cut off at its
            // border.
            const float coverage = Math::Clamp01(width + 0.5f - SmoothedAt(distances, raster, x, y));
            SetPixel(raster, x, y, Over(PixelAt(raster, x, y), Premultiplied(color) * coverage));
        }
    }
}

Raster Padded(const Raster& picture, int margin) {
    Raster padded(picture.Width + 2 * margin, picture.Height + 2 * margin, 4);
    padded.Paste(picture, margin, margin);
    return padded;
}

std::vector<Vector2> PointsOf(const IconLayer& layer) {
    std::vector<Vector2> points;
    const std::vector<float>& numbers = layer.Line.empty() ? layer.Polygon : layer.Line;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
    const std::vector<float>& star = layer.Star;
    // Corners alternate between the outer and the inner radius, starting with an outer one: five
    // points give ten corners, 36 degrees apart.
    for (int i = 0; !star.empty() && i < 2 * star[4]; ++i) {
        points.push_back(Vector2{star[0], star[1]} + Vector2::Down.Rotated(180 * i / star[4]) * star[2 + i % 2]);
    }
    return points;
}

/// Negative inside a closed path.
float DistanceToPath(const std::vector<Vector2>& points, bool closed, Vector2 point) {
    float nearest = Math::Infinity;
    bool inside = false;
    // A closed path starts at 0, where the modulo joins the last point to the first; an open one
    // skips that segment.
    for (size_t i = closed ? 0 : 1; i < points.size(); ++i) {
        const Vector2 from = points[(i + points.size() - 1) % points.size()];
        const Vector2 along = points[i] - from;
        // The lower bound keeps two equal points in a row from dividing by zero.
        const float share = Math::Clamp01(Vector2::Dot(point - from, along) / std::max(along.LengthSquared(), 1e-6f));
        nearest = std::min(nearest, (point - from - along * share).LengthSquared());
        // Even-odd rule: each edge crossed to the right of the point flips `inside`. Comparing
        // with a strict sign on both ends counts a shared corner once and rules out level edges,
        // so `along.y` is not zero in the division below.
        const bool spans = (from.y > point.y) != (points[i].y > point.y);
        if (closed && spans && point.x < from.x + along.x * (point.y - from.y) / along.y) inside = !inside;
    }
    return inside ? -std::sqrt(nearest) : std::sqrt(nearest);
}

/// Gives a layer's premultiplied colour at points of its own square.
class LayerPainter {
public:
    // Keeps a reference to the layer, which must outlive the painter. `pixelSize` is the size of
    // an output pixel in the layer's own units, and edges fade over that plus the blur. The
    // extents set here are where the vertical gradient starts and ends; a glyph keeps the whole
    // square.
    LayerPainter(const IconLayer& layer, float pixelSize)
        : layer(layer), points(PointsOf(layer)), softness(pixelSize + layer.Blur) {
        if (!layer.Circle.empty())
            SetExtent(layer.Circle[1] - layer.Circle.back(), layer.Circle[1] + layer.Circle.back());
        if (!layer.Box.empty()) SetExtent(layer.Box[1], layer.Box[1] + layer.Box[3]);
        if (!points.empty())
            SetExtent(std::ranges::min(points, {}, &Vector2::y).y, std::ranges::max(points, {}, &Vector2::y).y);
        if (layer.Glyph.empty()) return;

        glyph = PaintGlyph(layer.Glyph);
        // Measured before the padding, so an outline does not shrink the glyph.
        glyphScale = std::max(glyph.Width, glyph.Height) / Side;
        if (layer.OutlineWidth <= 0) return;
        // A glyph 128 pixels wide has 1.28 pixels per unit, so an outline of 5 is 6.4 pixels and
        // the margin 8. The extra pixel holds the contour's soft edge.
        glyph = Padded(glyph, Math::CeilToInt(layer.OutlineWidth * glyphScale) + 1);
        Surround(glyph, layer.Outline, layer.OutlineWidth * glyphScale);
    }

    Color At(Vector2 point) const { return layer.Glyph.empty() ? ShapeAt(point) : GlyphAt(point); }

private:
    void SetExtent(float from, float to) {
        top = from;
        bottom = to;
    }

    Color FillAt(Vector2 point) const {
        Color fill = layer.Fill.value_or(Color::White);
        if (layer.FillBottom) fill = Color::Lerp(fill, *layer.FillBottom, Math::InverseLerp(top, bottom, point.y));
        if (layer.FillRim) fill = Color::Lerp(fill, *layer.FillRim, Vector2::Distance(point, Middle) / Middle.x);
        return fill;
    }

    Color GlyphAt(Vector2 point) const {
        // Centre maps to centre, which holds with or without padding.
        Color color = Sample(glyph, (point - Middle) * glyphScale + Vector2{glyph.Width / 2.0f, glyph.Height / 2.0f});
        if (color.a <= 0) return color;
        if (layer.Hue != 0) color = HueTurned(color, layer.Hue);
        if (!layer.Fill) return color;
        const Color fill = FillAt(point);
        // Dividing by alpha recovers the straight brightness, and the root lifts dark shades: 0.25
        // becomes 0.5. The outline is already part of the glyph, so it is turned and repainted
        // too.
        const float brightness = std::sqrt(std::max(0.0f, color.Luminance() / color.a));
        return Premultiplied((fill * brightness).WithAlpha(fill.a * color.a));
    }

    float Distance(Vector2 point) const {
        if (const std::vector<float>& circle = layer.Circle; !circle.empty()) {
            const Vector2 radii{circle[2], circle.back()};
            const Vector2 unit{(point.x - circle[0]) / radii.x, (point.y - circle[1]) / radii.y};
            const float slope = Vector2{unit.x / radii.x, unit.y / radii.y}.Length();
            // Exact for a circle and an approximation for an ellipse. With radius 40, a point 50
            // from the centre gives 1.25 * 0.25 / 0.03125 = 10. The slope is zero only at the
            // centre, where the division would fail.
            return slope > 0 ? unit.Length() * (unit.Length() - 1) / slope : -radii.x;
        }
        if (const std::vector<float>& box = layer.Box; !box.empty()) {
            // Adding `Round` here and taking it off again below rounds the corners without moving
            // the sides.
            const Vector2 corner{std::abs(point.x - box[0] - box[2] / 2) - box[2] / 2 + layer.Round,
                                 std::abs(point.y - box[1] - box[3] / 2) - box[3] / 2 + layer.Round};
            return Vector2::Max(corner, {}).Length() + std::min(std::max(corner.x, corner.y), 0.0f) - layer.Round;
        }
        return DistanceToPath(points, layer.Line.empty(), point) - layer.Round;
    }

    Color ShapeAt(Vector2 point) const {
        // A ring lies half on each side of the contour: a width of 6 reaches 3 inwards and 3
        // outwards.
        const float distance = layer.Width > 0 ? std::abs(Distance(point)) - layer.Width / 2 : Distance(point);
        const auto coverage = [&](float grow) { return Math::SmoothStep(0, 1, 0.5f + (grow - distance) / softness); };
        const Color fill = Premultiplied(FillAt(point)) * coverage(0);
        // The outline also runs beneath the fill, so no gap shows between their soft edges.
        return layer.OutlineWidth > 0 ? Over(fill, Premultiplied(layer.Outline) * coverage(layer.OutlineWidth)) : fill;
    }

    const IconLayer& layer;
    std::vector<Vector2> points;
    float softness;
    float top = 0;
    float bottom = Side;
    Raster glyph;
    float glyphScale = 1;
};

}  // namespace

// `PaintIcon` skips layers that have a problem, and the painter relies on these checks when it
// indexes the numbers without looking at their count.
std::string IconLayer::Problem() const {
    const int shapes =
        !Glyph.empty() + !Circle.empty() + !Box.empty() + !Polygon.empty() + !Line.empty() + !Star.empty();
    if (shapes != 1) return "a layer needs exactly one of Glyph, Circle, Box, Polygon, Line and Star";
    if (!Circle.empty() && Circle.size() != 3 && Circle.size() != 4) return "Circle is [x, y, radius]";
    if (!Box.empty() && Box.size() != 4) return "Box is [x, y, width, height]";
    // Written as a negated range so that a NaN is refused as well.
    if (!Star.empty() && (Star.size() != 5 || !(Star[4] >= 2 && Star[4] <= 64)))
        return "Star is [x, y, outer, inner, points]";
    if (Polygon.size() % 2 != 0 || Line.size() % 2 != 0) return "points are pairs of x and y";
    if (!Line.empty() && Width <= 0) return "a Line needs a Width";
    return Scale > 0 ? "" : "Scale must be above 0";
}

Raster PaintIcon(const std::vector<IconLayer>& layers, int size, Color outline, float outlineWidth) {
    Raster picture(size, size, 4);
    // Units per pixel, leaving one pixel free on each side: size 128 with an outline of 5 gives
    // 110 / 126, about 0.87. `size` must be above 2.
    const float pixelSize = (Side + 2 * outlineWidth) / float(size - 2);
    for (const IconLayer& layer : layers) {
        if (!layer.Problem().empty()) continue;
        const LayerPainter painter(layer, pixelSize / layer.Scale);
        // The inverse of the layer's transform, as it leads from the picture back to the layer: at
        // scale 2, one unit on the picture is half a unit in the layer.
        const Vector2 right = Vector2::Right.Rotated(-layer.Rotate) / layer.Scale;
        const Vector2 down{-right.y, right.x};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The offset is taken off before turning and scaling, so it is measured along the
                // picture's own axes.
                const Vector2 point =
                    Vector2{x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f} * pixelSize - layer.Offset;
                const Color paint = painter.At(Middle + right * point.x + down * point.y);
                if (paint.a <= 0) continue;
                const Color below = PixelAt(picture, x, y);
                // A cut adds no paint and only weakens what is below. Inside, the alpha below is
                // kept: paint of 0.6 on 0.5 gives 0.3 + 0.2 = 0.5.
                const float share = layer.Cut ? 0 : layer.Inside ? below.a : 1;
                SetPixel(picture, x, y, paint * share + below * (1 - paint.a));
            }
        }
    }
    if (outlineWidth > 0) Surround(picture, outline, outlineWidth / pixelSize);
    return picture;
}

Raster PaintStroke(const Raster& picture, int width) {
    Raster stroke = Padded(picture, width);
    Surround(stroke, Color::White, float(width));
    // `i | 3` is the alpha byte of the same pixel: byte 5 takes byte 7. Alpha in every channel is
    // premultiplied white, and being last of the four it is read unchanged.
    for (size_t i = 0; i < stroke.Pixels.size(); ++i) stroke.Pixels[i] = stroke.Pixels[i | 3];
    return stroke;
}

}  // namespace Quorvel
