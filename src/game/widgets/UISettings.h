// The look of gear and gear-like things on every screen: the frame colours and rarity symbol of each tier, the badge of
// each slot, the frame of materials, a few reward icons and the element icons. One shared asset, read-only at run time;
// the gear, rune and reward widgets hold it.
#pragma once

#include <vector>

#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "platform/assets/Asset.h"
#include "platform/math/Color.h"
#include "platform/toolkit/Fwd.h"

namespace Tarnwick {

using namespace Quorvel;

class UISettings final : public Asset {
public:
    struct TierSettings {
        ItemTier tier{};
        /// The top of the frame and the filling of the slot badge.
        Color tierColor = Color::White;
        Color bgBottomColor = Color::White;
        Color bgFillingColor = Color::White;
        Color bgStrokeColor = Color::White;
        /// None hides the symbol.
        Ref<Sprite> raritySymbol;
        /// Printed beside the symbol; above 0 it also gives the merge overlay its skull.
        int32_t raritySymbolLevel = 0;

        static void Describe(TypeBuilder<TierSettings> type);
    };

    struct SlotSettings {
        ItemSlot slot{};
        Ref<Sprite> slotIcon;

        static void Describe(TypeBuilder<SlotSettings> type);
    };

    static void Describe(TypeBuilder<UISettings> type);

    /// A tier without an entry logs an error, at every call, and gets the fallback.
    const TierSettings& GetTier(ItemTier tier) const;
    /// A slot without an entry logs an error, at every call, and gets the fallback.
    const SlotSettings& GetSlotSettings(ItemSlot slot) const;
    /// Neutral, and any value that is no element, give the neutral icon.
    const Ref<Sprite>& GetElementIcon(EntityElement element) const;

    std::vector<TierSettings> tiers;
    TierSettings fallbackTierSettings;
    std::vector<SlotSettings> slots;
    SlotSettings fallbackSlotSettings;
    Color materialColor = Color::White;
    Color materialBgBottomColor = Color::White;
    Color materialBgFillingColor = Color::White;
    Color materialBgStrokeColor = Color::White;
    Ref<Sprite> xpIcon;
    Ref<Sprite> energyIcon;
    Ref<Sprite> addFreeIcon;
    Ref<Sprite> neutralElementIcon;
    Ref<Sprite> skeletalIcon;
    Ref<Sprite> spectralIcon;
    Ref<Sprite> demonicIcon;
};

}  // namespace Tarnwick
