/*
 * Fills the boost slots, spins the reels to the same boosts and ends the offer on the first
 * choice. The window and its view controller both read PreBattleBoostWindowParameters from the
 * transition: the controller fills and wires the view, while the window keeps the parameters to
 * carry out the choice. Slot buttons fire an event holding just an index, which the window looks
 * up in SelectedBoosts. Taking and passing both set resolved before switching to the previous
 * checkpoint, and ResumeAction runs from the window's OnTransitionOut.
 */
#include "battle/windows/pre_battle_boost/PreBattleBoostWindow.h"

#include "framework/core/CommonLocator.h"
#include "framework/core/IRandom.h"
#include "framework/logging/Log.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;

namespace {

constexpr const char* BoostGameContext = "prebattle_boost";

}  // namespace

void BoostView::Describe(TypeBuilder<BoostView> type) {
    type.Base<Behaviour>().Fields(FIELD(NameLabel), FIELD(Description), FIELD(StatsValue), FIELD(StatsText),
                                  FIELD(Icon), FIELD(Button));
}

// Called once to fill the slot and again by the reels as they turn, so it may run many times on
// one view. A null ability leaves the slot as it is, and each widget is optional.
Task<> BoostView::Set(Ref<IAbilityDefinition> ability) {
    if (!ability) return CompletedTask();
    if (NameLabel) NameLabel->SetText(ToLocalized(ability->DisplayName));
    if (Description) Description->SetText(ToLocalized(ability->Description));
    // The stats are written as a pair: with either label or either text missing, neither label is
    // touched.
    if (StatsText && StatsValue && !ability->StatsText.empty() && !ability->StatsValue.empty()) {
        if (!formattingManager) formattingManager = CommonLocator::TryGet<IFormattingManager>();
        SetLocalized(StatsText, ToLocalized(ability->StatsText));
        // The value may come as a text id, as "Ability/Value/New", or as the text itself.
        const std::string& value = ability->StatsValue;
        // The slash alone decides, so a value meant as plain text must not contain one: "+30%"
        // goes to the number formatter, and to the label unchanged if there is no formatter.
        if (value.find('/') != std::string::npos) {
            SetLocalized(StatsValue, ToLocalized(value));
        } else {
            SetLocalized(StatsValue, formattingManager
                                         ? formattingManager->FromEnglishNumberToLocalized(value).GetFinalString()
                                         : value);
        }
    }
    if (Icon) Icon->SetImage(ability->Icon.Asset2DKey);
    return CompletedTask();
}

void PreBattleBoostWheelOfFortune::Describe(TypeBuilder<PreBattleBoostWheelOfFortune> type) {
    type.Base<Behaviour>().Fields(FIELD(wheelPlayables), FIELD(boostViews));
}

Task<> PreBattleBoostWheelOfFortune::Spin(std::vector<Ref<IAbilityDefinition>> finalBoosts,
                                          std::vector<Ref<IAbilityDefinition>> allBoosts,
                                          std::optional<WheelOfFortuneConfig> settings) {
    // Each final boost needs a reel of its own. Four boosts on three reels end here without a
    // spin, while two boosts on three reels go on.
    if (finalBoosts.size() > wheelPlayables.size()) {
        Log::Error("More items than wheels.");
        co_return;
    }
    // The callbacks capture copies of the lists, so they do not reach back into this object while
    // the spin is suspended.
    const auto views = boostViews;
    const auto random = CommonLocator::TryGet<IRandom>();
    const SimpleWheelOfFortune<Ref<IAbilityDefinition>> wheel(
        wheelPlayables,
        [views](int reel, Ref<IAbilityDefinition> boost) {
            if (size_t(reel) < views.size() && views[size_t(reel)]) views[size_t(reel)]->Set(boost);
        },
        [allBoosts, random]() -> Ref<IAbilityDefinition> {
            if (allBoosts.empty()) return nullptr;
            // The result indexes allBoosts directly, so the upper bound has to be exclusive: with
            // five boosts, 0 to 4 are valid. Without a random source the first boost is used each
            // time.
            const auto index = random ? random->Next(0, int32_t(allBoosts.size())) : 0;
            return allBoosts[size_t(index)];
        });
    co_await wheel.Spin(finalBoosts, settings.value_or(WheelOfFortuneConfig::Default()));
}

void PreBattleBoostWindowView::Describe(TypeBuilder<PreBattleBoostWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(WheelOfFortune), FIELD(BoostViews), FIELD(PassButton));
}

