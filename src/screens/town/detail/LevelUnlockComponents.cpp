/*
 * Fills pooled rows with the icons and texts of what a building level unlocks. An ability row
 * picks the abilities that stand for its tree, then has two loaders create icon widgets, one group
 * for the tree and one for the unlocked abilities. A bonus row takes its text from a localizer
 * shared by the bonus rows. The set-ups are coroutines that hand back their own widget and hold a
 * reference to it, so it outlives the wait for its pictures.
 */
#include "screens/town/detail/LevelUnlockComponents.h"

#include <algorithm>

#include "battle/windows/LearnedSkills.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/GearBonusLocalizer.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeInfo.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

std::string IconKeyOf(const IAbilityDefinition& ability) {
    return ability.Icon.Asset2DKey;
}

}  // namespace

void AbilityIconWidget::Describe(TypeBuilder<AbilityIconWidget> type) {
    type.Base<Poolable>().Fields(FIELD(AbilityTreeIcon), FIELD(RarityIndicator));
}

Task<Ref<AbilityIconWidget>> AbilityIconWidget::SetIcon(std::string iconKey) {
    const Ref<AbilityIconWidget> self(this);
    if (AbilityTreeIcon) co_await AbilityTreeIcon->SetImage(std::move(iconKey));
    co_return self;
}

// Goes through the plain overload first, so the dot gets its colour once the icon's load has
// ended. A widget without a dot shows the icon alone.
Task<Ref<AbilityIconWidget>> AbilityIconWidget::SetIcon(std::string iconKey, AbilityRarity rarity) {
    const Ref<AbilityIconWidget> self(this);
    co_await SetIcon(std::move(iconKey));
    if (RarityIndicator) RarityIndicator->SetupColor(rarity);
    co_return self;
}

void AbilityUnlockWidget::Describe(TypeBuilder<AbilityUnlockWidget> type) {
    type.Base<Poolable>().Fields(FIELD(abilityTreeIconsContainer), FIELD(abilityTreeIconTemplate),
                                 FIELD(abilitiesContainer), FIELD(abilityIconTemplate));
}

// With demonic A and B, skeletal B and spectral C, the result is A, B, C: the search over the
// icons found so far drops the second B.
std::vector<Ref<IAbilityDefinition>> AbilityUnlockWidget::TreeIcons(const IAbilityTreeDefinition& tree) {
    std::vector<Ref<IAbilityDefinition>> icons;
    for (const auto* list : {&tree.DemonicAbilities, &tree.SkeletalAbilities, &tree.SpectralAbilities}) {
        for (const auto& selection : *list) {
            // Two cases are left out: a selection that names nothing, and one whose definition
            // can't be found, which comes back null. The callers dereference the result, so no
            // null may enter it.
            if (selection.IsEmpty()) continue;
            const auto ability = selection.GetOrDefault();
            if (ability && std::ranges::find(icons, ability) == icons.end()) icons.push_back(ability);
        }
    }
    if (!icons.empty()) return icons;
    const auto first = std::ranges::find_if(tree.Abilities, [](const auto& selection) { return !selection.IsEmpty(); });
    if (first == tree.Abilities.end()) return icons;
    if (const auto ability = first->GetOrDefault()) icons.push_back(ability);
    return icons;
}

Task<Ref<AbilityUnlockWidget>> AbilityUnlockWidget::Setup(Ref<IAbilityTreeDefinition> tree,
                                                          std::vector<Ref<IAbilityDefinition>> unlockedAbilities) {
    const Ref<AbilityUnlockWidget> self(this);
    // A row taken from the pool again keeps the loaders of its first set-up. Without a container
    // no loader is made, and that group of icons is skipped below.
    if (!AbilityTreeIcons && abilityTreeIconsContainer)
        AbilityTreeIcons = UIContentLoader<AbilityIconWidget>(abilityTreeIconsContainer, abilityTreeIconTemplate);
    if (!AbilitiesIcons && abilitiesContainer)
        AbilitiesIcons = UIContentLoader<AbilityIconWidget>(abilitiesContainer, abilityIconTemplate);
    // TreeIcons needs a real tree, so a null one becomes an empty list here.
    const auto treeIcons = tree ? TreeIcons(*tree) : std::vector<Ref<IAbilityDefinition>>();
    if (AbilityTreeIcons) {
        co_await AbilityTreeIcons.Load(treeIcons,
                                       [](Ref<AbilityIconWidget> icon, const Ref<IAbilityDefinition>& ability) {
                                           return Task<>(icon->SetIcon(IconKeyOf(*ability)));
                                       });
    }
    if (AbilitiesIcons) {
        // Starts after the tree's icons have loaded. The callback dereferences each ability, so
        // the caller must pass a list without nulls.
        co_await AbilitiesIcons.Load(unlockedAbilities,
                                     [](Ref<AbilityIconWidget> icon, const Ref<IAbilityDefinition>& ability) {
                                         return Task<>(icon->SetIcon(IconKeyOf(*ability), ability->Rarity));
                                     });
    }
    co_return self;
}

void BonusUnlockWidget::Describe(TypeBuilder<BonusUnlockWidget> type) {
    type.Base<Poolable>().Fields(FIELD(Text), FIELD(BonusIcon));
}

// The reference holds until a call finds other texts and replaces the localizer, so use it at once
// and don't store it. If no texts were registered at first, their later arrival counts as such a
// change.
GearBonusLocalizer& BonusUnlockWidget::SharedLocalizer() {
    // Made once with the texts of the application; a new set of texts, as a test brings, makes it anew.
    static Ref<ITextsApi> texts;
    static Ref<GearBonusLocalizer> localizer;
    const auto current = CommonLocator::TryGet<ITextsApi>();
    if (!localizer || texts != current) {
        texts = current;
        localizer = Make<GearBonusLocalizer>(current);
    }
    return *localizer;
}

Task<Ref<BonusUnlockWidget>> BonusUnlockWidget::Setup(BuildingBonusSetup bonus) {
    const Ref<BonusUnlockWidget> self(this);
    auto& localizer = SharedLocalizer();
    const bool hasIcon = !bonus.IconKey.IsEmpty();
    if (BonusIcon) {
        // Set in both directions, because a pooled row may have hidden its icon for the bonus
        // before.
        BonusIcon->GetSceneObject()->SetActive(hasIcon);
        // The icon loads on its own: the set-up ends without waiting for it, and its text is there
        // first.
        if (hasIcon) BonusIcon->SetImage(bonus.IconKey.Asset2DKey).Forget();
    }
    // Without a bonus the text is emptied, so that a reused row doesn't keep the former
    // description.
    if (Text) SetLocalized(Text, bonus.Bonus ? bonus.Bonus->GetDescription(localizer) : std::string());
    co_return self;
}

void RegisterLevelUnlockComponents() {
    RegisterTypes<AbilityIconWidget, AbilityUnlockWidget, BonusUnlockWidget>();
}

}  // namespace Tarnwick
