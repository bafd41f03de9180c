/*
 * Turns a running event's dungeon settings into the buttons, prices and launch data of its window,
 * and the taps back into purchases and a stage start. The controller resolves the event through
 * the view and keeps its settings in OnTransitionIn, which has to happen before the button events
 * are built, since launch parameters come out null without settings. The taps fire events that the
 * state listens for; it talks to the store, reward and stage services, then calls
 * RefreshCommonElements so that the wallet's new amounts reach the buttons. The state also watches
 * the clock on its timer ticks, to follow the ad ticket and to leave when the event is over.
 */
#include "screens/live_ops_event/LiveOpsEventState.h"

#include <algorithm>
#include <optional>

#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/analytics/RewardChangeAnalytics.h"
#include "game/dialogs/ToastsConstants.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/TimerView.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

/// How a refused purchase is said: the entry to the night says why, the chest only that the player cannot pay for it.
enum class Refusal { SaysWhy, NotEnough };

/// Buys the store item: the purchase where it went through, none otherwise. A refusal is said in a toast: that the
/// player cannot pay for it where the wallet is short, or for the chest whatever the reason, that the purchase failed
/// otherwise.
Task<std::optional<Purchase>> BuyItem(int64_t storeItemId, Refusal refusal) {
    const auto store = CommonLocator::Get<IStoreApi>();
    const auto item = store->GetStoreItemModel(storeItemId);
    // An unknown store item ends here without a toast; the caller sees the same empty result as
    // for a refusal.
    if (!item) co_return std::nullopt;
    Purchase purchase = co_await store->Purchase(item);
    if (purchase.Outcome == Outcome::Invalid) {
        // With SaysWhy the error text of the result decides the toast, and a result that is
        // missing counts as a general failure. With NotEnough the error is not looked at.
        const bool broke = refusal == Refusal::NotEnough ||
                           (purchase.Result && purchase.Result->Error == "UI/Toasts/Currency/NotEnough");
        if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
            toasts->ShowToast(LocalizationExtensions::ToLocalized(broke ? ToastsConstants::NotEnoughResourcesTextId
                                                                        : ToastsConstants::FailedToPurchaseTextId),
                              ToastType::Error, false);
        }
    }
    // An outcome that is neither Valid nor Invalid also gives no purchase, but without a toast, as
    // the toast belongs to Invalid alone.
    if (purchase.Outcome != Outcome::Valid) co_return std::nullopt;
    co_return purchase;
}

// Without a wallet service the player counts as holding 0, so a price above 0 then reads as not
// affordable.
int32_t Owned(int64_t currency) {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    return wallet ? wallet->GetCurrencyByDefinitionId(currency)->Amount : 0;
}

// Only the first in-game price is read, so a second price on the item would not be shown. Null
// when the selection finds no item or the item has no in-game price; callers test for it.
Ref<CurrencyTransactionDefinition> FirstPriceOf(const Selection<IStoreItemDefinition>& item) {
    const auto definition = item.Get();
    return definition && !definition->InGamePrice.empty() ? definition->InGamePrice.front() : nullptr;
}

// Brings an index into the list's range: with 8 entries, 11 becomes 7 and -1 becomes 0. The inner
// max keeps the upper bound at 0 for an empty list, because std::clamp needs its low bound not to
// exceed its high one. The result is then 0, which is no valid index, so callers rule out an empty
// list first.
template <class T>
int32_t Clamped(int32_t index, const std::vector<T>& list) {
    return std::clamp(index, 0, std::max(static_cast<int32_t>(list.size()) - 1, 0));
}

}  // namespace

