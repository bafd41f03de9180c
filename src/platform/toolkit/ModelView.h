// Shows a living model in the interface: whatever has model renderers under its object, hidden from all cameras and
// framed so that the first model fills the rectangle.
#pragma once

#include "platform/toolkit/Graphic.h"

namespace Quorvel {

class RenderTexture;

class ModelView : public Graphic {
public:
    static void Describe(TypeBuilder<ModelView> type);

    void Draw(DrawList& list, const Brush& brush, Rect rect) const override;

    /// From where the model is seen, in degrees above it and round it.
    float Pitch = 14;
    float Yaw = 24;
    /// Below 1 leaves room for its movements.
    float Zoom = 0.9f;

protected:
    void OnLateUpdate() override;

private:
    mutable Ref<RenderTexture> texture;
};

}  // namespace Quorvel
