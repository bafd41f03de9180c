/*
 * Hands models to the picture and tells where their bones are. Drawing a figure and asking for a
 * bone both go through Pose, so a socket follows the same pose source as the figure it hangs on.
 * Scattered props have no pose: they are laid out once, relative to their object, and move with
 * it.
 */
#include "platform/render/ModelRenderer.h"

#include "platform/render/paint/WorldPicture.h"
#include "platform/scene/Random.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void ModelRenderer::Describe(TypeBuilder<ModelRenderer> type) {
    type.Base<Renderer>().Fields(FIELD(Model), FIELD(Shadow));
}

void ModelRenderer::OnEnabled() {
    Renderer::OnEnabled();
    knowsPoseSource = false;
}

// The result points into `storage`, which must outlive it and arrive freshly made, since its
// entries are the rest that the source starts from. An empty result means the rest pose.
std::span<const BonePose> ModelRenderer::Pose(std::span<BonePose> storage) const {
    if (!Model->IsRigged()) return {};
    // The flag records that a search took place, even one that found nothing, so the parents are
    // not searched again until the object is enabled or its ancestry changes.
    if (!std::exchange(knowsPoseSource, true)) poseSource = FindInParents<IPoseSource>();
    const IPoseSource* source = poseSource.Get();
    if (!source) return {};
    const auto pose = storage.first(Model->Bones().size());
    source->ApplyPose(*Model, pose);
    return pose;
}

void ModelRenderer::Draw(WorldPicture& picture) {
    const Affine& placement = GetTransform()->GetLocalToWorld();
    // Tested before posing, so a figure out of view costs no pose.
    if (!Model || !picture.Shows(*Model, placement)) return;
    std::array<BonePose, Model::MaxBones> storage;
    picture.AddModel(*Model, placement, Pose(storage), GetLook(), Shadow);
}

Affine ModelRenderer::GetBoneToWorld(NameHash bone) const {
    const Affine& placement = GetTransform()->GetLocalToWorld();
    const int index = Model ? Model->FindBone(bone) : -1;
    if (index < 0) return placement;
    std::array<BonePose, Model::MaxBones> storage;
    std::array<Affine, Model::MaxBones> bones;
    Model->PlaceBones(placement, Pose(storage), bones.data());
    // A bone's placement carries points of the model's space, so the pivot is still to be applied.
    // At rest, a pivot at height 1 in a model of scale 2 lies 2 m above an unscaled object.
    return bones[index] * Affine{.Origin = Model->Bones()[index].Pivot};
}

void BoneSocket::Describe(TypeBuilder<BoneSocket> type) {
    type.Base<Behaviour>().Fields(FIELD(Bone), FIELD(Offset), FIELD(Figure));
}

void BoneSocket::OnLateUpdate() {
    Transform* transform = GetTransform();
    // Searches again each frame until a figure is found, then keeps it.
    if (!Figure && transform->GetParent()) Figure = transform->GetParent()->FindInChildren<ModelRenderer>();
    if (!Figure) return;
    const Affine bone = Figure->GetBoneToWorld(Bone);
    // Only the directions of the axes reach the rotation. The bone's size still stretches Offset.
    transform->SetPositionAndRotation(bone.TransformPoint(Offset), Quaternion::LookRotation(bone.AxisZ, bone.AxisY));
}

void PropScatter::Describe(TypeBuilder<PropScatter> type) {
    type.Base<Renderer>().Fields(FIELD(Models), FIELD(Spacing), FIELD(Density), FIELD(Size), FIELD(Clearing),
                                 FIELD(ScaleRange), FIELD(Turn), FIELD(Variant));
}

void PropScatter::Strew() {
    if (Models.empty() || Spacing <= 0) return;
    RandomStream random;
    // The same name and Variant give the same field. The draws below share one stream, so adding
    // or reordering one changes the props after it.
    random.Seed(NameHash(GetName()).Value + static_cast<uint64_t>(Variant));
    // Starts at the middle of the first cell: Size 80 and Spacing 4 run from -38 to 38, 20 cells a
    // side.
    for (float z = (Spacing - Size.y) / 2; z < Size.y / 2; z += Spacing) {
        for (float x = (Spacing - Size.x) / 2; x < Size.x / 2; x += Spacing) {
            // Less than half a cell, so a prop stays inside its own.
            const Vector2 place = Vector2{x, z} + random.InsideUnitCircle() * (Spacing * 0.42f);
            const bool inClearing = std::abs(place.x) < Clearing.x / 2 && std::abs(place.y) < Clearing.y / 2;
            if (inClearing || random.Value() > Density) continue;
            const Quaternion facing = Quaternion::Euler(0, 180 + random.Range(-Turn, Turn), 0);
            const Vector3 scale = Vector3::One * random.Range(ScaleRange.x, ScaleRange.y);
            props.push_back({&*random.Pick(Models), Affine::From(Vector3::FromXZ(place), facing, scale)});
        }
    }
}

void PropScatter::Draw(WorldPicture& picture) {
    // Waits for the first drawing; changes to the fields after that move nothing.
    if (!std::exchange(strewn, true)) Strew();
    const SurfaceLook look = GetLook();
    const Affine& toWorld = GetTransform()->GetLocalToWorld();
    for (const Prop& prop : props) {
        const Affine placement = toWorld * prop.Placement;
        if (picture.Shows(*prop.Kind, placement)) picture.AddModel(*prop.Kind, placement, {}, look, 1);
    }
}

}  // namespace Quorvel
