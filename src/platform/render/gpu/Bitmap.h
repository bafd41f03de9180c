// A picture in main memory: what textures are filled from and read back to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace Quorvel {

/// RGBA, a byte each. Row 0 is the bottom one, as in textures and on the screen.
struct Bitmap {
    Bitmap() = default;
    explicit Bitmap(glm::ivec2 size) : Size(size), Pixels(static_cast<size_t>(size.x) * size.y, glm::u8vec4(0)) {}

    glm::u8vec4& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Size.x + x]; }
    const glm::u8vec4& At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Size.x + x]; }

    /// Alpha from 0 to 1, filtered bilinearly, at a texture coordinate that is clamped to the edges.
    float SampleAlpha(glm::vec2 uv) const;
    Bitmap Resized(glm::ivec2 size) const;
    /// Smaller, each pixel the mean of the block of pixels it covers: a cheap area filter for a large reduction,
    /// where `Resized`'s filter costs tens of milliseconds for a screen-sized picture.
    Bitmap Shrunk(glm::ivec2 size) const;

    /// Creates missing folders. Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;
    /// The picture of an encoded PNG or JPEG file; none when the bytes are no picture.
    static std::optional<Bitmap> Decode(std::string_view encoded);

    glm::ivec2 Size{0};
    std::vector<glm::u8vec4> Pixels;
};

}  // namespace Quorvel