Ref<LiveOpsEventDefinition> RunningEvent(int64_t namedId) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return nullptr;
    // A named event is returned as it is found, without a test of its dates, its requirement or
    // its kind of settings. Callers therefore have to cope with one that holds no single dungeon.
    if (namedId != 0) return content->Find<LiveOpsEventDefinition>(namedId);
    const auto time = CommonLocator::TryGet<ITime>();
    const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
    const DateTime now = time ? time->DateTime() : DateTime::UtcNow();
    for (const auto& event : content->GetAll<LiveOpsEventDefinition>()) {
        // The search by date considers single dungeon events alone, in the content's order, and
        // the first match wins if several overlap. Without a requirement checker the requirement
        // counts as met.
        if (!event || !Is<EventSingleDungeonSettings>(event->Settings)) continue;
        if (event->IsRunningAt(now) && (!checker || checker->Evaluate(event->UnlockRequirement))) return event;
    }
    return nullptr;
}

void LiveOpsEventView::Describe(TypeBuilder<LiveOpsEventView> type) {
    type.Base<AWindowView>().Fields(FIELD(liveOpsEventDefinition), FIELD(CloseButton), FIELD(PlayButton),
                                    FIELD(PlayAdButton), FIELD(PlayShopButton), FIELD(PlayShopPriceText),
                                    FIELD(PlayPriceText), FIELD(OpenChestButton), FIELD(ChestPriceText), FIELD(TopBar),
                                    FIELD(BattlePassPrefab), FIELD(CollectionEffects), FIELD(Title),
                                    FIELD(Description));
}

// Resolved anew on each call, so with no id named the answer can change while the window is open,
// as one event ends and another begins. Code that needs a steady answer keeps its own copy, as the
// controller does with dungeonSettings and the state with endsAt.
Ref<LiveOpsEventDefinition> LiveOpsEventView::LiveOpsEventDefinition() const {
    return RunningEvent(liveOpsEventDefinition.DefinitionId);
}

void LiveOpsEventTimer::Describe(TypeBuilder<LiveOpsEventTimer> type) {
    type.Base<Behaviour>().Fields(FIELD(timer), FIELD(liveOpsEventDefinition));
}

void LiveOpsEventTimer::OnStart() {
    if (!timeProvider) timeProvider = CommonLocator::TryGet<ITime>();
    CalculateNextActiveDungeonsChange();
}

// Fixes the end once, from OnStart; later frames only subtract the clock from it. Without an event
// the end is the current moment, so the countdown starts from zero.
void LiveOpsEventTimer::CalculateNextActiveDungeonsChange() {
    const auto event = RunningEvent(liveOpsEventDefinition.DefinitionId);
    const DateTime now = timeProvider ? timeProvider->DateTime() : DateTime::UtcNow();
    endDate = event ? event->RunningAt(now).second : now;
}

// The remaining time is worked out from the clock on each frame, not counted down, so a pause in
// the frames leaves no drift. It turns negative once the end has passed, and without a time
// service the timer is left untouched.
void LiveOpsEventTimer::OnUpdate() {
    if (timer && timeProvider) timer->SetTime(endDate - timeProvider->DateTime());
}

// Needs the view, whose pass prefab and collection effects it hands over; before there is one the
// result is null and nothing is kept, so a later call can still make it.
Ref<BattlePassPrefabController> LiveOpsEventViewController::BattlePassPrefabController() {
    if (!battlePassPrefabController && HasView()) {
        // This object owns the pass controller, which holds the callback; a strong reference in
        // the callback would close a cycle and neither would be freed.
        const Weak<LiveOpsEventViewController> weak(this);
        battlePassPrefabController = Make<Tarnwick::BattlePassPrefabController>(
            View()->BattlePassPrefab, eventBuilder,
            [weak]() -> Task<> {
                const auto self = weak.Lock();
                return self ? self->RefreshCommonElements() : CompletedTask();
            },
            View()->CollectionEffects);
    }
    return battlePassPrefabController;
}

