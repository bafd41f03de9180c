// A figure or prop: coloured primitives, each fixed to one bone. Models are assets under content/models; a rig is a
// model with bones and no parts, which others extend.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/math/Affine.h"
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
#include "platform/render/NameHash.h"

namespace Quorvel {

class ContentNode;
struct ModelMesh;
struct ModelShape;
namespace Gpu {
class Geometry;
}

/// How far a bone is from its rest: moved in metres, turned in degrees and sized, about its pivot.
struct BonePose {
    Vector3 Move;
    Vector3 Turn;
    Vector3 Size = Vector3::One;
};

class Model final : public Asset {
public:
    static void Describe(TypeBuilder<Model> type);

    struct Bone {
        NameHash Name;
        /// Parents come first; -1 for none.
        int Parent = -1;
        Vector3 Pivot;
    };

    struct Drawable {
        std::unique_ptr<Gpu::Geometry> Geometry;
        size_t IndexCount = 0;
    };

    static constexpr size_t MaxBones = 32;

    Model();
    ~Model() override;
    static Ref<Model> Read(const ContentNode& node);

    /// A model written without bones has one, with no name.
    const std::vector<Bone>& Bones() const { return bones; }
    /// -1 when there is none.
    int FindBone(NameHash name) const;
    bool IsRigged() const { return bones.front().Name != NameHash(); }
    bool HasParts() const;

    /// Where each bone carries its parts, for a model that stands at `placement`. An empty pose is the rest.
    void PlaceBones(const Affine& placement, std::span<const BonePose> pose, Affine* result) const;

    /// At rest, with the model's own scale.
    const Bounds& GetBounds() const;
    float Scale() const { return scale; }
    /// The blob shadow's diameter in metres; 0 for none.
    float ShadowSize() const { return shadow * scale; }

    /// Gives every vertex the colour that `paint` picks from its place in the model's own space, keeping the share of
    /// it that shines without light. The model is shared, so every figure drawn from it changes; none undoes it.
    using VertexPaint = std::function<Color(Vector3 position)>;
    void PaintVertices(VertexPaint paint);

    ModelMesh BuildMesh(float pixelsPerMetre) const;
    /// A mesh of middling detail, kept for measuring.
    const ModelMesh& GetRestMesh() const;
    /// The mesh on the GPU, fine enough for that size on screen.
    Drawable& GetDrawable(float pixelsPerMetre) const;

private:
    void ReadBones(const ContentNode& node);
    void ReadParts(const ContentNode& node, const ContentNode& palette);

    std::vector<Bone> bones;
    std::vector<ModelShape> shapes;
    float scale = 1;
    float shadow = 0;
    VertexPaint vertexPaint;

    mutable std::unique_ptr<ModelMesh> restMesh;
    mutable std::optional<Bounds> bounds;
    mutable std::vector<Drawable> drawables;
};

/// Poses the models on its object and beneath it, when they are drawn.
class IPoseSource : public virtual Object {
public:
    /// `pose` has an entry for each bone, at rest.
    virtual void ApplyPose(const Model& model, std::span<BonePose> pose) const = 0;
};

}  // namespace Quorvel
