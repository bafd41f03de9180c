/*
 * Fills four tabs with trees and abilities and turns a tap on an ability into a grant. A tap
 * passes the controller's tap gate and is fired as an event; the window hears it, calls the
 * matching selector in its parameters and then has the controller refill the selected tab, which
 * reads the live records again. Controller and window each take the parameters from their own
 * transition in. The fills run through one guard that skips overlapping requests, so steps that
 * fill several lists await them one by one.
 */
#include "battle/windows/CheatSkillsWindow.h"

#include <algorithm>

#include "battle/model/stats/AbilityTree.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/ScrollView.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

namespace {

// Joins value and text with a space, so "+30%" and "Damage" give "+30% Damage". When both are
// empty the result is the lone space, which is how the fallback to the upgrade type is recognised.
// An empty StatsValue is not looked up.
std::string DescriptionOf(const IAbilityDefinition& ability) {
    const std::string value = ability.StatsValue.empty() ? "" : LocalizationExtensions::ToLocalized(ability.StatsValue);
    const std::string description = value + " " + LocalizationExtensions::ToLocalized(ability.StatsText);
    return description == " " ? ability.UpgradeType : description;
}

/// By their localised stats text, then by rarity.
void SortForListing(std::vector<Ref<IAbilityDefinition>>& list) {
    // Stable, so abilities with equal text and rarity keep their given order and do not swap
    // places on a refill. The texts are looked up inside the comparison, so the order follows the
    // language in use. Both refs are read unchecked: the list must hold no null.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const std::string first = LocalizationExtensions::ToLocalized(a->StatsText);
        const std::string second = LocalizationExtensions::ToLocalized(b->StatsText);
        if (first != second) return first < second;
        return a->Rarity < b->Rarity;
    });
}

// The same order for offers. It reads each offer's Ability without a check and relies on OffersOf
// having dropped the offers that lack one.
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
    // Click is not among the fields, as it is set in code whenever a list is filled.
    type.Base<Poolable>().Fields(FIELD(clickButton), FIELD(abilityTreeName), FIELD(abilityTreeLevel),
                                 FIELD(abilityTreeLevelGroup), FIELD(abilityTreeIcon), FIELD(selectionIndicator),
                                 FIELD(defaultColor), FIELD(unlockedColor), FIELD(selectedColor));
}

void CheatAbilityTreeWidget::OnCreated() {
    Poolable::OnCreated();
    // The trigger is bound once, at creation, and looks up Click only when tapped. A reused widget
    // therefore needs just a new Click; binding again in Setup would add a trigger for each reuse.
    if (clickButton)
        clickButton->AddEventTrigger(this, [this] {
            if (Click) Click();
        });
}

Task<> CheatAbilityTreeWidget::Setup(Ref<IAbilityTree> tree, bool isSelected, int32_t level) {
    // Level 0 counts as locked, and LevelOf also returns 0 for a tree that the records do not
    // hold.
    const bool unlocked = level > 0;
    if (tree && !tree->UnlockAbilities.empty()) {
        // A tree is shown under the name and icon of its first unlock ability.
        const auto& first = tree->UnlockAbilities.front();
        if (abilityTreeName) SetLocalized(abilityTreeName, LocalizationExtensions::ToLocalized(first->DisplayName));
        if (abilityTreeIcon) co_await abilityTreeIcon->SetImage(first->Icon.Asset2DKey);
    }
    // Runs after the icon's wait, so the level and colour change only once the image call is done.
    if (abilityTreeLevel) abilityTreeLevel->SetText(std::to_string(level));
    if (abilityTreeLevelGroup) abilityTreeLevelGroup->SetActive(unlocked);
    // Selection wins over ownership: a selected tree at level 0 gets selectedColor, an unselected
    // one at level 2 gets unlockedColor, and an unselected one at level 0 gets defaultColor.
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

// The part that Setup and SetupEvolution share. A null ability leaves the widget as it was. The
// text is written before the icon is awaited, so it does not wait for the image.
Task<> CheatAbilityWidget::Show(Ref<IAbilityDefinition> ability) {
    if (!ability) co_return;
    if (abilityDescription) SetLocalized(abilityDescription, DescriptionOf(*ability));
    if (abilityIcon) co_await abilityIcon->SetImage(ability->Icon.Asset2DKey);
}

Task<> CheatAbilityWidget::Setup(Ref<IAbilityDefinition> ability) {
    co_await Show(ability);
    if (!rarityIndicator || !ability) co_return;
    // SetupEvolution switches the dot off, so it has to be switched on again here for a widget
    // that served an evolution before.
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
    // RefreshActiveTab finds the current tab by this flag, so it is set even when the button has
    // no SelectionWidget.
    IsSelected = selected;
}

// The view and its controller.

void CheatSkillsView::Describe(TypeBuilder<CheatSkillsView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(CloseButton), FIELD(SkillsTabButton), FIELD(EliteChestsTabButton), FIELD(CratesTabButton),
        FIELD(PrebattleBoostButton), FIELD(SkillsTab), FIELD(ChestsTab), FIELD(CratesTab), FIELD(PrebattleBoostTab),
        FIELD(AbilityTreeGroup), FIELD(AbilityGroup), FIELD(EvolutionGroup), FIELD(EliteChestsGroup),
        FIELD(CratesGroup), FIELD(PrebattleBoostGroup), FIELD(AbilityTreePrefab), FIELD(AbilityPrefab));
}