// Stricter than RunningEvent, which falls back on the device's UTC clock: without the time service
// there is no end, and the state then does not leave by itself.
std::optional<DateTime> LiveOpsEventViewController::EventEnd() const {
    const auto time = CommonLocator::TryGet<ITime>();
    const auto event = HasView() ? View()->LiveOpsEventDefinition() : nullptr;
    if (!event || !time) return std::nullopt;
    return event->RunningAt(time->DateTime()).second;
}

// A window view shows only once it is told to: the window awaits its appearance, then ends the transition.
Task<> LiveOpsEventViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    // Keeps the controller alive across the waits below, since a suspended coroutine holds only a
    // bare this pointer. The other coroutines here take such a reference for the same reason.
    const Ref<LiveOpsEventViewController> self(this);
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    const auto event = view->LiveOpsEventDefinition();
    // Null when there is no event, or when a named one has settings of another kind. The code
    // below and UpdateChestAmountText read this field, so it must be set before them.
    dungeonSettings = event ? As<EventSingleDungeonSettings>(event->Settings) : nullptr;
    if (event && view->Title) SetLocalized(view->Title, LocalizationExtensions::ToLocalized(event->DisplayName));
    if (event && view->Description) {
        SetLocalized(view->Description, LocalizationExtensions::ToLocalized(event->Description));
    }
    FireOnTap(view->CloseButton, GoBackEvent{});
    // The launch parameters are worked out here, once, and travel inside the event that the tap
    // fires. Without settings they are null; the button is then hidden by UpdateChestAmountText,
    // and StartLevel drops such an event anyway.
    FireOnTap(view->PlayButton, PlayEventFactory());
    UpdateChestAmountText();
    if (dungeonSettings) {
        FireOnTap(view->OpenChestButton, OpenChestLiveOpsEvent(dungeonSettings->ChestStoreItem));
        PlayShopLiveOpsEventLevelEvent shop;
        shop.BattleLaunchParameters = GetBattleLaunchParameters();
        // The shop event carries the same launch parameters as the play event plus the item to
        // buy, so the state can go from purchase to start without asking the controller.
        shop.PlayStoreItem = dungeonSettings->PlayStoreItem;
        FireOnTap(view->PlayShopButton, shop);
        if (view->PlayAdButton) {
            // The same activity id that IsAdTicketAvailable asks about, so the button offers the
            // ad whose availability made it visible.
            view->PlayAdButton->SetAdActivityDefinitionId(dungeonSettings->AdKeyActivity.DefinitionId);
            view->PlayAdButton->InitGameContext(std::string(), std::string("liveopsevent"), std::string());
            // The callback is stored in the view's button, so it holds the controller weakly and
            // does nothing if the controller is gone when the ad ends.
            const Weak<LiveOpsEventViewController> weak(this);
            // The watch pays a ticket: the window shows it before the night starts, and keeps showing it with the
            // play button should the start fail.
            view->PlayAdButton->AdWatched = [weak](const Ref<IAdActivity>&) {
                const auto held = weak.Lock();
                if (!held) return;
                held->RefreshCommonElements().Forget();
                held->eventBuilder->FireEvent(held->PlayEventFactory());
            };
        }
    }
    // The embedded pass is brought in and awaited before the view is shown, so the window does not
    // appear ahead of it.
    co_await BattlePassPrefabController()->OnTransitionIn();
    co_await view->Show();
    TransitionInFinished();
}

Task<> LiveOpsEventViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<LiveOpsEventViewController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    // The view is tested after the wait, not before it, as it may have gone in the meantime.
    if (HasView()) co_await View()->Hide();
}

Task<> LiveOpsEventViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (!HasView() || !View()->TopBar) co_return;
    co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void LiveOpsEventViewController::AcquireTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

// Switches the scene object at once, without the transition that the view's own Show and Hide are
// awaited for. StartLevel uses it to take the window away before the battle.
void LiveOpsEventViewController::Show(bool visible) {
    if (HasView()) View()->GetSceneObject()->SetActive(visible);
}

