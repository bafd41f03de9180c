// The components that put models into the world: one figure, a place on one of its bones, and a field of props.
#pragma once

#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {

/// Draws a model at its object, posed by the nearest animator on or above it.
class ModelRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<ModelRenderer> type);

    void Draw(WorldPicture& picture) override;
    /// Where a bone's pivot is in the world now, with the bone's axes; the object's own place for an unknown bone.
    Affine GetBoneToWorld(NameHash bone) const;

    Ref<Quorvel::Model> Model;
    /// Multiplies the size of the model's blob shadow, which lies on the ground however high the object is.
    float Shadow = 1;

protected:
    void OnEnabled() override;
    void OnAncestryChanged() override { knowsPoseSource = false; }

private:
    std::span<const BonePose> Pose(std::span<BonePose> storage) const;

    mutable Weak<IPoseSource> poseSource;
    mutable bool knowsPoseSource = false;
};

/// Keeps its object on a bone, so that a weapon or an effect under it is carried along.
class BoneSocket final : public Behaviour {
public:
    static void Describe(TypeBuilder<BoneSocket> type);

    std::string Bone;
    /// From the bone's pivot, along its axes.
    Vector3 Offset;
    /// When left out, the first on or under the parent.
    Ref<ModelRenderer> Figure;

protected:
    void OnLateUpdate() override;
};

/// Strews still props over a rectangle around its object, always in the same way, without an object for each.
class PropScatter final : public Renderer {
public:
    static void Describe(TypeBuilder<PropScatter> type);

    void Draw(WorldPicture& picture) override;

    /// List a model twice to have twice as many.
    std::vector<Ref<Model>> Models;
    /// The props stand in the cells of a grid of this many metres, each somewhere in its cell.
    float Spacing = 4;
    /// The share of cells that have one.
    float Density = 0.5f;
    Vector2 Size{80, 80};
    /// A rectangle in the middle that stays free.
    Vector2 Clearing;
    Vector2 ScaleRange{0.8f, 1.2f};
    /// The most that a prop is turned from facing the viewer, in degrees.
    float Turn = 180;
    int Variant = 0;

private:
    struct Prop {
        const Model* Kind;
        Affine Placement;
    };

    void Strew();

    std::vector<Prop> props;
    bool strewn = false;
};

}  // namespace Quorvel
