// The two panels of the rune book that show what the worn runes do: the portraits of the minions that take the field
// for each family, with their element, and the bonuses: each strengthened minion's extra damage, the hero's damage
// reduction and the strength of the three element advantages. Both ask the elemental manager afresh at each refresh.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game/widgets/UISettings.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "ui/elements/UIAddressableImage.h"

namespace Quorvel {
class Label;
}

namespace Tarnwick {

using namespace Quorvel;

/// A minion's icon and the badge of its element.
class MinionElementIconWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<MinionElementIconWidget> type);

    Task<> Set(Ref<IMinionDefinition> minionDefinition);

private:
    Ref<UISettings> uiSettings;
    Ref<UIAddressableImage> minionIcon;
    Ref<Image> elementIcon;
};

class MinionPortraitsPanel final : public Behaviour {
public:
    struct MinionImage {
        static void Describe(TypeBuilder<MinionImage> type);

        Ref<Image> image;
        SelectionField minionFamily;
        Ref<MinionElementIconWidget> element;
        /// The portrait as laid out, before any refresh.
        std::string CurrentPortraitKey;
        /// The portrait of the minion that the entry shows since a refresh redrew it.
        std::optional<std::string> ShownPortraitKey;

        const std::string& PortraitShown() const { return ShownPortraitKey ? *ShownPortraitKey : CurrentPortraitKey; }
    };

    static void Describe(TypeBuilder<MinionPortraitsPanel> type);

    /// Redraws every entry whose minion is not the one it shows now.
    Task<> Refresh();

    std::vector<MinionImage> MinionImages;
};

/// One strengthened minion and its extra damage.
class RuneBonusWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<RuneBonusWidget> type);

    /// Without a minion the widget hides its block. `bonus` is a fraction: 0.15 for 15 per cent.
    Task<> Set(Ref<IMinionDefinition> definition, float bonus);

private:
    Ref<SceneObject> minionBlock;
    Ref<UIAddressableImage> minionIcon;
    Ref<Label> bonusText;
};

class RuneBonusPanel final : public Behaviour {
public:
    static void Describe(TypeBuilder<RuneBonusPanel> type);

    Task<> Refresh();

private:
    std::vector<Ref<RuneBonusWidget>> runeBonuses;
    Ref<Label> playerDamageReductionText;
    Ref<Label> skeletalBonus;
    Ref<Label> spectralBonus;
    Ref<Label> demonicBonus;
};

void RegisterRunePanels();

}  // namespace Tarnwick
