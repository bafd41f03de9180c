// The learned skills of a run as the pause window shows them: a panel of skill widgets for the active skills and a
// row for each passive one, with a dot in its rarity colour for each pick. Scene components of the window's view; they
// draw and change nothing.
#pragma once

#include <tuple>

#include "battle/screen/InBattleEvents.h"
#include "battle/windows/BattleWindowEvents.h"
#include "battle/windows/SkillCards.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

/// One active skill as a widget shows it.
struct SkillWidgetInfo {
    std::string iconAddressable;
    int32_t starLevel = 0;
    bool hasEvolution = false;
    std::string evolutionAddressable;        // Carried, not drawn.
    std::optional<std::string> abilityName;  // A text id.
    Tarnwick::AbilityType abilityType = AbilityType::Weapon;
};

/// One passive skill's row: the ids of the abilities taken in its tree, in order.
struct PassiveSkillWidgetInfo {
    std::vector<int32_t> abilityIds;
    Ref<IAbilityTree> tree;
};

/// Each owned tree, its level counted from 0, and the icon key of its evolution partner.
using OwnedSkillList = std::vector<std::tuple<Ref<IAbilityTree>, int32_t, std::string>>;

class RarityDot final : public Poolable {
public:
    struct RarityColors {
        AbilityRarity Rarity{};
        Color Color = Color::White;

        static void Describe(TypeBuilder<RarityColors> type);
    };

    static void Describe(TypeBuilder<RarityDot> type);

    void SetupColor(AbilityRarity rarity);
    /// That of the rarity, or else the first of the list.
    Color GetColor(AbilityRarity rarity) const;

    Ref<Image> targetImage;
    std::vector<RarityColors> rarityColorsList;
};

class SkillWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<SkillWidget> type);

    Task<> Setup(SkillWidgetInfo info);
    void Show(bool visible);
    Task<> SetupTags(Tarnwick::AbilityType type);

    Ref<UIButton> Button;

private:
    Ref<UIAddressableImage> icon;
    Ref<DynamicStarsWidget> stars;
    Ref<Label> skillName;
    Ref<UIAddressableImage> background;
    std::string evolvedBackgroundAddressable = "CardEvolution";
    std::string baseBackgroundAddressable = "CardActive";
    Ref<SceneObject> visibleCover;
    Ref<SceneObject> emptyCover;
    Ref<AbilityTagSettings> abilityTagSettings;
    Ref<Label> tagText;
    Ref<UIAddressableImage> tagBackground;
};

/// One passive skill: its icon, name, summed bonus and the picks that made it.
class PassiveSkillWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<PassiveSkillWidget> type);

    Task<> Setup(std::vector<int32_t> abilityIds, Ref<IAbilityTree> tree);
    /// "Attack speed +30%": the stats text, then the first value's sign, the sum and its unit.
    static std::string GetValue(int32_t sum, const IAbilityDefinition& ability);
    /// The first run of digits of a stats value, 0 without one.
    static int32_t LeadingNumber(const std::string& statsValue);

private:
    Ref<UIAddressableImage> icon;
    Ref<RarityDot> dotPrefab;
    Ref<Label> skillName;
    Ref<Label> skillValue;
    Ref<Label> skillDescription;
    Ref<Transform> dotContainer;
    std::optional<UIContentLoader<RarityDot>> dotLoader;
};

/// A row of fixed star slots; an evolved skill shows one evolved star.
class StarsWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<StarsWidget> type);

    Task<> ShowStars(int32_t amount, bool allowEvolution, bool animate);

private:
    std::vector<Ref<SkillMiniIconWrapper>> stars;
    std::string shownStarAddressable = "Star";
    std::string evolvedStarAddressable = "StarEvolved";
};

class LearnedSkillsPanelController final : public Behaviour {
public:
    static void Describe(TypeBuilder<LearnedSkillsPanelController> type);

    Task<> Setup(OwnedSkillList ownedAbilities, AppliedAbilities ownedDetails);
    /// The n-th active tree's widget fires CardDetailEvent with its id.
    void SetupButtons(const std::vector<Ref<IAbilityTree>>& trees, const Ref<EventBuilder>& events);
    static SkillWidgetInfo PrepareData(const IAbilityTree& tree, int32_t stars, std::string partnerKey);
    static SkillWidgetInfo PrepareDataEvolved(const IAbilityDefinition& ability, Tarnwick::AbilityType type,
                                              int32_t level);

    std::vector<Ref<SkillWidget>> activeSkills;
    std::vector<Ref<SkillWidget>> passiveSkills;
};

}  // namespace Tarnwick