Task<> CheatSkillsViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    // Replaced before the first fill below, so that a fill still running from an earlier opening
    // cannot cause this one's to be skipped.
    guard = AsyncBlock();
    BindCloseButtons();
    for (const auto& [button, populate] : Tabs()) {
        if (!button) continue;
        button->Initialize();
        // The click runs the same step that RefreshActiveTab would pick for this button. Nothing
        // waits for its task.
        if (button->TabButton) button->TabButton->AddEventTrigger(this, [this, populate] { (this->*populate)(); });
    }
    // Made on the first opening only; later openings go on with the same loader and its widgets.
    if (!abilityTreesLoader)
        abilityTreesLoader = UIContentLoader<CheatAbilityTreeWidget>(view->AbilityTreeGroup, view->AbilityTreePrefab);
    // The five ability lists share one prefab and differ only in the parent they fill. Pointers to
    // the loader members are paired here so that the assignment below reaches the members and not
    // copies.
    for (const auto& [loader, group] :
         {std::pair{&abilitiesLoader, view->AbilityGroup}, std::pair{&evolutionLoader, view->EvolutionGroup},
          std::pair{&chestsLoader, view->EliteChestsGroup}, std::pair{&cratesLoader, view->CratesGroup},
          std::pair{&boostLoader, view->PrebattleBoostGroup}}) {
        if (!*loader) *loader = Loader(group, view->AbilityPrefab);
    }
    // Each opening starts at the top of every list, and at the start of the trees.
    for (const auto& list : view->GetSceneObject()->FindAllInChildren<ScrollView>(Inactive::Include)) {
        list->SetNormalizedPosition({0, 1});
    }
    parameters = info->GetData<CheatSkillsWindowParameters>();
    // Without parameters, or with no trees, the selection is null and the fills below get empty
    // lists, so the window still opens.
    abilityTrees = parameters ? parameters->AbilityTrees : std::vector<Ref<IAbilityTree>>{};
    selectedAbilityTree = abilityTrees.empty() ? nullptr : abilityTrees.front();
    // The lists are filled before the view shows, so the window does not appear with the contents
    // of its last opening.
    co_await PopulateSkills();
    co_await view->Show();
    TransitionInFinished();
}

// The window reports its close first and then fades out.
Task<> CheatSkillsViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // Checked after the wait above, so a view that went away in the meantime is not touched.
    if (HasView()) co_await View()->Hide();
}

// Root and button take the same flag, which keeps the tab that shows and the button's IsSelected
// in step. The four callers each pass exactly one true.
void CheatSkillsViewController::SetTabActive(bool skills, bool chests, bool crates, bool boost) {
    const auto view = View();
    const std::tuple<Ref<SceneObject>, Ref<CheatWindowTabButton>, bool> tabs[] = {
        {view->SkillsTab, view->SkillsTabButton, skills},
        {view->ChestsTab, view->EliteChestsTabButton, chests},
        {view->CratesTab, view->CratesTabButton, crates},
        {view->PrebattleBoostTab, view->PrebattleBoostButton, boost}};
    for (const auto& [root, button, active] : tabs) {
        if (root) root->SetActive(active);
        if (button) button->SetSelected(active);
    }
}

