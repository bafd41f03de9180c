// Small helpers that the tutorial and several screens share: one channel of an image's colour, a strict hit test on
// a rectangle's world corners, and an object's path from the root.
#pragma once

#include "platform/toolkit/Image.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel::Extensions {

/// Each replaces one channel and keeps the other three.
Image& SetAlpha(Image& image, float value);
Image& SetRed(Image& image, float value);
Image& SetGreen(Image& image, float value);
Image& SetBlue(Image& image, float value);

/// Strictly inside the world corners: a point on an edge is outside.
bool ContainsPoint(const RectTransform& rect, Vector2 point);

/// The names from the root down to the object, joined by "/"; empty for none.
std::string GetFullPath(const SceneObject* object);

}  // namespace Quorvel::Extensions
