/*
 * Loads one image key into both the icon and its outline image, then tints the outline with the
 * tier's colour; Set only resolves the key, which is empty without a definition.
 */
#include "game/widgets/RuneOutlineWidget.h"

#include "platform/toolkit/Graphic.h"
#include "ui/utilities/ShineEffects.h"

namespace Tarnwick {

void RuneOutlineWidget::Describe(TypeBuilder<RuneOutlineWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(uiSettings), FIELD(icon), FIELD(outlineIcon), FIELD(outline),
                                  FIELD(presetLink));
}

Task<> RuneOutlineWidget::Set(Ref<IRuneDefinition> runeDefinition, ItemTier tier) {
    return SetWithKey(runeDefinition ? runeDefinition->Icon.Asset2DKey : std::string(), tier);
}

Task<> RuneOutlineWidget::SetWithKey(std::string assetKey, ItemTier tier) {
    const Ref<RuneOutlineWidget> self(this);
    // Dropping the link makes this a one-time step, and turning off ApplyOnAwake keeps a later
    // awakening from laying the preset over the tier colour set below.
    if (presetLink) {
        presetLink->Apply();
        presetLink->ApplyOnAwake = false;
        presetLink = nullptr;
    }
    auto iconLoad = icon ? icon->SetImage(assetKey) : CompletedTask();
    auto outlineLoad = outlineIcon ? outlineIcon->SetImage(assetKey) : CompletedTask();
    co_await iconLoad;
    co_await outlineLoad;
    if (outline && uiSettings) outline->EffectColor = uiSettings->GetTier(tier).tierColor;
}

}  // namespace Tarnwick