PlayLiveOpsEventLevelEvent LiveOpsEventViewController::PlayEventFactory() const {
    PlayLiveOpsEventLevelEvent event;
    event.BattleLaunchParameters = GetBattleLaunchParameters();
    return event;
}

// Without the event's settings the play, ad and shop buttons and the chest are hidden: there is nothing to enter.
void LiveOpsEventViewController::UpdateChestAmountText() {
    const auto view = View();
    // Cleared first, so that the paths which offer neither ad nor shop leave it empty, and
    // FollowAdTicket then has nothing to compare.
    shownAdTicket.reset();
    if (!dungeonSettings) {
        for (const Ref<UIButton>& button :
             {view->PlayButton, Ref<UIButton>(view->PlayAdButton), view->PlayShopButton, view->OpenChestButton}) {
            SetActive(button, false);
        }
        return;
    }
    // The label reads held/price, and holding exactly the price is enough: with a price of 10, 7
    // held gives "7/10" and the disabled look, 10 held gives "10/10" and the default one. A chest
    // without a price leaves label and button as they were.
    if (const auto chest = FirstPriceOf(dungeonSettings->ChestStoreItem)) {
        const int32_t candies = Owned(chest->DefinitionId());
        if (view->ChestPriceText)
            view->ChestPriceText->SetText(std::to_string(candies) + "/" + std::to_string(chest->Amount));
        // Short of the price, the chest's button looks disabled but still takes the tap, which says what is missing.
        if (view->OpenChestButton) {
            view->OpenChestButton->SetState(candies < chest->Amount ? UIButtonState::DisabledWithInteraction
                                                                    : UIButtonState::Default);
        }
    }
    // Only the first start cost counts. A stage without one gives 0 keys against a price of 0, and
    // as 0 < 0 is false the plain play button shows, with "0/0".
    const auto stage = dungeonSettings->Stage.Get();
    const auto cost = stage && !stage->StartCost.empty() ? stage->StartCost.front() : nullptr;
    const int32_t keys = cost ? Owned(cost->DefinitionId()) : 0;
    const int32_t price = cost ? cost->Amount : 0;
    // One of the three ways in is shown at a time. With a price of 1 and no key held it is the ad
    // if available, else the shop; with 1 key held it is the play button, reading "1/1".
    if (keys < price) {
        const bool adAvailable = IsAdTicketAvailable();
        // The same answer that sets the buttons is kept, so FollowAdTicket compares against what
        // is on screen.
        shownAdTicket = adAvailable;
        if (!adAvailable && view->PlayShopPriceText) {
            const auto shop = FirstPriceOf(dungeonSettings->PlayStoreItem);
            view->PlayShopPriceText->SetText(shop ? std::to_string(shop->Amount) : std::string());
        }
        SetActive(view->PlayAdButton, adAvailable);
        SetActive(view->PlayShopButton, !adAvailable);
        SetActive(view->PlayButton, false);
    } else {
        SetActive(view->PlayAdButton, false);
        SetActive(view->PlayShopButton, false);
        SetActive(view->PlayButton, true);
        if (view->PlayPriceText) view->PlayPriceText->SetText(std::to_string(keys) + "/" + std::to_string(price));
    }
}

bool LiveOpsEventViewController::IsAdTicketAvailable() const {
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    return dungeonSettings && ads && ads->IsAdAvailable(dungeonSettings->AdKeyActivity.DefinitionId);
}

// Runs on each timer tick, but redraws only when availability differs from what is shown: if the
// shop button is up with false stored and an ad becomes available, the buttons switch to the ad
// and true is stored.
void LiveOpsEventViewController::FollowAdTicket() {
    if (HasView() && shownAdTicket && *shownAdTicket != IsAdTicketAvailable()) UpdateChestAmountText();
}