// The one table that ties buttons to fill steps, used both to bind the clicks and to refresh. It
// reads the view at each call, so a view must exist.
std::array<CheatSkillsViewController::TabEntry, 4> CheatSkillsViewController::Tabs() const {
    const auto view = View();
    return {{{view->SkillsTabButton, &CheatSkillsViewController::PopulateSkills},
             {view->EliteChestsTabButton, &CheatSkillsViewController::PopulateEliteChests},
             {view->CratesTabButton, &CheatSkillsViewController::PopulateCrates},
             {view->PrebattleBoostButton, &CheatSkillsViewController::PopulatePrebattleBoost}}};
}

Task<> CheatSkillsViewController::RefreshActiveTab() {
    for (const auto& [button, populate] : Tabs()) {
        // The first selected button decides. Its step calls SetTabActive again with the same
        // flags, so the tab stays where it is.
        if (button && button->IsSelected) co_return co_await (this->*populate)();
    }
    Log::Error("No cheat skills window tab active", {}, {}, LogSite{"RefreshActiveTab", "CheatSkillsViewController"});
}

// Tests presence, not level: a tree recorded at level 0 is held, though LevelOf gives 0 for it
// just as for an absent tree. Use this one to ask whether the hero has the tree.
bool CheatSkillsViewController::Holds(const Ref<IAbilityTree>& tree) const {
    return parameters && parameters->UnlockedAbilities && parameters->UnlockedAbilities->Find(tree) != nullptr;
}

int32_t CheatSkillsViewController::LevelOf(const Ref<IAbilityTree>& tree) const {
    if (!parameters || !parameters->UnlockedAbilities) return 0;
    const auto found = parameters->UnlockedAbilities->find(tree);
    return found == parameters->UnlockedAbilities->end() ? 0 : found->second;
}

bool CheatSkillsViewController::IsEvolved(const Ref<IAbilityTree>& tree) const {
    // Without records a tree counts as not evolved.
    if (!parameters || !parameters->EvolvedAbilities) return false;
    const auto& evolved = *parameters->EvolvedAbilities;
    return std::find(evolved.begin(), evolved.end(), tree) != evolved.end();
}

void CheatSkillsViewController::SelectAbility(const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) {
    // The gate is keyed by the ability's pointer, so a repeated tap is recognised by the ability
    // and not by the widget that was tapped.
    if (!grantGate.TryPass(ability.Get())) return;
    CheatSelectAbilityEvent event;
    event.AbilityTree = tree;
    event.AbilityDefinition = ability;
    // The controller grants nothing itself: the window's CheatSelectAbility listens for this
    // event, calls the selector and asks for the refresh.
    eventBuilder->FireEvent(event);
}

std::function<void()> CheatSkillsViewController::GrantOnClick(Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability) {
    // Held weakly because the click is stored in a widget that the controller's own loader fills;
    // a strong reference there could keep the controller alive through its own widgets. Tree and
    // ability are captured by value, so they outlast the list they came from.
    const Weak<CheatSkillsViewController> self(this);
    return [self, tree, ability] {
        if (const auto controller = self.Lock()) controller->SelectAbility(tree, ability);
    };
}

void CheatSkillsViewController::SelectBoost(const Ref<IAbilityDefinition>& ability) {
    // The same gate as in SelectAbility. A boost belongs to no tree, hence an event of its own.
    if (!grantGate.TryPass(ability.Get())) return;
    CheatSelecPrebattleBoostEvent event;
    event.AbilityDefinition = ability;
    eventBuilder->FireEvent(event);
}

Task<> CheatSkillsViewController::PopulateSkills() {
    SetTabActive(true, false, false, false);
    // Each fill is awaited before the next begins. Started together, the second and third would
    // find the guard busy and be skipped, leaving their lists as they were.
    co_await PopulateAbilityTrees();
    co_await PopulateAbilities();
    co_await PopulateEvolutions();
}

