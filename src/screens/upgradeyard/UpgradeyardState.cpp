/*
 * Fills the yard with graves and a pull button, and opens the pick window for a new pull or an
 * unfinished offer. The controller reads the yard's API, the wallet and the game data, then raises
 * a GravePullEvent or RecoveryEvent; the state listens for both and shows the window with the
 * event as its data. Resolve has to run before the graves, the button or the unfinished offer are
 * handled, since they use the services it fetches. When the state regains focus, the same filling
 * runs again, and a GraveUpgraded in the transition picks the grave to scroll to and animate.
 */
#include "screens/upgradeyard/UpgradeyardState.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/UpgradesTabPanel.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/TypeInfo.h"
#include "screens/upgradeyard/UpgradeyardComponents.h"
#include "screens/upgradeyard/UpgradeyardEvents.h"
#include "screens/upgradeyard/UpgradeyardPickWindow.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/TextsApi.h"
#include "ui/elements/IconButtons.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/extension/Scrolling.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {

void UpgradeyardView::Describe(TypeBuilder<UpgradeyardView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(TabPanel), FIELD(BonusGraves), FIELD(BuyButton),
                                    FIELD(CurrencyIcon), FIELD(CostLabel), FIELD(FreePullsLabel), FIELD(ScrollArea));
}

void UpgradeyardViewController::Resolve() {
    upgradeyardApi = CommonLocator::Get<IUpgradeyardApi>();
    versionContent = CommonLocator::Get<IVersionContent>();
    currencyApi = CommonLocator::Get<ICurrencyApi>();
    textsApi = CommonLocator::TryGet<ITextsApi>();
}

// The services are fetched before the two filling steps, which use them unchecked. The view is
// shown only when both steps are done, so it does not appear half filled, and it is tested again
// because it may have gone during the wait.
Task<> UpgradeyardViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    Resolve();
    std::vector<Task<>> steps;
    steps.push_back(PopulateGraves());
    steps.push_back(SetupButton());
    co_await WhenAll(std::move(steps));
    if (!HasView()) co_return;
    co_await View()->Show();
    // An unfinished offer is looked for only once the yard is filled and shown, so the pick window
    // opens over a ready screen.
    CheckChosen().Forget();
    TransitionInFinished();
}

Task<> UpgradeyardViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

Task<> UpgradeyardViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void UpgradeyardViewController::AcquireTopBars(const Ref<IDisplayableSwitcher>& switcher) {
    if (!HasView()) return;
    if (View()->TopBar) View()->TopBar->Acquire(switcher, true);
    if (View()->TabPanel) View()->TabPanel->Init(switcher, UpgradesTabPanel::Tab::Talents);
}

Task<> UpgradeyardViewController::PopulateGraves() {
    if (!HasView()) co_return;
    const auto& table = upgradeyardApi->UpgradeData();
    std::vector<Task<>> loading;
    // Each grave slot is matched to its table entry by bonus id. A slot without an entry, or whose
    // definition is not in the content, is emptied and put to sleep, so a refresh also clears what
    // it showed before.
    for (const auto& grave : View()->BonusGraves) {
        if (!grave) continue;
        const auto* entry = table.Find(grave->BonusId());
        const auto bonus = entry ? versionContent->Find(entry->definition) : nullptr;
        // Any entry wakes its grave, one at level 0 too: it reads "+0" and its name, with no level beside it.
        if (entry && bonus) {
            grave->SetText(GraveLabel(*bonus, entry->level), entry->level);
            grave->ShowVisual(true, loading);
        } else {
            grave->SetText("", 0);
            grave->ShowVisual(false, loading);
        }
    }
    // ShowVisual is handed this list to add to, so waiting here covers the visuals of all graves
    // at once.
    co_await WhenAll(std::move(loading));
}