Ref<BattleLaunchParameters> LiveOpsEventViewController::GetBattleLaunchParameters() const {
    if (!dungeonSettings) return nullptr;
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    // Chapter and stage numbers count from 1, hence the - 1 at the lookups below: chapter 3, stage
    // 5 reads indexes 2 and 4. Without a profile the first stage of the first chapter is the
    // reference.
    const int32_t chapter = profile ? profile->ChapterUnlocked(ProgressMode::Base) : 1;
    const int32_t stage = profile ? profile->StageUnlocked(ProgressMode::Base) : 1;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    std::vector<Ref<GameSettingsDefinition>> settings;
    if (!content || !content->TryGetAll(settings) || settings.empty()) return nullptr;
    const auto progression =
        content->Find<ChapterProgressionDefinition>(settings.front()->BaseChapterProgressionDefinitionId);
    if (!progression || progression->Chapters.empty()) return nullptr;
    // A number beyond the list falls back on its last entry: with 8 chapters, chapter 12 asks for
    // index 11 and gets 7. The emptiness test above must stay ahead of this, as index 0 of an
    // empty list would be out of bounds.
    const auto reference =
        progression->Chapters[static_cast<size_t>(Clamped(chapter - 1, progression->Chapters))].Get();
    if (!reference || reference->StageDefinitions.empty()) return nullptr;
    const auto referenceStage =
        reference->StageDefinitions[static_cast<size_t>(Clamped(stage - 1, reference->StageDefinitions))].Get();
    // The reference stage lends nothing but its enemy scaling; the chapter and stage that are
    // played come from the event's settings.
    const auto enemies = referenceStage ? referenceStage->EnemySetup.Get() : nullptr;
    auto parameters = Make<BattleLaunchParameters>();
    parameters->ChapterDefinition = dungeonSettings->Chapter.Get();
    parameters->StageDefinition = dungeonSettings->Stage.Get();
    parameters->StageOrder = 0;
    parameters->Mode = ProgressMode::LiveOpsDungeon;
    // The weapon and skin are set only where the event names one; otherwise the fields keep the
    // defaults of the launch parameters.
    if (!dungeonSettings->PlayerWeaponModelOverride.IsEmpty())
        parameters->PlayerWeapon = dungeonSettings->PlayerWeaponModelOverride.Get();
    if (!dungeonSettings->SkinOverride.IsEmpty()) parameters->SkinDefinition = dungeonSettings->SkinOverride.Get();
    // Without an enemy setup the launch is still made, just with no multiplier override. The
    // pair's order matters: attack first, health second.
    if (enemies) {
        parameters->GlobalStatMultiplierOverride =
            std::make_pair(enemies->GlobalAttackScalingMultiplier, enemies->GlobalHealthScalingMultiplier);
    }
    return parameters;
}

// The common way to bring the window up to date after the wallet changed: an ad watched, a chest
// bought, a failed start, or a call from the embedded pass. The buttons are updated first, then
// the top bar is awaited, and the badges are checked last. Without a view it does nothing.
Task<> LiveOpsEventViewController::RefreshCommonElements() {
    const auto view = EnsuredView();
    if (!view) co_return;
    const Ref<LiveOpsEventViewController> self(this);
    UpdateChestAmountText();
    if (view->TopBar) co_await view->TopBar->Populate();
    if (const auto badges = view->GetNearestUINotificationsContainer()) badges->Check();
}

// Flies the reward over the same effects that the embedded pass received, and IsAnimatedCurrency
// asks that same list which currencies have one.
Task<> LiveOpsEventViewController::AnimateCurrency(Ref<Transform> transform, Ref<Reward> reward) {
    return CurrencyFlights::Animate(std::move(transform), std::move(reward), View()->CollectionEffects);
}

bool LiveOpsEventViewController::IsAnimatedCurrency(int64_t currencyId) const {
    return HasView() && CurrencyFlights::IsAnimated(View()->CollectionEffects, currencyId);
}

LiveOpsEventState::LiveOpsEventState() = default;

