#include "battle/windows/CheatSkillsWindow.h"

#include <algorithm>

#include "battle/model/stats/AbilityTree.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

namespace {

std::string DescriptionOf(const IAbilityDefinition& ability) {
    const std::string value = ability.StatsValue.empty() ? "" : LocalizationExtensions::ToLocalized(ability.StatsValue);
    const std::string description = value + " " + LocalizationExtensions::ToLocalized(ability.StatsText);
    return description == " " ? ability.UpgradeType : description;
}

/// By their localised stats text, then by rarity.
void SortForListing(std::vector<Ref<IAbilityDefinition>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const std::string first = LocalizationExtensions::ToLocalized(a->StatsText);
        const std::string second = LocalizationExtensions::ToLocalized(b->StatsText);
        if (first != second) return first < second;
        return a->Rarity < b->Rarity;
    });
}

void SortForListing(std::vector<AbilityOffer>& offers) {
    std::stable_sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) {
        const std::string first = LocalizationExtensions::ToLocalized(a.Ability->StatsText);
        const std::string second = LocalizationExtensions::ToLocalized(b.Ability->StatsText);
        if (first != second) return first < second;
        return a.Ability->Rarity < b.Ability->Rarity;
    });
}

}  // namespace

// The widgets.

void CheatAbilityTreeWidget::Describe(TypeBuilder<CheatAbilityTreeWidget> type) {
    type.Base<Poolable>().Fields(FIELD(clickButton), FIELD(abilityTreeName), FIELD(abilityTreeLevel),
                                 FIELD(abilityTreeLevelGroup), FIELD(abilityTreeIcon), FIELD(selectionIndicator),
                                 FIELD(defaultColor), FIELD(unlockedColor), FIELD(selectedColor));
}

void CheatAbilityTreeWidget::OnCreated() {
    Poolable::OnCreated();
    if (clickButton)
        clickButton->AddEventTrigger(this, [this] {
            if (Click) Click();
        });
}

Task<> CheatAbilityTreeWidget::Setup(Ref<IAbilityTree> tree, bool isSelected, int32_t level) {
    const bool unlocked = level > 0;
    if (tree && !tree->UnlockAbilities.empty()) {
        const auto& first = tree->UnlockAbilities.front();
        if (abilityTreeName) SetLocalized(abilityTreeName, LocalizationExtensions::ToLocalized(first->DisplayName));
        if (abilityTreeIcon) co_await abilityTreeIcon->SetImage(first->Icon.Asset2DKey);
    }
    if (abilityTreeLevel) abilityTreeLevel->SetText(std::to_string(level));
    if (abilityTreeLevelGroup) abilityTreeLevelGroup->SetActive(unlocked);
    if (selectionIndicator)
        selectionIndicator->SetColor(isSelected ? selectedColor : unlocked ? unlockedColor : defaultColor);
}

void CheatAbilityWidget::Describe(TypeBuilder<CheatAbilityWidget> type) {
    type.Base<Poolable>().Fields(FIELD(clickButton), FIELD(abilityDescription), FIELD(abilityIcon),
                                 FIELD(rarityIndicator));
}

void CheatAbilityWidget::OnCreated() {
    Poolable::OnCreated();
    if (clickButton)
        clickButton->AddEventTrigger(this, [this] {
            if (Click) Click();
        });
}

Task<> CheatAbilityWidget::Show(Ref<IAbilityDefinition> ability) {
    if (!ability) co_return;
    if (abilityDescription) SetLocalized(abilityDescription, DescriptionOf(*ability));
    if (abilityIcon) co_await abilityIcon->SetImage(ability->Icon.Asset2DKey);
}

Task<> CheatAbilityWidget::Setup(Ref<IAbilityDefinition> ability) {
    co_await Show(ability);
    if (!rarityIndicator || !ability) co_return;
    rarityIndicator->GetSceneObject()->SetActive(true);
    rarityIndicator->SetupColor(ability->Rarity);
}

Task<> CheatAbilityWidget::SetupEvolution(Ref<IAbilityDefinition> ability) {
    co_await Show(ability);
    if (rarityIndicator) rarityIndicator->GetSceneObject()->SetActive(false);
}

void CheatWindowTabButton::Describe(TypeBuilder<CheatWindowTabButton> type) {
    type.Base<Behaviour>().Fields(FIELD(tabTexts), FIELD(text), FIELD(SelectionWidget), FIELD(TabButton),
                                  FIELD(IsSelected));
}

void CheatWindowTabButton::Initialize() {
    for (const auto& label : tabTexts) {
        if (label) SetLocalized(label, text);
    }
}

void CheatWindowTabButton::SetSelected(bool selected) {
    if (SelectionWidget) SelectionWidget->SetState(selected);
    IsSelected = selected;
}

