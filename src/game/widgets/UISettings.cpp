/*
 * Answers look-ups in the shared asset of tier, slot and element visuals. Tiers and slots are
 * lists searched from the front, each with a fallback entry for a missing key, while elements map
 * to fixed fields through a switch. The look-ups change nothing and return references into the
 * asset itself, so a caller that keeps one must keep the asset alive too.
 */
#include "game/widgets/UISettings.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void UISettings::TierSettings::Describe(TypeBuilder<TierSettings> type) {
    type.Fields(FIELD(tier), FIELD(tierColor), FIELD(bgBottomColor), FIELD(bgFillingColor), FIELD(bgStrokeColor),
                FIELD(raritySymbol), FIELD(raritySymbolLevel));
}

void UISettings::SlotSettings::Describe(TypeBuilder<SlotSettings> type) {
    type.Fields(FIELD(slot), FIELD(slotIcon));
}

// Registers the nested lists and their fallbacks beside the single icons and colours; the entry
// types describe their own fields above.
void UISettings::Describe(TypeBuilder<UISettings> type) {
    type.Base<Asset>().Fields(FIELD(tiers), FIELD(fallbackTierSettings), FIELD(slots), FIELD(fallbackSlotSettings),
                              FIELD(materialColor), FIELD(materialBgBottomColor), FIELD(materialBgFillingColor),
                              FIELD(materialBgStrokeColor), FIELD(xpIcon), FIELD(energyIcon), FIELD(addFreeIcon),
                              FIELD(neutralElementIcon), FIELD(skeletalIcon), FIELD(spectralIcon), FIELD(demonicIcon));
}

const UISettings::TierSettings& UISettings::GetTier(ItemTier tier) const {
    const auto found =
        std::find_if(tiers.begin(), tiers.end(), [tier](const auto& entry) { return entry.tier == tier; });
    // With two entries for one tier, the first in the list wins. The reference points into the
    // vector, so changing the list would invalidate it.
    if (found != tiers.end()) return *found;
    Log::Error("Missing tier settings, using fallback", {}, {}, LogSite{"GetTier", "States/GearManagement/UISettings"});
    return fallbackTierSettings;
}

const UISettings::SlotSettings& UISettings::GetSlotSettings(ItemSlot slot) const {
    const auto found =
        std::find_if(slots.begin(), slots.end(), [slot](const auto& entry) { return entry.slot == slot; });
    if (found != slots.end()) return *found;
    Log::Error("Missing slot settings, using fallback", {}, {},
               LogSite{"GetSlotSettings", "States/GearManagement/UISettings"});
    // The fallback's own slot field need not equal the slot asked for, so callers should not read
    // the slot back from the result.
    return fallbackSlotSettings;
}

const Ref<Sprite>& UISettings::GetElementIcon(EntityElement element) const {
    switch (element) {
        case EntityElement::Skeletal: return skeletalIcon;
        case EntityElement::Spectral: return spectralIcon;
        case EntityElement::Demonic: return demonicIcon;
        default: return neutralElementIcon;
    }
}

}  // namespace Tarnwick
