// The picture that the game fills, in pixels with the origin at the lower left. It exists with no window too.
#pragma once

#include "platform/math/Geometry.h"

namespace Quorvel::Display {

inline constexpr Vector2Int DefaultSize{540, 960};

Vector2Int GetSize();
void SetSize(Vector2Int size);
inline float Width() {
    return static_cast<float>(GetSize().x);
}
inline float Height() {
    return static_cast<float>(GetSize().y);
}
/// The part that no notch or system bar covers; on a desktop, all of it.
inline Rect SafeArea() {
    return {0, 0, Width(), Height()};
}

}  // namespace Quorvel::Display
