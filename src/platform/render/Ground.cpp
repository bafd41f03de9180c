/*
 * Turns flat grounds and warning marks into records for the picture being painted; nothing is
 * painted here. Both Draw methods take half axes from the object's transform, drop out when the
 * view does not see them, and append one record to a list. A decal blends two sources: its own
 * fields, and a material whose values win wherever it has them.
 */
#include "platform/render/Ground.h"

#include "platform/render/paint/WorldPicture.h"
#include "platform/scene/Clock.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void GroundRenderer::Describe(TypeBuilder<GroundRenderer> type) {
    type.Base<Renderer>().Fields(FIELD(Pattern), FIELD(Size), FIELD(Base), FIELD(Patch), FIELD(Detail), FIELD(Tile));
}

void GroundRenderer::Draw(WorldPicture& picture) {
    const Affine& toWorld = GetTransform()->GetLocalToWorld();
    const Vector3 right = toWorld.AxisX * (Size.x / 2), ahead = toWorld.AxisZ * (Size.y / 2);
    // The radius reaches to a corner: a 200 by 200 ground at scale 1 is tested with about 141 m.
    if (!picture.View.Sees(toWorld.Origin, (right + ahead).Length())) return;
    picture.Grounds.push_back({toWorld.Origin,
                               right,
                               ahead,
                               {Pattern, Base.Packed(), Patch.Packed(), Detail.Packed()},
                               Tile,
                               GetLook().Tint});
}

void GroundDecal::Describe(TypeBuilder<GroundDecal> type) {
    type.Base<Renderer>().Fields(FIELD(Shape), FIELD(Size), FIELD(Fill), FIELD(FillSeconds), FIELD(BackColor),
                                 FIELD(FillColor), FIELD(EdgeColor), FIELD(EdgeWidth), FIELD(Hole), FIELD(Angle),
                                 FIELD(OnTop));
}

void GroundDecal::OnEnabled() {
    Renderer::OnEnabled();
    enabledAt = FrameTime::Now();
}

// Writes each value back over itself with the decal's field as fallback, so a name already in the
// material keeps its value and a missing one starts from the field.
void GroundDecal::Seed(Material& material) const {
    material.SetFloat("_Frac", material.GetFloat("_Frac", Fill));
    material.SetColor("_BackColor", material.GetColor("_BackColor", BackColor));
    material.SetColor("_FillColor", material.GetColor("_FillColor", FillColor));
}

void GroundDecal::Draw(WorldPicture& picture) {
    const Affine& toWorld = GetTransform()->GetLocalToWorld();
    // A cone is a square around its tip, so that the half axes equal its reach: Size.y 3 gives 6
    // by 6.
    const Vector2 size = Shape == DecalShape::Cone ? Vector2::One * (Size.y * 2) : Size;
    const Vector2 right = toWorld.AxisX.XZ() * (size.x / 2), ahead = toWorld.AxisZ.XZ() * (size.y / 2);
    // A lane starts at its object and runs ahead, so its centre lies half a length further on.
    const Vector3 centre = toWorld.Origin + Vector3::FromXZ(Shape == DecalShape::Lane ? ahead : Vector2());
    if (right.IsNearZero() || ahead.IsNearZero() || !picture.View.Sees(centre, (right + ahead).Length())) return;

    const Ref<Material> material = GetMaterial();
    const Color tint = GetLook().Tint;
    const auto paint = [&](const char* name, Color own) {
        return ((material ? material->GetColor(name, own) : own) * tint).Packed();
    };
    // With FillSeconds 2, half a second after enabling gives 0.25. It grows past 1 later, hence
    // the clamp below.
    const float ownFill = FillSeconds > 0 ? (FrameTime::Now() - enabledAt) / FillSeconds : Fill;
    auto& decals = OnTop && Shape != DecalShape::Glow ? picture.DecalsOnTop : picture.Decals;
    decals.push_back({.Centre = centre,
                      .Shape = static_cast<float>(Shape),
                      .Right = right,
                      .Ahead = ahead,
                      .Fill = Math::Clamp01(material ? material->GetFloat("_Frac", ownFill) : ownFill),
                      .Hole = Hole,
                      .HalfAngle = Angle * Math::DegToRad / 2,
                      .EdgeWidth = EdgeWidth,
                      .BackColor = paint("_BackColor", BackColor),
                      .FillColor = paint("_FillColor", FillColor),
                      .EdgeColor = paint("_EdgeColor", EdgeColor)});
}

}  // namespace Quorvel
