// A developer's window over a running battle that grants any skill of the run's ability trees, any ability of the
// elite-chest and crate pools, or a pre-battle boost, on the spot. The battle's event handler opens it paused with a
// CheatSkillsWindowParameters and resumes when it closes. Four tabs list the trees and the pools; each grant refreshes
// the tab that shows.
#pragma once

#include <array>
#include <functional>
#include <utility>

#include "battle/windows/CheatSkillsWindowParameters.h"
#include "battle/windows/LearnedSkills.h"
#include "game/widgets/TwoStateWidget.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"
#include "ui/utilities/TapGate.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

struct CheatSelectAbilityEvent : AbstractEvent {
    Ref<IAbilityTree> AbilityTree;
    Ref<IAbilityDefinition> AbilityDefinition;
};

struct CheatSelecPrebattleBoostEvent : AbstractEvent {
    Ref<IAbilityDefinition> AbilityDefinition;
};

/// One ability tree: its name, icon and level, coloured by whether it is selected, owned or neither.
class CheatAbilityTreeWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<CheatAbilityTreeWidget> type);

    /// A tree without unlock abilities keeps the last name and icon.
    Task<> Setup(Ref<IAbilityTree> tree, bool isSelected, int32_t level);

    std::function<void()> Click;

private:
    void OnCreated() override;

    Ref<UIButton> clickButton;
    Ref<Label> abilityTreeName;
    Ref<Label> abilityTreeLevel;
    Ref<SceneObject> abilityTreeLevelGroup;
    Ref<UIAddressableImage> abilityTreeIcon;
    Ref<Image> selectionIndicator;
    Color defaultColor = Color::White;
    Color unlockedColor = Color::White;
    Color selectedColor = Color::White;
};

/// One ability, with its stats and rarity.
class CheatAbilityWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<CheatAbilityWidget> type);

    Task<> Setup(Ref<IAbilityDefinition> ability);
    /// Without the rarity dot.
    Task<> SetupEvolution(Ref<IAbilityDefinition> ability);

    std::function<void()> Click;

private:
    void OnCreated() override;
    Task<> Show(Ref<IAbilityDefinition> ability);

    Ref<UIButton> clickButton;
    Ref<Label> abilityDescription;
    Ref<UIAddressableImage> abilityIcon;
    Ref<RarityDot> rarityIndicator;
};

class CheatWindowTabButton final : public Behaviour {
public:
    static void Describe(TypeBuilder<CheatWindowTabButton> type);

    /// Writes the title into each of its texts.
    void Initialize();
    void SetSelected(bool selected);

    std::vector<Ref<Label>> tabTexts;
    std::string text;
    Ref<TwoStateWidget> SelectionWidget;
    Ref<UIButton> TabButton;
    bool IsSelected = false;
};

class CheatSkillsView final : public AWindowView {
public:
    static void Describe(TypeBuilder<CheatSkillsView> type);

    Ref<UIButton> CloseButton;
    Ref<CheatWindowTabButton> SkillsTabButton;
    Ref<CheatWindowTabButton> EliteChestsTabButton;
    Ref<CheatWindowTabButton> CratesTabButton;
    Ref<CheatWindowTabButton> PrebattleBoostButton;
    /// The roots of the four tabs, of which one shows.
    Ref<SceneObject> SkillsTab;
    Ref<SceneObject> ChestsTab;
    Ref<SceneObject> CratesTab;
    Ref<SceneObject> PrebattleBoostTab;
    /// The parents of the lists' widgets: three on the skills tab, one on each other tab.
    Ref<Transform> AbilityTreeGroup;
    Ref<Transform> AbilityGroup;
    Ref<Transform> EvolutionGroup;
    Ref<Transform> EliteChestsGroup;
    Ref<Transform> CratesGroup;
    Ref<Transform> PrebattleBoostGroup;
    Ref<CheatAbilityTreeWidget> AbilityTreePrefab;
    /// For all five lists of abilities.
    Ref<CheatAbilityWidget> AbilityPrefab;
};

