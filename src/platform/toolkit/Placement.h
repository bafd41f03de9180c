// The small values with which templates place things.
#pragma once

#include "platform/math/Geometry.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// One of nine places in a rectangle, row by row from the top.
enum class Anchor : int32_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENUM_NAMES(Anchor, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The place as shares of width and height, y up.
constexpr Vector2 PointOf(Anchor anchor) {
    return {0.5f * float(int(anchor) % 3), 1 - 0.5f * float(int(anchor) / 3)};
}

/// Written as one number, as [horizontal, vertical] or as [left, top, right, bottom].
struct Insets {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    static void Describe(TypeBuilder<Insets> type);

    constexpr Vector2 LowerLeft() const { return {Left, Bottom}; }
    constexpr Vector2 UpperRight() const { return {Right, Top}; }
    constexpr Vector2 Total() const { return LowerLeft() + UpperRight(); }
    constexpr Rect Shrink(Rect rect) const {
        return Rect::FromMinMax(rect.Min() + LowerLeft(), rect.Max() - UpperRight());
    }
    bool operator==(const Insets&) const = default;
};

/// A size, written as [width, height] or as one number for a square.
struct Extent : Vector2 {
    static void Describe(TypeBuilder<Extent> type);
};

}  // namespace Quorvel
