// Pictures in main memory, and the distance transform that turns a silhouette into a scalable, outlinable field.
#pragma once

#include <cstdint>
#include <vector>

namespace Quorvel {

/// Rows run from the top. One channel is coverage or distance; four are RGBA with premultiplied alpha.
struct Raster {
    int Width = 0;
    int Height = 0;
    int Channels = 4;
    std::vector<uint8_t> Pixels;

    Raster() = default;
    Raster(int width, int height, int channels)
        : Width(width), Height(height), Channels(channels), Pixels(static_cast<size_t>(width) * height * channels) {}

    bool IsEmpty() const { return Pixels.empty(); }
    uint8_t* At(int x, int y) { return &Pixels[(static_cast<size_t>(y) * Width + x) * Channels]; }
    const uint8_t* At(int x, int y) const { return &Pixels[(static_cast<size_t>(y) * Width + x) * Channels]; }

    /// Copies a raster with the same channels to a place where it fits whole.
    void Paste(const Raster& source, int x, int y);
};

/// Distance in pixels from each pixel to the edge of the shape in the last channel; negative inside.
std::vector<float> SignedDistances(const Raster& silhouette);

}  // namespace Quorvel