// Gives the button its free or its paid form. Both branches set the icon and the free label,
// because the same view is set up again after each pick and may have to change from one form to
// the other.
Task<> UpgradeyardViewController::SetupButton() {
    if (!HasView()) co_return;
    const auto view = View();
    const auto button = view->BuyButton;
    const int32_t free = upgradeyardApi->FreePullsAmount();
    // Free pulls go before paid ones. With 2 left the label reads "2", and a tap still asks for a
    // single pull, marked as free.
    if (free > 0) {
        if (button) IsUpgradable() ? button->EnableAction() : button->DisableAction();
        SetActive(view->CurrencyIcon, false);
        SetActive(view->FreePullsLabel, true);
        if (view->CostLabel) SetLocalized(view->CostLabel, std::to_string(free));
        if (button) FireOnTap(Ref<UIButton>(button), GravePullEvent(true, 1));
        co_return;
    }
    SetActive(view->CurrencyIcon, true);
    SetActive(view->FreePullsLabel, false);
    const auto progression = versionContent->FirstOrDefault<GraveProgressionDefinition>();
    const auto costs = progression ? versionContent->Find(progression->GraveCosts) : nullptr;
    int32_t price = 0;
    if (costs && !costs->GoldToNextLevel.empty()) {
        // The price follows the number of paid pulls and stays at the last entry once the list
        // runs out. With costs 100, 200, 300, one paid pull gives index 1 and 200, while five give
        // min(5, 2) = 2 and 300. Without the limit the index would pass the end.
        const auto last = static_cast<int32_t>(costs->GoldToNextLevel.size()) - 1;
        price = costs->GoldToNextLevel[static_cast<size_t>(std::min(upgradeyardApi->PayedPulls(), last))];
    }
    transactionList = {MakeTransaction(progression ? progression->BaseCurrencyType.DefinitionId : 0, price)};
    // The progression is tested first: without one the transaction holds currency 0 at price 0,
    // and the button must stay off whatever the wallet says of it.
    const bool affordable = progression && !currencyApi->HasEnoughCurrency(transactionList)->HasError();
    if (button) affordable&& IsUpgradable() ? button -> EnableAction() : button->DisableAction();
    if (view->CostLabel) SetLocalized(view->CostLabel, std::to_string(price));
    // The server takes the price once it has made the pull, and the wallet follows its answer alone.
    if (button) FireOnTap(Ref<UIButton>(button), GravePullEvent(false, 1));
}

// Answers in two steps: fewer entries than offerable bonuses means one is still untouched,
// otherwise some entry must be below its maximum level. With 10 definitions 9 can be offered, so 8
// entries give true at once and 9 go on to the levels. The sizes are compared as signed numbers,
// since an unsigned 0 - 1 would wrap to a huge value when there are no definitions.
bool UpgradeyardViewController::IsUpgradable() {
    std::vector<Ref<IGraveBonusDefinition>> definitions;
    versionContent->TryGetAll(definitions);
    const auto& table = upgradeyardApi->UpgradeData();
    // One definition is the sleeping graves' placeholder, which is never offered.
    if (static_cast<int64_t>(table.size()) < static_cast<int64_t>(definitions.size()) - 1) return true;
    // An entry whose definition is not in the content counts as not raisable.
    for (const auto& [id, entry] : table) {
        const auto bonus = versionContent->Find(entry.definition);
        if (bonus && entry.level < bonus->MaxLevel) return true;
    }
    return false;
}

Task<> UpgradeyardViewController::CheckChosen() {
    auto chosen = upgradeyardApi->ChosenDefinitions();
    if (!chosen.empty()) eventBuilder->FireEvent(RecoveryEvent(std::move(chosen)));
    co_return;
}

Task<> UpgradeyardViewController::OnFocusGain(Ref<GraveUpgraded> upgraded, Ref<IDisplayableSwitcher> switcher) {
    // Holds the controller through the waits below, as a member coroutine keeps only a bare
    // pointer to its object.
    const Ref<UpgradeyardViewController> self(this);
    if (!HasView()) co_return;
    std::vector<Task<>> steps;
    steps.push_back(SetupAndPopulateTopBar(switcher));
    steps.push_back(PopulateGraves());
    steps.push_back(SetupButton());
    if (upgraded) {
        const auto view = View();
        for (const auto& grave : view->BonusGraves) {
            // The raised grave is found by its definition id. The event is null when focus returns
            // without a pick, and then nothing is animated.
            if (!grave || grave->BonusId() != upgraded->graveBonus.DefinitionId) continue;
            // The level comes from the yard's table, not from the event, so the animation shows
            // the same level as the text set by PopulateGraves.
            if (const auto* entry = upgradeyardApi->UpgradeData().Find(grave->BonusId())) {
                if (view->ScrollArea)
                    ScrollRectExtension::ScrollTo(view->ScrollArea, grave->GetTransform()->GetParent());
                steps.push_back(grave->PlayAnimation(entry->level));
            }
            break;
        }
    }
    if (const auto badges = View()->GetNearestUINotificationsContainer()) badges->Check();
    co_await WhenAll(std::move(steps));
}