// The view and its controller.

void CheatSkillsView::Describe(TypeBuilder<CheatSkillsView> type) {
    type.Base<AWindowView>().Fields(FIELD(CloseButton), FIELD(SkillsTab), FIELD(EliteChestsTab), FIELD(CratesTab),
                                    FIELD(PreBattleBoostTab), FIELD(TreeList), FIELD(AbilityList), FIELD(EvolutionList),
                                    FIELD(TreePrefab), FIELD(AbilityPrefab));
}

Ref<CheatWindowTabButton> CheatSkillsViewController::ButtonOf(Tab tab) const {
    const auto view = View();
    switch (tab) {
        case Tab::Skills: return view->SkillsTab;
        case Tab::EliteChests: return view->EliteChestsTab;
        case Tab::Crates: return view->CratesTab;
        case Tab::PreBattleBoost: return view->PreBattleBoostTab;
    }
    return nullptr;
}

Task<> CheatSkillsViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    BindCloseButtons();
    parameters = info->GetData<CheatSkillsWindowParameters>();
    if (!trees) trees = UIContentLoader<CheatAbilityTreeWidget>(view->TreeList, view->TreePrefab);
    if (!abilities) abilities = UIContentLoader<CheatAbilityWidget>(view->AbilityList, view->AbilityPrefab);
    if (!evolutions) evolutions = UIContentLoader<CheatAbilityWidget>(view->EvolutionList, view->AbilityPrefab);
    for (const Tab tab : {Tab::Skills, Tab::EliteChests, Tab::Crates, Tab::PreBattleBoost}) {
        const auto button = ButtonOf(tab);
        if (!button) continue;
        button->Initialize();
        if (button->TabButton) button->TabButton->AddEventTrigger(this, [this, tab] { ShowTab(tab); });
    }
    selectedTree = parameters && !parameters->AbilityTrees.empty() ? parameters->AbilityTrees.front() : nullptr;
    co_await ShowTab(Tab::Skills);
    co_await view->Show();
    TransitionInFinished();
}

Task<> CheatSkillsViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    if (HasView()) co_await View()->Hide();
    co_await WindowControllerBase::OnTransitionOut(info);
}

Task<> CheatSkillsViewController::ShowTab(Tab tab) {
    for (const Tab other : {Tab::Skills, Tab::EliteChests, Tab::Crates, Tab::PreBattleBoost}) {
        if (const auto button = ButtonOf(other)) button->SetSelected(other == tab);
    }
    if (tab == Tab::Skills) {
        co_await FillSkills();
    } else {
        co_await FillPool(tab);
    }
}

Task<> CheatSkillsViewController::RefreshActiveTab() {
    for (const Tab tab : {Tab::Skills, Tab::EliteChests, Tab::Crates, Tab::PreBattleBoost}) {
        const auto button = ButtonOf(tab);
        if (button && button->IsSelected) co_return co_await ShowTab(tab);
    }
    Log::Error("No cheat skills window tab active");
}

int32_t CheatSkillsViewController::LevelOf(const Ref<IAbilityTree>& tree) const {
    if (!parameters || !parameters->UnlockedAbilities) return 0;
    const auto found = parameters->UnlockedAbilities->find(tree);
    return found == parameters->UnlockedAbilities->end() ? 0 : found->second;
}

bool CheatSkillsViewController::IsEvolved(const Ref<IAbilityTree>& tree) const {
    if (!parameters || !parameters->EvolvedAbilities) return false;
    const auto& evolved = *parameters->EvolvedAbilities;
    return std::find(evolved.begin(), evolved.end(), tree) != evolved.end();
}

Task<> CheatSkillsViewController::FillSkills() {
    if (!parameters) co_return;
    const auto treeList = parameters->AbilityTrees;
    co_await trees.Load(treeList, [this](Ref<CheatAbilityTreeWidget> widget, const Ref<IAbilityTree>& tree) {
        const Weak<CheatSkillsViewController> self(this);
        widget->Click = [self, tree] {
            const auto controller = self.Lock();
            if (!controller) return;
            controller->selectedTree = tree;
            controller->FillSkills();
        };
        return widget->Setup(tree, tree == selectedTree, LevelOf(tree));
    });
    const auto tree = selectedTree;
    const bool owned = tree && LevelOf(tree) > 0;
    std::vector<Ref<IAbilityDefinition>> listed = !tree   ? std::vector<Ref<IAbilityDefinition>>{}
                                                  : owned ? tree->Abilities
                                                          : tree->UnlockAbilities;
    SortForListing(listed);
    const Weak<CheatSkillsViewController> self(this);
    const auto select = [self, tree](Ref<CheatAbilityWidget> widget, const Ref<IAbilityDefinition>& ability) {
        widget->Click = [self, tree, ability] {
            const auto controller = self.Lock();
            if (!controller || !controller->grantGate.TryPass(ability.Get())) return;
            CheatSelectAbilityEvent event;
            event.AbilityTree = tree;
            event.AbilityDefinition = ability;
            controller->eventBuilder->FireEvent(event);
        };
    };
    co_await abilities.Load(listed, [select](Ref<CheatAbilityWidget> widget, const Ref<IAbilityDefinition>& ability) {
        select(widget, ability);
        return widget->Setup(ability);
    });
    std::vector<Ref<IAbilityDefinition>> evolutionList =
        tree && owned && !IsEvolved(tree) ? tree->EvolutionAbilities : std::vector<Ref<IAbilityDefinition>>{};
    co_await evolutions.Load(evolutionList,
                             [select](Ref<CheatAbilityWidget> widget, const Ref<IAbilityDefinition>& ability) {
                                 select(widget, ability);
                                 return widget->SetupEvolution(ability);
                             });
}

