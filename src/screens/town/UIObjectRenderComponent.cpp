#include "screens/town/UIObjectRenderComponent.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/toolkit/Image.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "screens/town/ObjectRenderContext.h"

namespace Tarnwick {

namespace {

/// A camera that is off or looks at nothing films nothing; the still then gives up waiting.
constexpr int MaxFramesToFilm = 3;

}  // namespace

void UIObjectRenderComponent::Describe(TypeBuilder<UIObjectRenderComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(Image), FIELD(RenderTextureTemplate), FIELD(filterRaycasts),
                                  FIELD(alphaThreshold), FIELD(cpuTextureDownscaleRatio));
}

void UIObjectRenderComponent::PrepareTexture() {
    if (renderTexture) return;
    renderTexture = RenderTextureTemplate ? RenderTextureTemplate->MakeLike() : Make<RenderTexture>();
}

void UIObjectRenderComponent::Show(const Ref<ObjectRenderer>& renderer) {
    if (!renderer || !renderer->Camera) return;
    PrepareTexture();
    renderer->Camera->GetSceneObject()->SetActive(true);
    renderer->Camera->SetTarget(renderTexture);
    if (Image) Image->Texture = renderTexture;
}

void UIObjectRenderComponent::ShowSnapshot(const Ref<ObjectRenderer>& renderer) {
    if (!renderer || !renderer->Camera) return;
    Show(renderer);
    FinishSnapshot(renderer).Forget();
}

Task<> UIObjectRenderComponent::FinishSnapshot(Ref<ObjectRenderer> renderer) {
    // The camera films at the end of a frame's step; the texture keeps that picture once the camera is off. A
    // request made between two frames is filmed only at the end of the next.
    const Ref<RenderTexture> texture = renderTexture;
    const int64_t filmed = texture->GetFilmCount();
    for (int frame = 0; frame < MaxFramesToFilm; ++frame) {
        co_await NextFrame();
        if (texture->GetFilmCount() != filmed) break;
    }
    if (!renderer || !renderer->Camera) co_return;
    renderer->Camera->SetTarget(nullptr);
    renderer->Camera->GetSceneObject()->SetActive(false);
    if (filterRaycasts) co_await CopySnapshotToCpuAsync();
}

Task<std::optional<Bitmap>> UIObjectRenderComponent::CopySnapshotToCpuAsync() {
    if (!renderTexture) co_return std::nullopt;
    const Ref<RenderTexture> texture = renderTexture;
    // Read a frame later, so that a still filmed in this frame is drawn before it is read.
    co_await NextFrame();
    auto copy = texture->ReadBack(cpuTextureDownscaleRatio);
    // Where nothing can be drawn there is no copy, and an older one stays in use.
    if (!copy) co_return std::nullopt;
    cpuSnapshot = std::move(copy);
    co_return cpuSnapshot;
}

bool UIObjectRenderComponent::IsRaycastLocationValid(Vector2 screenPoint) const {
    if (!Image || !filterRaycasts) return true;
    const RectTransform* rect = As<RectTransform>(Image->GetTransform());
    if (!rect) return true;
    if (!cpuSnapshot) return rect->ContainsScreenPoint(screenPoint);

    const Vector2 local = rect->ScreenToLocal(screenPoint);
    const Rect area = rect->GetRect();
    if (!(local.x >= area.x && local.x <= area.x + area.width && local.y >= area.y && local.y <= area.y + area.height))
        return false;
    if (area.width <= 0 || area.height <= 0) return false;
    const Rect uv = Image->UvRect;
    const float u = std::clamp(uv.x + (local.x - area.x) / area.width * uv.width, 0.0f, 1.0f);
    const float v = std::clamp(uv.y + (local.y - area.y) / area.height * uv.height, 0.0f, 1.0f);
    return cpuSnapshot->SampleAlpha({u, v}) >= alphaThreshold;
}

void UIObjectRenderComponent::OnDestroyed() {
    renderTexture = nullptr;
    cpuSnapshot.reset();
}

}  // namespace Tarnwick
