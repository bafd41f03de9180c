/*
 * Pictures a model once and hands out the same texture for later requests with the same key,
 * framing and size. A new portrait fits an orthographic view round the model's rest mesh, then
 * records the model and a light fixed to that view in the texture's picture. Nothing is painted
 * here; that waits until the texture's pixels are asked for.
 */
#include "platform/render/Portraits.h"

#include "platform/assets/Assets.h"
#include "platform/render/Model.h"
#include "platform/render/model/ModelShape.h"
#include "platform/render/paint/WorldPicture.h"

namespace Quorvel {
namespace {

auto& portraits = *new std::map<std::tuple<std::string, PortraitFraming, int>, Ref<RenderTexture>>;

}  // namespace

Viewpoint FrameModel(const Model& model, Vector2 pixels, float pitch, float yaw, PortraitFraming framing) {
    // The half turn makes the camera look back at the model's front. The origin stays at zero
    // until the bounds are known.
    Viewpoint view{.Pose = Affine::From({}, Quaternion::Euler(pitch, 180 + yaw, 0), Vector3::One), .Pixels = pixels};
    const int head = framing == PortraitFraming::Head ? model.FindBone("Head") : -1;
    const Affine toView = view.Pose.Inverse();

    std::optional<Bounds> seen;
    for (const auto& vertex : model.GetRestMesh().Vertices) {
        if (head >= 0 && static_cast<int>(vertex.Bone) != head) continue;
        const Vector3 point = toView.TransformPoint(vertex.Position * model.Scale());
        if (!seen) seen = Bounds{point, {}};
        seen->Encapsulate(point);
    }
    // A head bone that no vertex names leaves nothing to fit, so the whole model is framed. The
    // default framing looks for no bone, so this recurses only once.
    if (!seen && head >= 0) return FrameModel(model, pixels, pitch, yaw);

    const Bounds box = seen.value_or(Bounds{{}, Vector3::One});
    const float margin = head >= 0 ? 1.3f : 1.1f;
    // Width is divided by the aspect to compare it with height. A box 2 wide and 1 high in a
    // square picture gives 2 / 2 * 1.1 = 1.1. The floor of 0.01 keeps a flat model from giving
    // size 0, which would mean perspective.
    view.OrthographicSize = std::max({box.Size.y, box.Size.x / view.Aspect(), 0.01f}) / 2 * margin;
    view.Pose.Origin = view.Pose.TransformPoint(box.Center + Vector3{0, head >= 0 ? box.Size.y * -0.08f : 0, -50});
    return view;
}

Daylight StudioLight(const Viewpoint& view) {
    return {.Direction = view.Pose.TransformVector({-0.5f, 0.6f, -0.7f})};
}

Ref<RenderTexture> ModelPortrait(std::string_view modelKey, PortraitFraming framing, int pixels) {
    // The reference makes an empty entry at once. An unknown model leaves it empty, so the next
    // request tries to load again.
    Ref<RenderTexture>& portrait = portraits[{std::string(modelKey), framing, pixels}];
    if (portrait) return portrait;
    const auto model = Assets::Load<Model>(modelKey);
    if (!model) return nullptr;

    portrait = Make<RenderTexture>(pixels, pixels);
    const Viewpoint view = FrameModel(*model, portrait->GetPixels(), 14, 24, framing);
    WorldPicture& picture = portrait->NextPicture();
    picture.Begin(view, StudioLight(view), Color::Clear);
    picture.AddModel(*model, {}, {}, {}, 0);
    return portrait;
}

void ForgetPortraits() {
    portraits.clear();
}

}  // namespace Quorvel
