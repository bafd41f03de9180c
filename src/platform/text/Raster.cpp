/*
 * Computes distances from a silhouette to its edge, and copies one picture into another.
 * SignedDistances seeds two grids, one for the distance to the shape and one for the distance to
 * its outside, runs the same transform over both and subtracts their roots, which gives the sign.
 * The transform handles columns first and rows after, since squared distances add up across the
 * axes.
 */
#include "platform/text/Raster.h"

#include <algorithm>
#include <cmath>

namespace Quorvel {
namespace {

constexpr float Far = 1e12f;

/// Squared distance transform by the lower envelope of parabolas (Felzenszwalb and Huttenlocher), one axis at a time.
class DistanceTransform {
public:
    DistanceTransform(int width, int height)
        : width(width),
          height(height),
          values(std::max(width, height)),
          starts(values.size() + 1),
          roots(values.size()) {}

    void Apply(std::vector<float>& grid) {
        for (int x = 0; x < width; ++x) ApplyToLine(&grid[x], height, width);
        for (int y = 0; y < height; ++y) ApplyToLine(&grid[static_cast<size_t>(y) * width], width, 1);
    }

private:
    void ApplyToLine(float* line, int length, ptrdiff_t stride) {
        int last = 0;
        values[0] = line[0];
        roots[0] = 0;
        starts[0] = -Far;
        starts[1] = Far;
        for (int i = 1; i < length; ++i) {
            // The line is overwritten in the second loop while earlier values are still needed,
            // hence the copy.
            values[i] = line[i * stride];
            float crossing = 0;
            do {
                const int root = roots[last];
                // Where the two parabolas meet: for values of 0 at 0 and at 4 it is 16 / 8 = 2,
                // the midpoint. A parabola that starts at or after the crossing is hidden by the
                // new one and dropped.
                crossing = (values[i] - values[root] + float(i * i - root * root)) / float(2 * (i - root));
            } while (crossing <= starts[last] && --last >= 0);
            ++last;
            roots[last] = i;
            starts[last] = crossing;
            starts[last + 1] = Far;
        }
        for (int i = 0, parabola = 0; i < length; ++i) {
            while (starts[parabola + 1] < float(i)) ++parabola;
            const int root = roots[parabola];
            line[i * stride] = values[root] + float((i - root) * (i - root));
        }
    }

    int width;
    int height;
    std::vector<float> values;
    std::vector<float> starts;
    std::vector<int> roots;
};

}  // namespace

void Raster::Paste(const Raster& source, int x, int y) {
    if (source.IsEmpty()) return;
    for (int row = 0; row < source.Height; ++row) {
        std::copy_n(source.At(0, row), source.Width * Channels, At(x, y + row));
    }
}

std::vector<float> SignedDistances(const Raster& silhouette) {
    const size_t count = static_cast<size_t>(silhouette.Width) * silhouette.Height;
    if (count == 0) return {};

    // A partly covered pixel lies on the edge; its coverage says how far from its centre the edge runs.
    std::vector<float> outside(count);
    std::vector<float> inside(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t coverage = silhouette.Pixels[(i + 1) * silhouette.Channels - 1];
        const float offset = 0.5f - float(coverage) / 255;
        // A coverage of 64 gives an offset of 0.249 and so a distance of 0.249 outside; 191 gives
        // -0.249, inside. Without any shape the distances come out near a million, the root of
        // Far.
        outside[i] = coverage == 0 ? Far : offset > 0 ? offset * offset : 0;
        inside[i] = coverage == 255 ? Far : offset < 0 ? offset * offset : 0;
    }
    DistanceTransform transform(silhouette.Width, silhouette.Height);
    transform.Apply(outside);
    transform.Apply(inside);
    for (size_t i = 0; i < count; ++i) outside[i] = std::sqrt(outside[i]) - std::sqrt(inside[i]);
    return outside;
}

}  // namespace Quorvel
