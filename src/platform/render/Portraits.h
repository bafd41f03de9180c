// Pictures of models, for icons. Each is filmed once and kept.
#pragma once

#include <string_view>

#include "platform/render/RenderTexture.h"
#include "platform/render/Viewpoint.h"

namespace Quorvel {

class Model;

enum class PortraitFraming {
    Whole,
    /// The head and shoulders of a model that has a bone "Head"; otherwise the whole.
    Head,
};

/// A square picture on a transparent ground; none for an unknown model.
Ref<RenderTexture> ModelPortrait(std::string_view modelKey, PortraitFraming framing = PortraitFraming::Whole,
                                 int pixels = 192);
void ForgetPortraits();

/// A view from the front, `pitch` degrees above and `yaw` degrees round, that the model at rest just fills.
Viewpoint FrameModel(const Model& model, Vector2 pixels, float pitch = 14, float yaw = 24,
                     PortraitFraming framing = PortraitFraming::Whole);
/// Light that falls from over the viewer's shoulder.
Daylight StudioLight(const Viewpoint& view);

}  // namespace Quorvel
