// The small pooled rows from which a building level's compact widget shows what the level unlocks: one row for each
// ability tree with the tree's icons and those of its single abilities, one for each gear bonus with its icon and its
// text. The level widget applies the locked look to them from outside; they never change a material themselves.
#pragma once

#include <string>
#include <vector>

#include "data/assets/Poolable.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "runtime/Task.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class DisableableRichText;
class UIAddressableImage;
}  // namespace Quorvel

namespace Tarnwick {

class GearBonusLocalizer;
class RarityDot;

/// One ability's icon, with a rarity dot for a single ability.
class AbilityIconWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<AbilityIconWidget> type);

    Task<Ref<AbilityIconWidget>> SetIcon(std::string iconKey);
    Task<Ref<AbilityIconWidget>> SetIcon(std::string iconKey, AbilityRarity rarity);

    /// Its material is the one that a locked level replaces.
    Ref<UIAddressableImage> AbilityTreeIcon;
    Ref<RarityDot> RarityIndicator;
};

/// One ability tree of a level: the tree's own icons, then those of the tree's abilities that the level unlocks.
class AbilityUnlockWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<AbilityUnlockWidget> type);

    Task<Ref<AbilityUnlockWidget>> Setup(Ref<IAbilityTreeDefinition> tree,
                                         std::vector<Ref<IAbilityDefinition>> unlockedAbilities);

    /// The abilities that stand for a tree: its demonic, skeletal and spectral ones in this order, each once; without
    /// any, the first of its plain abilities that resolves.
    static std::vector<Ref<IAbilityDefinition>> TreeIcons(const IAbilityTreeDefinition& tree);

    /// Made at the first set-up; empty handles before it.
    UIContentLoader<AbilityIconWidget> AbilityTreeIcons;
    UIContentLoader<AbilityIconWidget> AbilitiesIcons;

private:
    Ref<Transform> abilityTreeIconsContainer;
    Ref<AbilityIconWidget> abilityTreeIconTemplate;
    Ref<Transform> abilitiesContainer;
    Ref<AbilityIconWidget> abilityIconTemplate;
};

/// One gear bonus of a level: its icon, when it has one, and its description.
class BonusUnlockWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<BonusUnlockWidget> type);

    Task<Ref<BonusUnlockWidget>> Setup(BuildingBonusSetup bonus);

    /// Shared by every row that describes a gear bonus; numbers stand in the text without markup.
    static GearBonusLocalizer& SharedLocalizer();

    Ref<DisableableRichText> Text;
    Ref<UIAddressableImage> BonusIcon;
};

void RegisterLevelUnlockComponents();

}  // namespace Tarnwick
