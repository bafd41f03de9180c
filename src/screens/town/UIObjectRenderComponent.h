// Shows what one renderer's camera films in an interface image: live, or as a still that the camera films once. With
// `filterRaycasts`, a small copy of each still is read back a frame later, and the image then takes a tap only where
// the still is opaque; until a copy has come back, and where nothing can be drawn, its whole rectangle takes taps.
#pragma once

#include <optional>

#include "platform/render/gpu/Bitmap.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Pointer.h"
#include "runtime/Task.h"

namespace Quorvel {
class RenderTexture;
class TextureImage;
}  // namespace Quorvel

namespace Tarnwick {

class ObjectRenderer;

class UIObjectRenderComponent final : public Behaviour, public IHitFilter {
public:
    static void Describe(TypeBuilder<UIObjectRenderComponent> type);

    /// The camera films into the image every frame.
    void Show(const Ref<ObjectRenderer>& renderer);
    /// The camera films one frame, then goes off; the image keeps that frame. Returns at once.
    void ShowSnapshot(const Ref<ObjectRenderer>& renderer);
    /// A copy of the last still, scaled by `cpuTextureDownscaleRatio`; none when nothing could be read.
    Task<std::optional<Bitmap>> CopySnapshotToCpuAsync();

    bool IsRaycastLocationValid(Vector2 screenPoint) const;
    bool AcceptsHit(Vector2 screenPoint) const override { return IsRaycastLocationValid(screenPoint); }

    Ref<RenderTexture> GetRenderTexture() const { return renderTexture; }
    bool HasCpuSnapshot() const { return cpuSnapshot.has_value(); }

    Ref<TextureImage> Image;
    /// The size of the component's own texture.
    Ref<RenderTexture> RenderTextureTemplate;
    bool filterRaycasts = false;
    /// The least alpha, 0..1, that counts as a hit.
    float alphaThreshold = 0.1f;
    /// Of the copy that the taps are tested against, in each direction.
    float cpuTextureDownscaleRatio = 0.1f;

protected:
    void OnDestroyed() override;

private:
    void PrepareTexture();
    Task<> FinishSnapshot(Ref<ObjectRenderer> renderer);

    Ref<RenderTexture> renderTexture;
    std::optional<Bitmap> cpuSnapshot;
};

}  // namespace Tarnwick
