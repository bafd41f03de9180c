// A rune's icon with an outline in the colour of its tier. The rune book's slots, the rune merging lists, the rune
// dialogs and the reward item widget show runes through it.
#pragma once

#include "game/widgets/UISettings.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "ui/elements/UIAddressableImage.h"

namespace Quorvel {
class ShadowEffect;
class UIShadowPresetLink;
}  // namespace Quorvel

namespace Tarnwick {

class RuneOutlineWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<RuneOutlineWidget> type);

    /// The definition's icon.
    Task<> Set(Ref<IRuneDefinition> runeDefinition, ItemTier tier);
    /// Completes when the icon and its outline both show. The first call applies the preset, if there is one.
    Task<> SetWithKey(std::string assetKey, ItemTier tier);

private:
    Ref<UISettings> uiSettings;
    Ref<UIAddressableImage> icon;
    Ref<UIAddressableImage> outlineIcon;
    Ref<ShadowEffect> outline;
    Ref<UIShadowPresetLink> presetLink;
};

}  // namespace Tarnwick