Task<> PreBattleBoostWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto view = View();
    const auto record = info->GetData<PreBattleBoostWindowParameters>();
    if (!record) co_return;
    std::vector<Task<>> slots;
    // Stops at the shorter list, so three slots and two boosts fill the first two slots. The tasks
    // are gathered first and awaited together, before the view is shown.
    for (size_t i = 0; i < view->BoostViews.size() && i < record->SelectedBoosts.size(); ++i) {
        if (view->BoostViews[i]) slots.push_back(view->BoostViews[i]->Set(record->SelectedBoosts[i]));
    }
    co_await WhenAll(std::move(slots));
    // Passing is offered only once the reels have come to rest.
    if (view->PassButton) view->PassButton->GetSceneObject()->SetActive(false);
    for (size_t i = 0; i < view->BoostViews.size(); ++i) {
        const auto& button = view->BoostViews[i] ? view->BoostViews[i]->Button : nullptr;
        if (!button) continue;
        const Weak<PreBattleBoostWindowViewController> self(this);
        // The position among BoostViews later serves as the index into SelectedBoosts, so both
        // lists must keep the same order.
        const auto index = static_cast<int32_t>(i);
        button->AdWatched = [self, index](const Ref<IAdActivity>&) {
            if (const auto controller = self.Lock())
                controller->eventBuilder->FireEvent(SelectPreBattleBoostEvent{.BoostIndex = index});
        };
        button->InitGameContext(std::string(BoostGameContext));
        button->SetAdActivityDefinitionId(record->AdAcitivityDefinition.DefinitionId);
    }
    co_await view->Show();
    if (view->WheelOfFortune)
        co_await view->WheelOfFortune->Spin(record->SelectedBoosts, record->Boosts, WheelOfFortuneConfig::ShortSpin());
    // The view may have gone while the spin was awaited, so it is checked again before the pass
    // button is used.
    if (!HasView() || !view->PassButton) co_return;
    view->PassButton->GetSceneObject()->SetActive(true);
    FireOnTap<PassPreBattleBoostEvent>(view->PassButton);
}

PreBattleBoostWindow::PreBattleBoostWindow() {
    // The window holds the controller, so the way back is a weak reference; a strong one would
    // make an ownership cycle.
    viewController->DisplayableSwitcher = Weak<IDisplayableSwitcher>(this);
}

void PreBattleBoostWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<SelectPreBattleBoostEvent>(this, &PreBattleBoostWindow::SelectPreBattleBoost);
    events.AddListener<PassPreBattleBoostEvent>(this, &PreBattleBoostWindow::PassPreBattleBoost);
}

Task<> PreBattleBoostWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    parameters = info->GetData<PreBattleBoostWindowParameters>();
    // Cleared at each opening, or a choice from an earlier showing would block this one.
    resolved = false;
    return CompletedTask();
}

Task<> PreBattleBoostWindow::OnTransitionOut(Ref<TransitionInfo>) {
    // Resuming hangs on the window's leaving and not on the choice, so the handlers below need not
    // call it themselves.
    if (parameters && parameters->ResumeAction) parameters->ResumeAction();
    return CompletedTask();
}

Task<> PreBattleBoostWindow::SelectPreBattleBoost(SelectPreBattleBoostEvent event) {
    if (!parameters || resolved) co_return;
    const auto count = static_cast<int32_t>(parameters->SelectedBoosts.size());
    // With three boosts, 0 to 2 pass. A rejected index leaves resolved false, so the player can
    // still choose or pass.
    if (event.BoostIndex < 0 || event.BoostIndex >= count) {
        Log::Error(Format("Invalid BoostIndex: {0}. List contains {1} elements.", event.BoostIndex, count));
        co_return;
    }
    // Set before the selector runs, so a second event arriving meanwhile is ignored. The boost is
    // handed over before the switch that closes the window.
    resolved = true;
    if (parameters->PreBattleBoostSelector)
        parameters->PreBattleBoostSelector->SelectBoost(parameters->SelectedBoosts[size_t(event.BoostIndex)]);
    SwitchToPreviousCheckpoint();
}

void PreBattleBoostWindow::PassPreBattleBoost() {
    if (resolved) return;
    resolved = true;
    SwitchToPreviousCheckpoint();
}

void RegisterPreBattleBoostWindow() {
    RegisterTypes<BoostView, PreBattleBoostWheelOfFortune, PreBattleBoostWindowView>();
    DeclareWindow<PreBattleBoostWindow>();
}

}  // namespace Tarnwick