Task<> CheatSkillsViewController::PopulateAbilityTrees() {
    // The function given to the guard owns a strong reference, so the controller lives at least as
    // long as the guard keeps that function. The other guarded fills do the same.
    return guard.Guard([self = Ref<CheatSkillsViewController>(this)] { return self->FillAbilityTrees(); });
}

Task<> CheatSkillsViewController::FillAbilityTrees() {
    const Weak<CheatSkillsViewController> self(this);
    co_await abilityTreesLoader.Load(abilityTrees,
                                     [this, self](Ref<CheatAbilityTreeWidget> widget, const Ref<IAbilityTree>& tree) {
                                         // The stored click holds the controller weakly, as it can
                                         // outlive this fill, while the setup callback around it
                                         // uses `this` directly.
                                         widget->Click = [self, tree] {
                                             if (const auto controller = self.Lock())
                                                 controller->SelectAbilityTree(tree);
                                         };
                                         // Selection and level are read as each widget is set up.
                                         // The tree is compared by reference, so the selected one
                                         // must come from the same objects as the list.
                                         return widget->Setup(tree, tree == selectedAbilityTree, LevelOf(tree));
                                     });
}

Task<> CheatSkillsViewController::SelectAbilityTree(Ref<IAbilityTree> tree) {
    // Set before the fills, since all three read it: the abilities and evolutions to list them,
    // the trees to place the mark.
    selectedAbilityTree = std::move(tree);
    co_await PopulateAbilities();
    co_await PopulateAbilityTrees();
    co_await PopulateEvolutions();
}

Task<> CheatSkillsViewController::PopulateAbilities() {
    return guard.Guard([self = Ref<CheatSkillsViewController>(this)] { return self->FillAbilities(); });
}

Task<> CheatSkillsViewController::FillAbilities() {
    // A copy for the whole fill, so that the list and its clicks stay with one tree even if the
    // selection changes while widgets load.
    const auto tree = selectedAbilityTree;
    // With no tree the list is empty. A tree not yet held offers its unlock abilities; once a
    // grant has put it into the records, the refresh lists all its abilities.
    std::vector<Ref<IAbilityDefinition>> listed = !tree         ? std::vector<Ref<IAbilityDefinition>>{}
                                                  : Holds(tree) ? tree->Abilities
                                                                : tree->UnlockAbilities;
    // Sorts the copy, so the tree's own order is untouched.
    SortForListing(listed);
    co_await abilitiesLoader.Load(listed,
                                  [this, tree](Ref<CheatAbilityWidget> widget, const Ref<IAbilityDefinition>& ability) {
                                      // Set before Setup starts its icon load, so a tap during the
                                      // load already grants the ability now listed and not the
                                      // widget's previous one.
                                      widget->Click = GrantOnClick(tree, ability);
                                      return widget->Setup(ability);
                                  });
}

Task<> CheatSkillsViewController::PopulateEvolutions() {
    return guard.Guard([self = Ref<CheatSkillsViewController>(this)] { return self->FillEvolutions(); });
}

Task<> CheatSkillsViewController::FillEvolutions() {
    const auto tree = selectedAbilityTree;
    const bool offered = tree && Holds(tree) && !IsEvolved(tree);
    // When nothing is offered, the empty list still goes to the loader instead of an early return,
    // since the evolutions of the tree selected before must not stay. The order is the tree's own.
    const auto listed = offered ? tree->EvolutionAbilities : std::vector<Ref<IAbilityDefinition>>{};
    co_await evolutionLoader.Load(listed,
                                  [this, tree](Ref<CheatAbilityWidget> widget, const Ref<IAbilityDefinition>& ability) {
                                      widget->Click = GrantOnClick(tree, ability);
                                      return widget->SetupEvolution(ability);
                                  });
}

