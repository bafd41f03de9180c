// Pictures painted from a description: layers of colour glyphs and simple shapes on a square of 100 by 100, y down.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/text/Raster.h"

namespace Quorvel {

template <class T>
class TypeBuilder;

/// One of `Glyph`, `Circle`, `Box`, `Polygon`, `Line` and `Star` gives the shape.
struct IconLayer {
    std::string Glyph;
    /// x, y, radius, and for an ellipse its vertical radius.
    std::vector<float> Circle;
    /// x, y, width, height.
    std::vector<float> Box;
    /// x, y of each corner.
    std::vector<float> Polygon;
    /// x, y of each point of a stroke with round ends.
    std::vector<float> Line;
    /// x, y, outer radius, inner radius, points.
    std::vector<float> Star;

    /// The thickness of a line; any other shape is drawn as a ring this thick.
    float Width = 0;
    /// Rounds the corners: a box keeps its size, polygons and stars grow by it.
    float Round = 0;
    /// A glyph is repainted in shades of this colour.
    std::optional<Color> Fill;
    std::optional<Color> FillBottom;
    /// The fill at the rim of the square, for a gradient from the middle.
    std::optional<Color> FillRim;
    Color Outline = Color::Black;
    float OutlineWidth = 0;
    float Blur = 0;
    /// Turns a glyph's colours, in degrees.
    float Hue = 0;
    /// Erases what is below instead of painting.
    bool Cut = false;
    /// Paints only where something is below.
    bool Inside = false;

    /// About the middle of the square; the rotation is in degrees, clockwise.
    float Scale = 1;
    float Rotate = 0;
    Vector2 Offset;

    static void Describe(TypeBuilder<IconLayer> type);

    /// What is wrong with the description; empty when nothing is.
    std::string Problem() const;
};

/// `size` is the side in pixels. The square is shrunk to make room for a contour of `outlineWidth` around everything.
Raster PaintIcon(const std::vector<IconLayer>& layers, int size, Color outline, float outlineWidth);

/// The picture's silhouette in white, `width` pixels larger on every side.
Raster PaintStroke(const Raster& picture, int width);

}  // namespace Quorvel