void LiveOpsEventState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<GoBackEvent>(this, &LiveOpsEventState::OnGoBack);
    events.AddListener<PlayLiveOpsEventLevelEvent>(this, &LiveOpsEventState::OnPlayLevel);
    events.AddListener<PlayShopLiveOpsEventLevelEvent>(this, &LiveOpsEventState::OnPlayShopLevel);
    events.AddListener<OpenChestLiveOpsEvent>(this, &LiveOpsEventState::OnOpenChestHandler);
    const Ref<IDisplayableSwitcher> holder(this);
    // Started without waiting, as this method is no coroutine; the top bar may still be filling
    // while the window opens.
    viewController->SetupAndPopulateTopBar(holder).Forget();
}

// The pass controller exists only once the controller has its view, so this is called from the
// transition and from focus, not from the constructor.
void LiveOpsEventState::MakeEmbeddedPass() {
    battlePassPrefabState =
        Make<BattlePassPrefabState>(viewController->BattlePassPrefabController(), Ref<IDisplayableSwitcher>(this));
}

Task<> LiveOpsEventState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    if (!battlePassPrefabState) MakeEmbeddedPass();
    viewController->AcquireTopBar(Ref<IDisplayableSwitcher>(this));
    // Taken once as the window opens. OnTimerTick measures against this fixed moment, so a later
    // event that begins meanwhile does not move it.
    endsAt = viewController->EventEnd();
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "LiveOps Event", ScreenCategory::LiveOpsEvent);
    return CompletedTask();
}

Task<> LiveOpsEventState::OnFocusGained(Ref<TransitionInfo> info) {
    const Ref<LiveOpsEventState> self(this);
    // A pass that already exists is kept and pointed at the current controller, so the state holds
    // one pass throughout; only a missing one is made. Its controller's transition then runs on
    // each gain of focus, before the base class hears of it.
    if (battlePassPrefabState) {
        battlePassPrefabState->UpdateController(viewController->BattlePassPrefabController());
    } else {
        MakeEmbeddedPass();
    }
    co_await viewController->BattlePassPrefabController()->OnTransitionIn();
    co_await ExtendedDisplayable::OnFocusGained(info);
}

void LiveOpsEventState::OnTimerTick() {
    if (battlePassPrefabState) battlePassPrefabState->OnTimerTick();
    ExtendedDisplayable::OnTimerTick();
    viewController->FollowAdTicket();
    // The event ends with its window open, as when the phone was put away over its last night: the server no longer
    // starts its night, so the window gives way to the home screen, where its countdown would run below zero and its
    // advertisement pay a ticket for a night that cannot begin.
    const auto time = CommonLocator::TryGet<ITime>();
    // Leaves only strictly after the end, and not while the guard is held: a start or an entry
    // purchase under way finishes first, and a later tick tests again.
    if (leftAtEnd || !endsAt || !time || time->DateTime() <= *endsAt || IsStarting()) return;
    // Set before going back, so that the ticks which still arrive while the home screen opens do
    // not ask for it again.
    leftAtEnd = true;
    OnGoBack();
}

void LiveOpsEventState::OnGoBack() {
    ShowDisplayable("MainState").Forget();
}

Task<> LiveOpsEventState::OnPlayLevel(PlayLiveOpsEventLevelEvent event) {
    const Ref<LiveOpsEventState> self(this);
    // The lambda holds the state and its own copy of the event, so both outlive the tap that fired
    // it, however long the download and the server take.
    co_await block.Guard([self, event] { return self->StartLevel(event); });
}

