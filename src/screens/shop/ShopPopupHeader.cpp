/*
 * Registers the header's fields with the type system and puts localised text into its caption and
 * description labels. Either label may be missing, and the matching call then does nothing.
 */
#include "screens/shop/ShopPopupHeader.h"

#include "game/widgets/ShopTimer.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

void ShopPopupHeader::Describe(TypeBuilder<ShopPopupHeader> type) {
    type.Base<Poolable>().Fields(FIELD(CloseButton), FIELD(ShopTimer), FIELD(Caption), FIELD(Description));
}

void ShopPopupHeader::SetupCaption(std::string_view text) {
    if (Caption) SetLocalized(Caption, text);
}

void ShopPopupHeader::SetupDescription(std::string_view text) {
    if (Description) SetLocalized(Description, text);
}

}  // namespace Tarnwick
