/*
 * Builds one bitmap out of equal cells, numbered from the top left along each row. Pixel rows
 * count upwards from the bottom, and CornerOf turns a cell's number into pixels for both Paste and
 * Caption. What is drawn later covers what was there before.
 */
#include "Sheet.h"

#pragma clang diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>

namespace Quorvel {

// Rows are rounded up: 5 cells in 4 columns give (5 + 3) / 4 = 2 rows. Fewer cells than columns
// narrow the picture, and no cells give an empty one.
Sheet::Sheet(int columns, int cells, glm::ivec2 cellSize)
    : Picture(glm::ivec2(std::min(columns, cells), (cells + columns - 1) / columns) * cellSize),
      columns(columns),
      cellSize(cellSize) {
    for (int y = 0; y < Picture.Size.y; ++y) {
        for (int x = 0; x < Picture.Size.x; ++x) {
            const bool dark = (x / cellSize.x + y / cellSize.y) % 2 == 0;
            Picture.At(x, y) = dark ? glm::u8vec4(40, 63, 66, 255) : glm::u8vec4(47, 74, 72, 255);
        }
    }
}

// With 4 columns of 384 by 256 and 2 rows, cell 5 starts at x = 384 and y = 512 - 2 * 256 = 0.
glm::ivec2 Sheet::CornerOf(int cell) const {
    return {cell % columns * cellSize.x, Picture.Size.y - (cell / columns + 1) * cellSize.y};
}

// Nothing is clipped here, so the picture with its offset must fit in the sheet. The sheet's own
// alpha stays at 255.
void Sheet::Paste(int cell, const Bitmap& picture, glm::ivec2 offset) {
    const glm::ivec2 corner = CornerOf(cell) + offset;
    for (int y = 0; y < picture.Size.y; ++y) {
        for (int x = 0; x < picture.Size.x; ++x) {
            glm::u8vec4& under = Picture.At(corner.x + x, corner.y + y);
            const glm::u8vec4 over = picture.At(x, y);
            for (int channel = 0; channel < 3; ++channel) {
                under[channel] =
                    static_cast<uint8_t>(std::min(over[channel] + under[channel] * (255 - over.w) / 255, 255));
            }
        }
    }
}

void Sheet::Caption(int cell, std::string text) {
    struct Corner {
        float x, y, z;
        uint32_t color;
    };
    // The font writes four corners of 16 bytes for each quad, which Corner has to match. There is
    // room for 1024 quads.
    std::vector<Corner> corners(4096);
    const int quads = stb_easy_font_print(4, 4, text.data(), nullptr, corners.data(), 4096 * sizeof(Corner));
    const glm::ivec2 topLeft = CornerOf(cell) + glm::ivec2(0, cellSize.y - 1);
    for (int quad = 0; quad < quads; ++quad) {
        // Corners 0 and 2 are opposite ones, enough to fill an upright rectangle. The font's y
        // grows downwards, hence the subtraction below.
        const Corner &from = corners[quad * 4], &to = corners[quad * 4 + 2];
        for (int y = static_cast<int>(from.y); y < to.y; ++y) {
            for (int x = static_cast<int>(from.x); x < to.x && x < cellSize.x; ++x) {
                Picture.At(topLeft.x + x, topLeft.y - y) = glm::u8vec4(255);
            }
        }
    }
}

}  // namespace Quorvel