void UpgradeyardState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<GravePullEvent>(this, &UpgradeyardState::PullHandler);
    events.AddListener<RecoveryEvent>(this, &UpgradeyardState::RecoveryHandler);
}

void UpgradeyardState::PullHandler(GravePullEvent event) {
    ShowDisplayable("UpgradeyardPickWindow", Boxed(event)).Forget();
}

// Opens the same window as a pull does, but the box carries the definitions already chosen, in
// place of a pull request.
void UpgradeyardState::RecoveryHandler(RecoveryEvent event) {
    ShowDisplayable("UpgradeyardPickWindow", Boxed(std::move(event))).Forget();
}

Task<> UpgradeyardState::OnTransitionIn(Ref<TransitionInfo>) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Upgrade yard", ScreenCategory::Upgrade);
    return CompletedTask();
}

Task<> UpgradeyardState::OnTransitionOut(Ref<TransitionInfo>) {
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

void UpgradeyardState::SetBottomBarActive(bool active) {
    if (const auto bar = GetPanel<BottomBarController>()) bar->SetButtonsActive(active);
}

// The top bar is populated before it is acquired. On the first showing the bottom bar's buttons
// are turned off here and stay so until OnPostTransitionIn turns them on, which keeps taps out of
// the transition.
Task<> UpgradeyardState::OnPreTransitionIn(bool isFirst) {
    const Ref<UpgradeyardState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    co_await viewController->SetupAndPopulateTopBar(holder);
    viewController->AcquireTopBars(holder);
    if (!GetPanel<BottomBarController>()) co_return;
    const auto bar = AcquirePanel<BottomBarController>();
    if (isFirst) bar->SetButtonsActive(false);
    co_await bar->Init(ScreenLocation::Evolution);
}

Task<> UpgradeyardState::OnPostTransitionIn() {
    SetBottomBarActive(true);
    return CompletedTask();
}

Task<> UpgradeyardState::OnFocusGained(Ref<TransitionInfo> info) {
    const Ref<UpgradeyardState> self(this);
    // The buttons stay off while the yard is read again and the raised grave plays its animation.
    SetBottomBarActive(false);
    co_await viewController->OnFocusGain(info ? info->GetData<GraveUpgraded>() : nullptr,
                                         Ref<IDisplayableSwitcher>(this));
    SetBottomBarActive(true);
}

void UpgradeyardRedirection::Describe(TypeBuilder<UpgradeyardRedirection> type) {
    type.Base<Behaviour>();
}

// Without an unlock manager the answer is no, and as IsVisible asks the same question, the
// placement is then hidden too.
bool UpgradeyardRedirection::CanRedirect() {
    const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
    UnlockableEnum yard;
    yard.Unlockable = Unlockable::UpgradePath;
    return unlocks && unlocks->IsFeatureUnlocked(yard);
}

Task<> UpgradeyardRedirection::Redirect(Ref<IDisplayableSwitcher> switcher, Boxed) {
    // The showing is not waited for, so the returned task is complete before the yard has opened.
    if (switcher) switcher->ShowDisplayable("UpgradeyardState").Forget();
    return CompletedTask();
}

void RegisterUpgradeyard() {
    RegisterUpgradeyardComponents();
    RegisterTypes<UpgradeyardView, UpgradeyardPickView, UpgradeyardRedirection>();
    DeclareScreen<UpgradeyardState>();
    DeclareWindow<UpgradeyardPickWindow>();
}

}  // namespace Tarnwick
