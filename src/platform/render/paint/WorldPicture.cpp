/*
 * Gathers a frame's models, shadows and effects into batches that can be uploaded as they are.
 * Begin empties the picture and sets the view, which Shows and AddModel then measure against, so
 * it must come first. AddModel appends an instance to the batch of its model, pass and mirroring,
 * its bones to one shared list and its shadow to the shadow sprites. Sprites and ribbons are all
 * built from rungs of two vertices.
 */
#include "platform/render/paint/WorldPicture.h"

namespace Quorvel {
namespace {

constexpr Color ShadowColor{0.03f, 0.02f, 0.09f, 0.42f};
constexpr float ShadowHeight = 0.02f;

float LargestScale(const Affine& placement) {
    // Squares are compared, so one root is enough; axes of lengths 1, 2 and 1 give 2.
    return std::sqrt(
        std::max({placement.AxisX.LengthSquared(), placement.AxisY.LengthSquared(), placement.AxisZ.LengthSquared()}));
}

uint32_t Premultiply(Color color, float glow) {
    // Glow lowers only the alpha, which decides how much of the background is kept. White at alpha
    // 0.5 packs 0.5 in all channels with glow 0; with glow 1 its alpha is 0, and it purely adds.
    return (color * color.a).WithAlpha(color.a * (1 - glow)).Packed();
}

/// Two vertices, and the quad between them and the two before.
void AddRung(WorldPicture::SpriteBatch& batch, Vector3 centre, Vector3 toEdge, Vector2 fromUv, Vector2 toUv,
             uint32_t color, bool joined) {
    const auto next = static_cast<uint32_t>(batch.Vertices.size());
    batch.Vertices.push_back({centre - toEdge, fromUv, color});
    batch.Vertices.push_back({centre + toEdge, toUv, color});
    // With two vertices present, next is 2 and the triangles are 0, 1, 2 and 2, 1, 3. The first
    // rung of a batch must not be joined, as the indices would wrap below zero.
    if (joined) batch.Indices.insert(batch.Indices.end(), {next - 2, next - 1, next, next, next - 1, next + 1});
}

void AddQuad(WorldPicture::SpriteBatch& batch, EffectSprite sprite, Vector3 centre, Vector3 right, Vector3 up,
             uint32_t color) {
    const Rect uv = EffectSpriteUv(sprite);
    AddRung(batch, centre - up, right, uv.Min(), {uv.Max().x, uv.y}, color, false);
    AddRung(batch, centre + up, right, {uv.x, uv.Max().y}, uv.Max(), color, true);
}

}  // namespace

void WorldPicture::Begin(const Viewpoint& view, const Daylight& light, Color background) {
    View = view;
    Light = light;
    Background = background;
    Models.clear();
    // Holds indices into Models, so the two must be emptied together.
    batchesOfModel.clear();
    Bones.clear();
    Grounds.clear();
    Decals.clear();
    DecalsOnTop.clear();
    for (SpriteBatch* batch : {&Shadows, &Effects}) {
        batch->Vertices.clear();
        batch->Indices.clear();
    }
}

bool WorldPicture::Shows(const Model& model, const Affine& placement) const {
    const Bounds& bounds = model.GetBounds();
    const float reach = model.IsRigged() ? 0.7f : 0.55f;  // Limbs swing beyond the bounds at rest.
    // Half the diagonal would just enclose the bounds; 0.55 leaves a tenth of slack. A unit box
    // has a diagonal of 1.73 and gets a radius of 0.95.
    const float radius = bounds.Size.Length() * reach * LargestScale(placement);
    return radius > 0 && View.Sees(placement.TransformPoint(bounds.Center), radius);
}

WorldPicture::ModelBatch& WorldPicture::BatchFor(const Model& model, ModelPass pass, bool mirrored) {
    for (auto [entry, end] = batchesOfModel.equal_range(&model); entry != end; ++entry) {
        ModelBatch& batch = Models[entry->second];
        if (batch.Pass == pass && batch.Mirrored == mirrored) return batch;
    }
    // An index, because growing Models moves its batches; for the same reason the returned
    // reference holds only until the next batch is added.
    batchesOfModel.emplace(&model, Models.size());
    return Models.emplace_back(ModelBatch{.Kind = &model, .Pass = pass, .Mirrored = mirrored});
}

void WorldPicture::AddModel(const Model& model, const Affine& placement, std::span<const BonePose> pose,
                            const SurfaceLook& look, float shadow) {
    if (look.Tint.a <= 0) return;
    const size_t firstBone = Bones.size();
    Bones.resize(firstBone + model.Bones().size());
    model.PlaceBones(placement, pose, &Bones[firstBone]);

    const ModelPass pass = look.Additive     ? ModelPass::Additive
                           : look.Tint.a < 1 ? ModelPass::Translucent
                                             : ModelPass::Solid;
    // The sign of the determinant: a scale of -1 on one axis mirrors, on two axes it is merely a
    // turn.
    const bool mirrored = Vector3::Dot(Vector3::Cross(placement.AxisX, placement.AxisY), placement.AxisZ) < 0;
    const float scale = LargestScale(placement);
    // The depth is held at the near plane or beyond, so that a model beside or behind the eye does
    // not yield a zero or negative height.
    const float halfHeight = View.HalfHeightAt(std::max(View.DepthOf(placement.Origin), View.Near));
    ModelBatch& batch = BatchFor(model, pass, mirrored);
    // The batch shares one level of detail, so its largest instance decides. At scale 1, a view
    // 1000 pixels high with a half height of 5 gives 100 pixels per metre.
    batch.PixelsPerMetre = std::max(batch.PixelsPerMetre, scale * View.Pixels.y / 2 / halfHeight);
    batch.Instances.push_back({static_cast<float>(firstBone), look.Brightness, look.Glow, look.Grey, look.Tint.Packed(),
                               look.Overlay.Packed()});

    // The shadow follows the first bone, and so shrinks with a figure that dwindles away.
    const float radius = model.ShadowSize() * shadow * scale * (pose.empty() ? 1 : pose.front().Size.x) / 2;
    if (radius <= 0) return;
    AddQuad(Shadows, EffectSprite::Shadow,
            Bones[firstBone].TransformPoint(model.Bones().front().Pivot).WithY(ShadowHeight), Vector3::Right * radius,
            Vector3::Forward * radius, Premultiply(ShadowColor.WithAlpha(ShadowColor.a * look.Tint.a), 0));
}

void WorldPicture::AddSprite(EffectSprite sprite, Vector3 centre, Vector3 right, Vector3 up, Color color, float glow) {
    AddQuad(Effects, sprite, centre, right, up, Premultiply(color, glow));
}

void WorldPicture::AddRibbonRung(Vector3 centre, Vector3 toEdge, Color color, float glow, bool joined) {
    const Rect uv = EffectSpriteUv(EffectSprite::Beam);
    // Rungs share one u, so only the beam's cross-section is sampled.
    const float u = uv.Center().x;
    AddRung(Effects, centre, toEdge, {u, uv.y}, {u, uv.Max().y}, Premultiply(color, glow), joined);
}

}  // namespace Quorvel
