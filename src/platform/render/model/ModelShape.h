// One coloured primitive of a model, read from a line such as "ball bone at 0 1 0 size .5 .4 mirror", and its
// triangles. docs/MODELS.md lists the words.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/Affine.h"
#include "platform/math/Color.h"

namespace Quorvel {

class Words;

struct ModelVertex {
    Vector3 Position;
    float Bone = 0;
    Vector3 Normal;
    /// Alpha is not opacity: it is the share of the colour that shines without light.
    uint32_t PackedColor = 0;
};

struct ModelMesh {
    std::vector<ModelVertex> Vertices;
    std::vector<uint32_t> Indices;
};

struct ModelShape {
    enum class Kind { Ball, Dome, Box, Cylinder, Cone, Gem, Ring, Tube, Flat };

    struct Knot {
        Vector3 Point;
        float Radius = 0;
    };

    /// Throws std::invalid_argument for a name that is not in the palette.
    using Palette = std::function<Color(std::string_view name)>;

    /// Throws std::invalid_argument, saying what is wrong with the line.
    static ModelShape Read(Words& words, const Palette& palette);

    /// Adds every copy of the shape, no finer than shows at the given size on screen; a speck adds nothing.
    void AppendTo(ModelMesh& mesh, float pixelsPerMetre) const;

    Kind Form = Kind::Ball;
    Color Top;
    Color Bottom;
    float Glow = 0;
    Vector3 At;
    Vector3 Size = Vector3::One;
    Vector3 Turn;
    float Taper = 1;
    float Thickness = 0;
    /// Above zero the shape has this many flat sides; otherwise it is smooth.
    int Sides = 0;
    std::vector<Knot> Knots;

    int Repeats = 1;
    Vector3 RepeatStep;
    int Around = 1;
    bool Mirrored = false;

    int Bone = 0;
    int MirroredBone = 0;
};

}  // namespace Quorvel
