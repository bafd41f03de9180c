/*
 * Finds which screen section lies under a world point and recolours the touch-blocking layer,
 * working on scene elements that FtueLayerInstance holds and UiLayerModule reaches through it.
 */
#include "ui/tutorial/UiLayer.h"

#include "platform/toolkit/Image.h"
#include "runtime/TypeBuilder.h"
#include "ui/extension/Extensions.h"

namespace Quorvel::Ftue {

void FtueLayerInstance::Describe(TypeBuilder<FtueLayerInstance> type) {
    type.Base<Behaviour>().Fields(FIELD(ftueLayerSections), FIELD(pointerContainer), FIELD(redirectButtonsContainer),
                                  FIELD(touchBlockingLayer), FIELD(rootCanvas));
}

Ref<RectTransform> FtueLayerInstance::GetSectionContainingPoint(Vector2 point) const {
    for (const Ref<RectTransform>& section : ftueLayerSections) {
        // An empty slot in the list is passed over, so it does not keep the sections after it from
        // being tried.
        if (section && Extensions::ContainsPoint(*section, point)) return section;
    }
    return nullptr;
}

void UiLayerModule::Describe(TypeBuilder<UiLayerModule> type) {
    type.Base<Behaviour>().Fields(FIELD(ftueLayerInstance), FIELD(colorOfTouchBlockingLayer));
}

void UiLayerModule::SetTouchBlockingLayerVisible(bool visible) {
    const auto layer = TouchBlockingLayer();
    const auto image = layer ? layer->GetComponent<Image>() : nullptr;
    // A layer without an Image is left untouched.
    if (image) image->SetColor(visible ? colorOfTouchBlockingLayer : Color{0, 0, 0, 0});
}

}  // namespace Quorvel::Ftue
