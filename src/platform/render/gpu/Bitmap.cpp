/*
 * Scales, samples, saves and decodes RGBA pictures held bottom row first. The stb library counts
 * rows from the top, so reading and writing both flip. Scaling returns a new picture of at least
 * one pixel a side, and an empty source gives a transparent one.
 */
#include "platform/render/gpu/Bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <glm/common.hpp>
#include <stdexcept>

namespace Quorvel {

float Bitmap::SampleAlpha(glm::vec2 uv) const {
    // A coordinate that is not a number would survive the clamp and make the conversion to
    // integers undefined.
    if (Pixels.empty() || glm::isnan(uv.x + uv.y)) return 0;
    // Pixel centres lie at halves: in a picture 4 wide, u = 0.5 gives 1.5, halfway between pixels
    // 1 and 2. Clamping keeps both neighbours inside.
    const glm::vec2 point = glm::clamp(uv * glm::vec2(Size) - 0.5f, glm::vec2(0), glm::vec2(Size - 1));
    const glm::ivec2 low(point);
    const glm::ivec2 high = glm::min(low + 1, Size - 1);
    const glm::vec2 share = point - glm::vec2(low);
    const auto row = [&](int y) { return glm::mix<float>(At(low.x, y).w, At(high.x, y).w, share.x); };
    return glm::mix(row(low.y), row(high.y), share.y) / 255;
}

Bitmap Bitmap::Resized(glm::ivec2 size) const {
    Bitmap result(glm::max(size, 1));
    if (Pixels.empty()) return result;
    // Strides of 0 tell stb that rows are tightly packed; 4 is the number of channels.
    stbir_resize_uint8(&Pixels[0].x, Size.x, Size.y, 0, &result.Pixels[0].x, result.Size.x, result.Size.y, 0, 4);
    return result;
}

Bitmap Bitmap::Shrunk(glm::ivec2 size) const {
    // Never larger than the source on either axis, so a request to enlarge keeps the old size
    // there.
    Bitmap result(glm::clamp(size, glm::ivec2(1), glm::max(Size, 1)));
    if (Pixels.empty()) return result;
    // The block of source pixels [first, end) that output pixel `at` covers along one axis; never empty.
    const auto block = [](int at, int source, int target) {
        // Each block starts where the last one ended, so no source pixel is missed or counted
        // twice: 5 pixels into 2 gives [0, 2) and [2, 5). The 64-bit product cannot overflow for
        // large pictures.
        const int first = static_cast<int>(static_cast<int64_t>(at) * source / target);
        const int end = static_cast<int>(static_cast<int64_t>(at + 1) * source / target);
        return glm::ivec2(first, std::max(end, first + 1));
    };
    for (int y = 0; y < result.Size.y; ++y) {
        const glm::ivec2 rows = block(y, Size.y, result.Size.y);
        for (int x = 0; x < result.Size.x; ++x) {
            const glm::ivec2 columns = block(x, Size.x, result.Size.x);
            glm::uvec4 sum(0);
            for (int row = rows.x; row < rows.y; ++row) {
                for (int column = columns.x; column < columns.y; ++column) sum += glm::uvec4(At(column, row));
            }
            const auto count = static_cast<unsigned>((rows.y - rows.x) * (columns.y - columns.x));
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4
            // = 2.
            result.At(x, y) = glm::u8vec4((sum + count / 2) / count);
        }
    }
    return result;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The flip is a setting of the library, not of one call, so it is set before each write.
    stbi_flip_vertically_on_write(1);
    if (Pixels.empty() || !stbi_write_png(file.c_str(), Size.x, Size.y, 4, Pixels.data(), 0)) {
        throw std::runtime_error("Cannot write " + file.string());
    }
}

std::optional<Bitmap> Bitmap::Decode(std::string_view encoded) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    // Asking for 4 channels makes stb expand grey or RGB files, so its buffer has exactly the size
    // copied below. The reported channel count is that of the file and is not used.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded.data()),
                                            static_cast<int>(encoded.size()), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    Bitmap picture({width, height});
    std::memcpy(picture.Pixels.data(), pixels, picture.Pixels.size() * sizeof(glm::u8vec4));
    // The buffer belongs to stb and must go back through its own function once copied.
    stbi_image_free(pixels);
    return picture;
}

}  // namespace Quorvel