Task<> CheatSkillsViewController::FillPool(Tab tab) {
    co_await trees.Load(std::vector<Ref<IAbilityTree>>{}, [](Ref<CheatAbilityTreeWidget>, const Ref<IAbilityTree>&) {});
    co_await evolutions.Load(std::vector<Ref<IAbilityDefinition>>{},
                             [](Ref<CheatAbilityWidget>, const Ref<IAbilityDefinition>&) {});
    std::vector<AbilityOffer> offers;
    if (parameters && parameters->AbilityPoolsProvider) {
        const auto& pools = parameters->AbilityPoolsProvider;
        offers = tab == Tab::EliteChests ? pools->GetEliteChestAbilities(PoolChoices)
                 : tab == Tab::Crates    ? pools->GetCrateAbilities(PoolChoices)
                                         : pools->GetPrebattleBoostAbilities(PoolChoices);
    }
    offers.erase(std::remove_if(offers.begin(), offers.end(), [](const auto& offer) { return !offer.Ability; }),
                 offers.end());
    SortForListing(offers);
    const bool boost = tab == Tab::PreBattleBoost;
    const Weak<CheatSkillsViewController> self(this);
    co_await abilities.Load(offers, [self, boost](Ref<CheatAbilityWidget> widget, const AbilityOffer& offer) {
        widget->Click = [self, boost, offer] {
            const auto controller = self.Lock();
            if (!controller || !controller->grantGate.TryPass(offer.Ability.Get())) return;
            if (boost) {
                CheatSelecPrebattleBoostEvent event;
                event.AbilityDefinition = offer.Ability;
                controller->eventBuilder->FireEvent(event);
                return;
            }
            CheatSelectAbilityEvent event;
            event.AbilityTree = offer.Tree;
            event.AbilityDefinition = offer.Ability;
            controller->eventBuilder->FireEvent(event);
        };
        return widget->Setup(offer.Ability);
    });
}

// The window.

void CheatSkillsWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<GoBackEvent>(this, &CheatSkillsWindow::GoBack);
    events.AddListener<CheatSelectAbilityEvent>(this, &CheatSkillsWindow::CheatSelectAbility);
    events.AddListener<CheatSelecPrebattleBoostEvent>(this, &CheatSkillsWindow::CheatSelecPrebattleBoost);
}

Task<> CheatSkillsWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    parameters = info->GetData<CheatSkillsWindowParameters>();
    return CompletedTask();
}

Task<> CheatSkillsWindow::OnTransitionOut(Ref<TransitionInfo>) {
    if (parameters && parameters->OnCloseWindow) parameters->OnCloseWindow();
    return CompletedTask();
}

void CheatSkillsWindow::GoBack() {
    SwitchToPreviousCheckpoint();
}

Task<> CheatSkillsWindow::CheatSelectAbility(CheatSelectAbilityEvent event) {
    if (!parameters || !parameters->AbilitySelector) co_return;
    parameters->AbilitySelector->SelectAbility(event.AbilityTree, event.AbilityDefinition);
    co_await viewController->RefreshActiveTab();
}

Task<> CheatSkillsWindow::CheatSelecPrebattleBoost(CheatSelecPrebattleBoostEvent event) {
    if (!parameters || !parameters->PreBattleBoostSelector) co_return;
    parameters->PreBattleBoostSelector->SelectBoost(event.AbilityDefinition);
    co_await viewController->RefreshActiveTab();
}

void RegisterCheatSkillsWindow() {
    RegisterTypes<CheatAbilityTreeWidget, CheatAbilityWidget, CheatWindowTabButton>();
    DeclareWindow<CheatSkillsWindow>();
}

}  // namespace Tarnwick