Task<> LiveOpsEventState::StartLevel(PlayLiveOpsEventLevelEvent event) {
    const Ref<LiveOpsEventState> self(this);
    const auto parameters = event.BattleLaunchParameters;
    // Null parameters mean that the event's settings or the base progression could not be found;
    // the start then ends quietly, before anything is downloaded or asked of the server.
    if (!parameters || !parameters->StageDefinition) co_return;
    const auto stages = CommonLocator::Get<IStageApi>();
    // The download is awaited before StartStage, so the stage is not begun while its content is
    // still on the way. Without a chapter there is nothing to fetch and the start goes straight
    // on.
    if (parameters->ChapterDefinition) {
        co_await RemoteBundlesDownloader::DownloadLiveOpsDungeons(parameters->ChapterDefinition);
    }
    const auto started = co_await stages->StartStage(parameters->StageDefinition->Id);
    if (!started || started->HasError()) {
        // The window stays, and shows what the player holds now: a ticket paid for and not spent keeps its button.
        co_await viewController->RefreshCommonElements();
        co_return;
    }
    // Reached only after an accepted start: the window is hidden first, then the battle is opened
    // with the launch parameters as its argument. The switch is not awaited, so the guard is
    // released without waiting for the battle screen.
    viewController->Show(false);
    ShowDisplayable("BattleState", Boxed(Ref<Object>(parameters))).Forget();
}

// The entry is bought inside the level's guard: a second tap buys no second entry and starts no second stage.
Task<> LiveOpsEventState::OnPlayShopLevel(PlayShopLiveOpsEventLevelEvent event) {
    const Ref<LiveOpsEventState> self(this);
    co_await block.Guard([self, event] { return self->BuyAndStartLevel(event); });
}

Task<> LiveOpsEventState::BuyAndStartLevel(PlayShopLiveOpsEventLevelEvent event) {
    const Ref<LiveOpsEventState> self(this);
    const auto purchase = co_await BuyItem(event.PlayStoreItem.DefinitionId, Refusal::SaysWhy);
    if (!purchase) co_return;
    // The bought reward is handed out before the start, because StartLevel does not look at the
    // purchase. A purchase without a reward still goes on to the start.
    if (const auto rewards = CommonLocator::TryGet<IRewardApi>();
        rewards && purchase->Result && purchase->Result->Reward) {
        rewards->DistributeReward(purchase->Result->Reward);
    }
    // Passed by value as the base event: the store item is dropped here, and the launch
    // parameters, all that the start needs, go along.
    co_await StartLevel(event);
}

Task<> LiveOpsEventState::OnOpenChestHandler(OpenChestLiveOpsEvent event) {
    const Ref<LiveOpsEventState> self(this);
    // The reason for a refusal stays unsaid here; a tap on the button while it looks disabled also
    // comes through this path and ends in the toast.
    const auto purchase = co_await BuyItem(event.ChestStoreItem.DefinitionId, Refusal::NotEnough);
    if (purchase) co_await ProcessPurchase(*purchase);
}

Task<> LiveOpsEventState::ProcessPurchase(Purchase purchase) {
    const Ref<LiveOpsEventState> self(this);
    // A purchase without a reward gets an empty one, so the distribution, the analytics and the
    // chest window below have an object to work on and the window still opens.
    const auto reward = purchase.Result && purchase.Result->Reward ? purchase.Result->Reward : Make<Reward>();
    if (const auto rewards = CommonLocator::TryGet<IRewardApi>()) rewards->DistributeReward(reward);
    if (const auto analytics = CommonLocator::TryGet<IAnalyticsHubManager>())
        LogRewardChanges(*analytics, *reward, GearChangeCause::Shop, GearChangeType::Buy);
    ShowDisplayable("ShopChestWindow",
                    Boxed(Ref<Object>(Make<ShopChestParameter>(reward, std::string("ChristmasChest")))))
        .Forget();
    // Does not wait for the chest window to close. The chest's count now shows what is left:
    // paying 10 out of 12 turns "12/10" into "2/10", and the button takes its disabled look.
    co_await viewController->RefreshCommonElements();
}

void RegisterLiveOpsEventScreen() {
    RegisterTypes<LiveOpsEventView, LiveOpsEventTimer>();
    DeclareWindow<LiveOpsEventState>();
}

}  // namespace Tarnwick