std::vector<AbilityOffer> CheatSkillsViewController::OffersOf(Pool pool) const {
    if (!parameters || !parameters->AbilityPoolsProvider) return {};
    // The member pointer picks which pool method to call. The unary star binds tighter than the
    // pointer-to-member operator, so the provider is dereferenced first.
    std::vector<AbilityOffer> offers = (*parameters->AbilityPoolsProvider.*pool)(PoolChoices);
    // The sort, the widgets and the clicks below count on an ability in every offer.
    std::erase_if(offers, [](const AbilityOffer& offer) { return !offer.Ability; });
    return offers;
}

Task<> CheatSkillsViewController::PopulateEliteChests() {
    SetTabActive(false, true, false, false);
    co_await PopulateTreeOffers(&chestsLoader, &IAbilityPoolsProvider::GetEliteChestAbilities);
}

Task<> CheatSkillsViewController::PopulateCrates() {
    SetTabActive(false, false, true, false);
    co_await PopulateTreeOffers(&cratesLoader, &IAbilityPoolsProvider::GetCrateAbilities);
}

Task<> CheatSkillsViewController::PopulateTreeOffers(Loader* loader, Pool pool) {
    const Weak<CheatSkillsViewController> self(this);
    co_await PopulateFromAbilities(loader, OffersOf(pool), [self](const AbilityOffer& offer) {
        // Grants into the offer's own tree; the tree selected on the skills tab plays no part.
        if (const auto controller = self.Lock()) controller->SelectAbility(offer.Tree, offer.Ability);
    });
}

Task<> CheatSkillsViewController::PopulatePrebattleBoost() {
    SetTabActive(false, false, false, true);
    const Weak<CheatSkillsViewController> self(this);
    co_await PopulateFromAbilities(&boostLoader, OffersOf(&IAbilityPoolsProvider::GetPrebattleBoostAbilities),
                                   [self](const AbilityOffer& offer) {
                                       // Only the ability is passed on; the offer's tree is not
                                       // used for a boost.
                                       if (const auto controller = self.Lock()) controller->SelectBoost(offer.Ability);
                                   });
}

Task<> CheatSkillsViewController::PopulateFromAbilities(Loader* loader, std::vector<AbilityOffer> offers,
                                                        std::function<void(const AbilityOffer&)> click) {
    // Offers and click are moved into the function because the caller's copies end with this call.
    // The loader is passed as a pointer to a member of the controller, which the strong reference
    // beside it keeps valid.
    return guard.Guard([self = Ref<CheatSkillsViewController>(this), loader, offers = std::move(offers),
                        click = std::move(click)] { return self->FillFromAbilities(loader, offers, click); });
}

// The parameters are taken by value so that the coroutine owns them across its wait, and so that
// it can sort the offers.
Task<> CheatSkillsViewController::FillFromAbilities(Loader* loader, std::vector<AbilityOffer> offers,
                                                    std::function<void(const AbilityOffer&)> click) {
    SortForListing(offers);
    co_await loader->Load(offers, [click](Ref<CheatAbilityWidget> widget, const AbilityOffer& offer) {
        // Each widget keeps its own copy of the offer, as the sorted vector is gone once the fill
        // ends while the click remains.
        widget->Click = [click, offer] { click(offer); };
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
    // Kept for the grants and for the close callback, which come after this transition.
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
    // Without a selector nothing is granted, so there is nothing to refresh either.
    if (!parameters || !parameters->AbilitySelector) co_return;
    parameters->AbilitySelector->SelectAbility(event.AbilityTree, event.AbilityDefinition);
    // Comes after the grant, so that the refill sees the new level, the newly held tree or the
    // evolution in the records.
    co_await viewController->RefreshActiveTab();
}

Task<> CheatSkillsWindow::CheatSelecPrebattleBoost(CheatSelecPrebattleBoostEvent event) {
    if (!parameters || !parameters->PreBattleBoostSelector) co_return;
    parameters->PreBattleBoostSelector->SelectBoost(event.AbilityDefinition);
    // The refill asks the pool again, so the boosts listed are those it offers after this one was
    // taken.
    co_await viewController->RefreshActiveTab();
}

void RegisterCheatSkillsWindow() {
    RegisterTypes<CheatAbilityTreeWidget, CheatAbilityWidget, CheatWindowTabButton>();
    DeclareWindow<CheatSkillsWindow>();
}

}  // namespace Tarnwick