class CheatSkillsViewController final : public AWindowViewController<CheatSkillsView> {
public:
    /// How many entries a pool is asked for: more than any pool holds.
    static constexpr int32_t PoolChoices = 100;

    std::string OnGetViewKey() const override { return "CheatSkillsWindow"; }

    /// Refills the tab whose button is selected; with none, says so and changes nothing.
    Task<> RefreshActiveTab();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    using Loader = UIContentLoader<CheatAbilityWidget>;
    using Pool = std::vector<AbilityOffer> (IAbilityPoolsProvider::*)(int32_t);
    /// A tab button and the step that fills its tab.
    using TabEntry = std::pair<Ref<CheatWindowTabButton>, Task<> (CheatSkillsViewController::*)()>;

    /// In the order skills, elite chests, crates, pre-battle boost.
    std::array<TabEntry, 4> Tabs() const;

    /// Shows the tab roots and marks the tab buttons by the four flags.
    void SetTabActive(bool skills, bool chests, bool crates, bool boost);
    Task<> PopulateSkills();
    Task<> PopulateEliteChests();
    Task<> PopulateCrates();
    Task<> PopulatePrebattleBoost();
    Task<> PopulateAbilityTrees();
    /// Moves the selection mark to the tree and shows its abilities and evolutions.
    Task<> SelectAbilityTree(Ref<IAbilityTree> tree);
    /// Those of the selected tree: all once the records hold it, else its unlock abilities.
    Task<> PopulateAbilities();
    /// None for a tree that the records do not hold, or one already evolved.
    Task<> PopulateEvolutions();
    /// Fills one list of pool offers; `click` grants one.
    Task<> PopulateFromAbilities(Loader* loader, std::vector<AbilityOffer> offers,
                                 std::function<void(const AbilityOffer&)> click);
    // The fills themselves, which the four above run through the guard.
    Task<> FillAbilityTrees();
    Task<> FillAbilities();
    Task<> FillEvolutions();
    Task<> FillFromAbilities(Loader* loader, std::vector<AbilityOffer> offers,
                             std::function<void(const AbilityOffer&)> click);
    /// The offers of a pool whose click grants the offer's ability of its tree.
    Task<> PopulateTreeOffers(Loader* loader, Pool pool);
    /// Fires the event that grants the ability of the tree, once for a double tap.
    void SelectAbility(const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability);
    /// A widget's click that selects the ability, for as long as the controller lives.
    std::function<void()> GrantOnClick(Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability);
    void SelectBoost(const Ref<IAbilityDefinition>& ability);
    std::vector<AbilityOffer> OffersOf(Pool pool) const;
    /// Whether the hero's records hold the tree, at whatever level.
    bool Holds(const Ref<IAbilityTree>& tree) const;
    int32_t LevelOf(const Ref<IAbilityTree>& tree) const;
    bool IsEvolved(const Ref<IAbilityTree>& tree) const;

    Ref<CheatSkillsWindowParameters> parameters;
    std::vector<Ref<IAbilityTree>> abilityTrees;
    Ref<IAbilityTree> selectedAbilityTree;
    UIContentLoader<CheatAbilityTreeWidget> abilityTreesLoader;
    Loader abilitiesLoader;
    Loader evolutionLoader;
    Loader chestsLoader;
    Loader cratesLoader;
    Loader boostLoader;
    /// A double tap on an ability grants it once.
    TapGate grantGate;
    /// The fills never overlap: one asked for while another runs is skipped. New at each opening.
    AsyncBlock guard;
};

class CheatSkillsWindow final : public ExtendedDisplayable<CheatSkillsViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void GoBack();
    Task<> CheatSelectAbility(CheatSelectAbilityEvent event);
    Task<> CheatSelecPrebattleBoost(CheatSelecPrebattleBoostEvent event);

    Ref<CheatSkillsWindowParameters> parameters;
};

void RegisterCheatSkillsWindow();

}  // namespace Tarnwick
