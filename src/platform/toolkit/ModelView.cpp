/*
 * Draws the renderers under the object into a texture that the view keeps, and adds that texture
 * to the draw list as a picture. Late updates mark the renderers as drawn by the interface; Draw
 * then frames the first model, draws the enabled renderers with that view and hands over the
 * result.
 */
#include "platform/toolkit/ModelView.h"

#include "platform/render/ModelRenderer.h"
#include "platform/render/Portraits.h"
#include "platform/render/paint/WorldPicture.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/drawing/DrawList.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr float LargestSide = 2048;

}  // namespace

void ModelView::Describe(TypeBuilder<ModelView> type) {
    type.Base<Graphic>().Fields(FIELD(Pitch), FIELD(Yaw), FIELD(Zoom));
}

void ModelView::OnLateUpdate() {
    for (const auto& renderer : FindAllInChildren<Renderer>()) renderer->DrawnByInterface = true;
}

void ModelView::Draw(DrawList& list, const Brush& brush, Rect rect) const {
    const auto figure = FindInChildren<ModelRenderer>();
    // Without a figure or a model the scale is 0, and the check below returns before either is
    // used.
    const float scale = figure && figure->Model ? std::abs(figure->GetTransform()->GetWorldScale().y) : 0;
    // Sized by the canvas alone, so that a window's opening does not make a new texture in every frame.
    const Vector2 pixels =
        Vector2::Min(rect.Size() * FindInParents<Canvas>()->GetScaleFactor(), Vector2::One * LargestSide);
    if (scale <= 0 || pixels.x < 1 || pixels.y < 1) return;
    // Sizes are compared as whole pixels: going from 300.2 to 300.7 keeps the texture.
    if (!texture || texture->Width != int(pixels.x) || texture->Height != int(pixels.y)) {
        texture = Make<RenderTexture>(int(pixels.x), int(pixels.y));
    }

    Viewpoint view = FrameModel(*figure->Model, texture->GetPixels(), Pitch, Yaw);
    // The framing knows only the model, so its lengths are multiplied by the figure's world scale.
    // At scale 2 and zoom 0.5 the orthographic size grows fourfold.
    view.Pose.Origin = figure->GetTransform()->GetPosition() + view.Pose.Origin * scale;
    view.OrthographicSize *= scale / Zoom;
    view.Near *= scale;
    view.Far *= scale;
    WorldPicture& picture = texture->NextPicture();
    picture.Begin(view, StudioLight(view), Color::Clear);
    for (const auto& renderer : FindAllInChildren<Renderer>()) {
        if (renderer->IsEnabled()) renderer->Draw(picture);
    }
    list.AddPicture(brush, rect, {DrawSource::Kind::Picture, 0, &texture->GetTexture()}, {0, 0, 1, 1});
}

}  // namespace Quorvel
