// A contact sheet: pictures of equal size in rows, each with a caption.
#pragma once

#include <string>
#include <vector>

#include "platform/render/gpu/Bitmap.h"

namespace Quorvel {

class Sheet {
public:
    Sheet(int columns, int cells, glm::ivec2 cellSize);

    /// Lays a premultiplied picture over a cell, at an offset from its lower left corner.
    void Paste(int cell, const Bitmap& picture, glm::ivec2 offset = {0, 0});
    void Caption(int cell, std::string text);

    Bitmap Picture;

private:
    glm::ivec2 CornerOf(int cell) const;

    int columns;
    glm::ivec2 cellSize;
};

}  // namespace Quorvel
