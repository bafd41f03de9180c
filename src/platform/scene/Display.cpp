/*
 * Keeps the one picture size that the program shares, with each side at least one pixel.
 */
#include "platform/scene/Display.h"

#include <algorithm>

namespace Quorvel::Display {
namespace {

Vector2Int pixels = DefaultSize;

}  // namespace

Vector2Int GetSize() {
    return pixels;
}

void SetSize(Vector2Int size) {
    pixels = {std::max(size.x, 1), std::max(size.y, 1)};
}

}  // namespace Quorvel::Display
