// A rounded panel that is sharp at any size: the look of windows, cards, buttons and bars.
#pragma once

#include <optional>

#include "platform/math/Color.h"
#include "platform/math/Geometry.h"

namespace Quorvel {

class DrawList;
struct Brush;
template <class T>
class TypeBuilder;

/// Lengths are in canvas units. Everything but the shadow and the glow lies inside the rectangle.
struct PanelStyle {
    /// More than half the shorter side makes a pill or a disc.
    float Radius = 0;
    Color Fill = Color::White;
    /// The fill at the bottom, for a gradient.
    std::optional<Color> FillBottom;
    /// A rim around the face.
    Color Edge = Color::Clear;
    float EdgeWidth = 0;
    /// A contour around face and lip.
    Color Outline = Color::Black;
    float OutlineWidth = 0;
    /// The thickness of the slab, seen below its face.
    Color Lip = Color::Black;
    float LipHeight = 0;
    /// Opacity of a highlight on the upper half.
    float Gloss = 0;
    /// How far the shadow falls, and how soft it is.
    float Shadow = 0;
    Color Glow = Color::Clear;
    float GlowWidth = 24;
    /// Softens the face's own contour over this width.
    float Blur = 0;

    static void Describe(TypeBuilder<PanelStyle> type);

    void Draw(DrawList& list, const Brush& brush, Rect rect) const;
};

}  // namespace Quorvel
