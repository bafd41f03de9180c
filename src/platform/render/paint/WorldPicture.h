// Everything that one camera sees in one frame, sorted into the few batches that draw it. Filling it needs no GPU.
#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "platform/render/Model.h"
#include "platform/render/Viewpoint.h"
#include "platform/render/paint/Patterns.h"

namespace Quorvel {

/// A renderer's tint and material, combined; see Material.
struct SurfaceLook {
    Color Tint = Color::White;
    Color Overlay = Color::Clear;
    float Brightness = 1;
    float Glow = 0;
    float Grey = 0;
    bool Additive = false;
};

class WorldPicture {
public:
    enum class ModelPass { Solid, Translucent, Additive };

    // Instances and vertices are laid out as the shaders read them.

    struct ModelInstance {
        float FirstBone, Brightness, Glow, Grey;
        uint32_t Tint, Overlay;
    };

    struct ModelBatch {
        Ref<const Model> Kind;
        ModelPass Pass = ModelPass::Solid;
        /// Drawn with a negative scale, which turns its triangles inside out.
        bool Mirrored = false;
        /// Of the instance that is largest on screen.
        float PixelsPerMetre = 0;
        std::vector<ModelInstance> Instances;
    };

    struct GroundPatch {
        Vector3 Centre, Right, Ahead;
        GroundStyle Style;
        float Tile;
        Color Tint;
    };

    struct Decal {
        Vector3 Centre;
        float Shape;
        Vector2 Right, Ahead;
        float Fill, Hole, HalfAngle, EdgeWidth;
        uint32_t BackColor, FillColor, EdgeColor;
    };

    struct SpriteVertex {
        Vector3 Position;
        Vector2 Uv;
        uint32_t Premultiplied;
    };

    struct SpriteBatch {
        std::vector<SpriteVertex> Vertices;
        std::vector<uint32_t> Indices;
    };

    /// Forgets what was added.
    void Begin(const Viewpoint& view, const Daylight& light, Color background);

    bool Shows(const Model& model, const Affine& placement) const;
    /// `shadow` multiplies the size of the model's blob shadow.
    void AddModel(const Model& model, const Affine& placement, std::span<const BonePose> pose, const SurfaceLook& look,
                  float shadow);
    /// `right` and `up` reach from the centre to the edges. A glow of 0 covers what is behind, 1 adds light.
    void AddSprite(EffectSprite sprite, Vector3 centre, Vector3 right, Vector3 up, Color color, float glow);
    /// One crosspiece of a ribbon, joined to the one added just before it or starting a new ribbon.
    void AddRibbonRung(Vector3 centre, Vector3 toEdge, Color color, float glow, bool joined);

    Viewpoint View;
    Daylight Light;
    Color Background;

    std::vector<ModelBatch> Models;
    std::vector<Affine> Bones;
    std::vector<GroundPatch> Grounds;
    std::vector<Decal> Decals;
    std::vector<Decal> DecalsOnTop;
    SpriteBatch Shadows;
    SpriteBatch Effects;

private:
    ModelBatch& BatchFor(const Model& model, ModelPass pass, bool mirrored);

    /// Indices into Models.
    std::unordered_multimap<const Model*, size_t> batchesOfModel;
};

}  // namespace Quorvel
