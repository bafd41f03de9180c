/*
 * Turns the pass events for claiming, buying a stage, buying the pass and showing its info into
 * calls on the pass API, the store and the dialogs, then redraws from the outcome. The handlers
 * are templates over the controller, so the window and the embedded pass run the same steps. The
 * two state classes register the listeners, keep themselves alive while a handler runs and hand in
 * their controller. A claim or a pass purchase distributes its reward before it tests whether the
 * pass can be drawn. The window's timer also watches the season's end and rebuilds the track when
 * it changes.
 */
#include "screens/battle_pass/BattlePassState.h"

#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/analytics/RewardChangeAnalytics.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "screens/battle_pass/BattlePassDialogs.h"
#include "screens/battle_pass/BattlePassHeader.h"
#include "screens/battle_pass/BattlePassRewardController.h"
#include "screens/battle_pass/BattlePassWidgets.h"
#include "services/texts/ITextsApi.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// Looks up the wallet entry of the currency that this pass counts its progress in. Callers read
// Amount from the result without a test, so the definition must name a currency the wallet knows.
Ref<Currency> PointsOf(const BattlePassModel& model) {
    return CommonLocator::Get<ICurrencyApi>()->GetCurrencyByDefinitionId(
        model.Definition->PointsCurrencyDefinition.DefinitionId);
}

/// Clears the flag when the claim ends, whichever way.
struct Claiming {
    // The body goes through this->flag because the parameter of the same name is empty after the
    // move.
    explicit Claiming(std::shared_ptr<bool> flag) : flag(std::move(flag)) { *this->flag = true; }
    ~Claiming() { *flag = false; }
    std::shared_ptr<bool> flag;
};

// The window is not awaited, so the calling handler goes on while it opens. A null switcher makes
// this a no-op, which the embedded pass relies on when its weak reference to the surrounding
// window has expired.
void Open(const Ref<IDisplayableSwitcher>& switcher, std::string name, Boxed data) {
    if (switcher) switcher->ShowDisplayable(std::move(name), std::move(data)).Forget();
}

}  // namespace

// Claims one reward of a stage, hands it out, redraws the stage and then shows the reward, either
// as currency flying to its counter or in a window of its own. Each await lets other code run, so
// the model is fetched after the API has answered.
template <class Controller>
Task<> PassHandlers<Controller>::OnClaimEvent(Ref<Controller> controller, Ref<IDisplayableSwitcher> switcher,
                                              BattlePassClaimEvent event) {
    // No await lies between this test and the guard below, so a second claim event cannot slip in
    // between them. It returns here without calling the API.
    if (*claiming) co_return;
    // The guard takes its own share of the flag and lives in the coroutine's frame, so early
    // returns and exceptions clear the flag too.
    const Claiming running(claiming);
    const auto api = CommonLocator::Get<IBattlePassApi>();
    const auto result = co_await api->ClaimStage(type, event.StageIndex, event.IsFree, event.IsAdvanced,
                                                 event.IsPremium, event.IsVideo);
    // A failed claim or one without a reward ends here with nothing redrawn. The first reward is
    // the one used from here on.
    if (result->HasError() || result->Rewards.empty() || !result->Rewards.front()) co_return;
    const auto reward = result->Rewards.front();
    // Distribution comes before the drawing checks, so the player receives the reward even if the
    // pass can no longer be shown.
    if (const auto rewards = CommonLocator::TryGet<IRewardApi>()) rewards->DistributeReward(reward);
    const auto model = controller->Model();
    // IsDrawable guarantees as many stage definitions as stages, so this one range check covers
    // both lists. With 30 stages, indices 0 to 29 pass and 30 returns.
    if (!IsDrawable(model) || event.StageIndex < 0 ||
        event.StageIndex >= static_cast<int32_t>(model->BattlePass->Stages.size()))
        co_return;
    const auto& stageDefinition = model->Definition->StageDefinitions[static_cast<size_t>(event.StageIndex)];
    // The free flag is tested first, then the advanced one, and what is left takes the premium
    // reward. An event with both flags set would therefore use the free reward.
    const auto& track = event.IsFree       ? stageDefinition.FreeReward
                        : event.IsAdvanced ? stageDefinition.AdvancedReward
                                           : stageDefinition.PremiumReward;
    const auto table = BattlePassExtensions::GetRewardTable(track);
    const auto points = PointsOf(*model);
    // Copied out of the list, so the stage stays usable across the awaits below even if the list
    // changes.
    const auto stage = model->BattlePass->Stages[static_cast<size_t>(event.StageIndex)];
    co_await controller->UpdateProgressBar(model, points->Amount, true);
    co_await controller->UpdateWidgetsAtStage(stage, stageDefinition, model->BattlePass, true, true);
    if (const auto analytics = CommonLocator::TryGet<IAnalyticsHubManager>())
        LogRewardChanges(*analytics, *reward, GearChangeCause::Reward, GearChangeType::Earn);

    // A window is needed as soon as the reward holds gear or a currency for which the controller
    // has no flight effect. For example, 50 of an animated currency simply fly to the counter, but
    // the same 50 with one piece of gear open a window. Null currency entries are passed over.
    bool needsWindow = !reward->GearItems.empty();
    for (const auto& change : reward->Currencies) {
        if (change && !controller->IsAnimatedCurrency(change->DefinitionId())) needsWindow = true;
    }
    if (!needsWindow) {
        co_await controller->AnimateCurrency(event.Transform, reward);
    } else if (reward->GearItems.size() == 1 && reward->Currencies.empty() && table &&
               Text::ContainsIgnoreCase(table->RewardInfo.Name, "Chest")) {
        // Reached with exactly one piece of gear, no currencies and a reward table whose name
        // contains the word in upper or lower case. The table also supplies the picture's key,
        // hence its null test above.
        Open(switcher, "ShopChestWindow",
             Boxed(Ref<Object>(Make<ShopChestParameter>(reward, table->RewardInfo.Asset2DKey))));
    } else if (offersSkinWindow && !reward->Skins.empty() && reward->Currencies.empty()) {
        Open(switcher, "RewardSkinWindow", Boxed(reward));
    } else {
        Open(switcher, "RewardWindow", Boxed(reward));
    }
    // Runs after a currency flight has ended, but does not wait for a window opened above to be
    // closed.
    co_await controller->RefreshCommonElements();
}

// Shows the dialog that offers the next stage. The purchase itself starts from the dialog's
// confirm action and is not awaited here.
template <class Controller>
Task<> PassHandlers<Controller>::OnBuyStageEvent(Ref<Controller> controller, Ref<IDisplayableSwitcher> switcher,
                                                 BattlePassBuyStageEvent event) {
    const auto model = event.BattlePassModel;
    if (!IsDrawable(model)) co_return;
    const auto data = Make<BattlePassBuyStageDialogSimpleData>();
    data->BattlePassModel = model;
    data->BattlePassCurrency = PointsOf(*model);
    PassHandlers* self = this;
    const std::weak_ptr<const bool> alive = lifetime;
    // The dialog may call this long after the handlers are gone, so the raw pointer is used only
    // once the weak flag proves that they still exist. Capturing the flag strongly would keep it
    // from ever expiring.
    data->OnBuyStage = [self, alive, controller, switcher, model] {
        if (!alive.expired()) self->BuyStageEvent(controller, switcher, model).Forget();
    };
    co_await CommonLocator::Get<IDialogManager>()->Show(data);
}

// Buys the current stage once the dialog is confirmed. The index is worked out from the points at
// that moment, not from those the dialog was opened with.
template <class Controller>
Task<> PassHandlers<Controller>::BuyStageEvent(Ref<Controller> controller, Ref<IDisplayableSwitcher> switcher,
                                               Ref<BattlePassModel> model) {
    const int32_t index = BattlePassExtensions::GetCurrentStageIndex(*model->Definition, PointsOf(*model)->Amount);
    const auto result = co_await CommonLocator::Get<IBattlePassApi>()->BuyStage(type, index);
    if (result->HasError()) {
        // Too little currency leads to the gem shop. Other errors end the purchase without a
        // window or a redraw.
        if (result->NotEnoughCurrency) {
            Open(switcher, "RedirectWindow",
                 Boxed(Ref<Object>(Make<RedirectParameter>(RedirectionPlacements::SHOP_GEMS))));
        }
        co_return;
    }
    // The points are read again after the purchase, but the index stays the one that was bought.
    // If stage 4 was bought and the new balance makes stage 5 current, the bar moves on while the
    // widgets of stage 4 are redrawn.
    const int32_t points = PointsOf(*model)->Amount;
    co_await controller->UpdateProgressBar(model, points, true);
    co_await controller->UpdateWidgetsAtStage(model->BattlePass->Stages[static_cast<size_t>(index)],
                                              model->Definition->StageDefinitions[static_cast<size_t>(index)],
                                              model->BattlePass, true, true);
    co_await controller->RefreshCommonElements();
}

template <class Controller>
Task<> PassHandlers<Controller>::OnBattlePassPurchaseEvent(Ref<Controller> controller, BattlePassPurchaseEvent event) {
    const auto model = event.BattlePassModel;
    if (!IsDrawable(model)) co_return;
    const auto data = Make<BattlePassPurchaseDialogData>();
    data->BattlePassModel = model;
    data->StoreItemModel = event.StoreItemModel;
    PassHandlers* self = this;
    const std::weak_ptr<const bool> alive = lifetime;
    // Builds one confirm action per store item. The inner lambda copies what it needs, so it
    // outlives both this helper and the coroutine, and it tests the handlers' lifetime as the
    // stage dialog's action does.
    const auto buy = [self, alive, controller](int64_t item) {
        return [self, alive, controller, item] {
            if (!alive.expired()) self->OnBattlePassPurchase(controller, item).Forget();
        };
    };
    data->OnAdvancedConfirm = buy(model->Definition->AdvancedStoreItemDefinitionId);
    data->OnPremiumConfirm = buy(model->Definition->PremiumStoreItemDefinitionId);
    data->OnDoubleConfirm = buy(model->Definition->DoubleStoreItemDefinitionId);
    co_await CommonLocator::Get<IDialogManager>()->Show(data);
}

// An unknown store item or any outcome other than Valid stops here, so ProcessPurchase sees
// completed purchases alone.
template <class Controller>
Task<> PassHandlers<Controller>::OnBattlePassPurchase(Ref<Controller> controller, int64_t storeItemDefinitionId) {
    const auto store = CommonLocator::Get<IStoreApi>();
    const auto item = store->GetStoreItemModel(storeItemDefinitionId);
    if (!item) co_return;
    const Purchase purchase = co_await store->Purchase(item);
    if (purchase.Outcome != Outcome::Valid) co_return;
    co_await ProcessPurchase(controller, purchase);
}

template <class Controller>
Task<> PassHandlers<Controller>::ProcessPurchase(Ref<Controller> controller, Purchase purchase) {
    if (purchase.Result && purchase.Result->Reward) {
        if (const auto rewards = CommonLocator::TryGet<IRewardApi>())
            rewards->DistributeReward(purchase.Result->Reward);
    }
    const auto model = controller->Model();
    if (!IsDrawable(model)) co_return;
    // Must run before the redraw below, so that the header and widgets are drawn from the model as
    // this check leaves it.
    CommonLocator::Get<IBattlePassApi>()->PremiumCheck(*model);
    const int32_t points = PointsOf(*model)->Amount;
    co_await controller->UpdateInfoController(model, points);
    // Stage requirements are steps, not totals, so they are summed on the way. With steps of 100,
    // 150 and 200 the totals are 100, 250 and 450, and a player with 300 points gets the first two
    // stages as claimable. The sum holds only while the stages are listed in the order of their
    // definitions.
    int32_t total = 0;
    // The loop runs over a copy because it awaits inside, and a change to the model's list
    // meanwhile would invalidate the iterators.
    for (const auto& stage : std::vector(model->BattlePass->Stages)) {
        const auto& definition = model->Definition->StageDefinitions[static_cast<size_t>(stage.DefinitionSlotIndex)];
        total += definition.RequiredBattlePassPoints;
        co_await controller->UpdateWidgetsAtStage(stage, definition, model->BattlePass, points >= total, true);
        // Staggers the redraw so that the stages change one after another. Thirty stages add about
        // 3 seconds of delay.
        co_await ScaledDelaySeconds(0.1f);
    }
}

template <class Controller>
Task<> PassHandlers<Controller>::OnBattlePassInfoEvent() {
    const auto data = Make<BattlePassInfoDialogData>();
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    const std::string key(BattlePassConstants::BATTLE_PASS_DIALOG_HEADER_TEXT);
    // Without a text service the key itself stands in as the header.
    data->HeaderText = texts ? texts->GetText(key) : key;
    data->DialogAssetKey = "BattlePassInfoDialog";
    data->OnCancelAction = [] { CommonLocator::Get<IDialogManager>()->Hide(); };
    co_await CommonLocator::Get<IDialogManager>()->Show(data);
}

// The member bodies live in this source file, so each controller type must be instantiated here.
// Another type would compile against the header but fail to link.
template class PassHandlers<BattlePassViewController>;
template class PassHandlers<BattlePassPrefabController>;

BattlePassState::BattlePassState() = default;

void BattlePassState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<GoBackEvent>(this, &BattlePassState::OnGoBack);
    events.AddListener<BattlePassClaimEvent>(this, &BattlePassState::OnClaimEvent);
    events.AddListener<BattlePassBuyStageEvent>(this, &BattlePassState::OnBuyStageEvent);
    events.AddListener<ShowRedirectWindow>(this, &BattlePassState::OnShopScreenOpenEvent);
    events.AddListener<BattlePassInfoEvent>(this, &BattlePassState::OnBattlePassInfoEvent);
    events.AddListener<BattlePassPurchaseEvent>(this, &BattlePassState::OnBattlePassPurchaseEvent);
}

Task<> BattlePassState::OnPreTransitionIn(bool /*isFirst*/) {
    // Keeps the window alive across the await. The top bar is filled before it is acquired.
    const Ref<BattlePassState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    co_await viewController->SetupAndPopulateTopBar(holder);
    viewController->AcquireTopBar(holder);
}

Task<> BattlePassState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    // Records the season the window opens with. Otherwise the first tick would see a change from
    // none and reload a track that has just been built.
    shownSeason = ShownSeason();
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Battle pass", ScreenCategory::BattlePass);
    return CompletedTask();
}

// The window stays open when the season ends; once the pass has moved on to its next season, the track shows that
// season's stages, where it kept the ended season's, whose rewards could no longer be claimed.
void BattlePassState::OnTimerTick() {
    ExtendedDisplayable::OnTimerTick();
    const auto model = viewController->Model();
    if (IsDrawable(model)) viewController->OnUpdate(model);
    const auto season = ShownSeason();
    // A change seen during a reload or a claim is not recorded, so a later tick finds it again.
    // This keeps the rows from being cleared under a running claim.
    if (reloading || handlers.IsClaiming() || season == shownSeason) return;
    // Recorded before the reload starts, so one change starts one reload, even if that reload
    // fails.
    shownSeason = season;
    ReloadSeason().Forget();
}

Task<> BattlePassState::ReloadSeason() {
    const Ref<BattlePassState> self(this);
    reloading = true;
    std::exception_ptr failure;
    try {
        co_await viewController->ReloadTrack();
    } catch (...) {
        // The exception is held until the flag is reset. If the flag stayed set, OnTimerTick would
        // never start another reload.
        failure = std::current_exception();
    }
    reloading = false;
    if (failure) std::rethrow_exception(failure);
}

// The season is recognised by its end time. A pass that cannot be drawn gives none, and two such
// results compare equal, so a missing pass does not trigger reloads on each tick.
std::optional<DateTime> BattlePassState::ShownSeason() const {
    const auto model = viewController->Model();
    if (!IsDrawable(model)) return std::nullopt;
    return BattlePassExtensions::GetTotalDuration(*model->BattlePass, *model->Definition);
}

void BattlePassState::OnGoBack() {
    SwitchToPreviousCheckpoint();
}

void BattlePassState::OnShopScreenOpenEvent(const ShowRedirectWindow& event) {
    ShowDisplayable("RedirectWindow", Boxed(Ref<Object>(Make<RedirectParameter>(event.Placement)))).Forget();
}

Task<> BattlePassState::OnClaimEvent(BattlePassClaimEvent event) {
    // The handlers are a member of this window, so the window must outlive their coroutine.
    // Awaiting, rather than returning the task, keeps this reference in the frame until the
    // handler ends. The handlers below do the same.
    const Ref<BattlePassState> self(this);
    co_await handlers.OnClaimEvent(viewController, Ref<IDisplayableSwitcher>(this), std::move(event));
}

Task<> BattlePassState::OnBuyStageEvent(BattlePassBuyStageEvent event) {
    const Ref<BattlePassState> self(this);
    co_await handlers.OnBuyStageEvent(viewController, Ref<IDisplayableSwitcher>(this), std::move(event));
}

Task<> BattlePassState::OnBattlePassPurchaseEvent(BattlePassPurchaseEvent event) {
    const Ref<BattlePassState> self(this);
    co_await handlers.OnBattlePassPurchaseEvent(viewController, std::move(event));
}

Task<> BattlePassState::OnBattlePassInfoEvent() {
    const Ref<BattlePassState> self(this);
    co_await handlers.OnBattlePassInfoEvent();
}

// The handlers take their type from the member, as the parameter has already been moved from. That
// works because the controller is declared before them in the class.
BattlePassPrefabState::BattlePassPrefabState(Ref<BattlePassPrefabController> controller,
                                             Ref<IDisplayableSwitcher> displayableSwitcher)
    : controller(std::move(controller)),
      displayableSwitcher(displayableSwitcher),
      handlers(this->controller->Type, true) {
    OnEventRegister();
}

void BattlePassPrefabState::OnEventRegister() {
    const auto& events = controller->EventBuilder;
    events->AddListener<BattlePassClaimEvent>(this, &BattlePassPrefabState::OnClaimEvent);
    events->AddListener<BattlePassBuyStageEvent>(this, &BattlePassPrefabState::OnBuyStageEvent);
    events->AddListener<BattlePassInfoEvent>(this, &BattlePassPrefabState::OnBattlePassInfoEvent);
    events->AddListener<BattlePassPurchaseEvent>(this, &BattlePassPrefabState::OnBattlePassPurchaseEvent);
}

// The handlers keep the type they were built with, so the replacement must be for the same kind of
// pass. A claim still running holds the old controller by its own reference and goes on blocking
// new claims.
void BattlePassPrefabState::UpdateController(Ref<BattlePassPrefabController> replacement) {
    controller = std::move(replacement);
    OnEventRegister();
}

void BattlePassPrefabState::OnTimerTick() {
    const auto model = controller->Model();
    if (IsDrawable(model)) controller->OnUpdate(model);
}

Task<> BattlePassPrefabState::OnClaimEvent(BattlePassClaimEvent event) {
    const Ref<BattlePassPrefabState> self(this);
    // Lock gives a strong reference for the length of the claim, or null once the surrounding
    // window is gone. The claim then still completes but opens no window.
    co_await handlers.OnClaimEvent(controller, displayableSwitcher.Lock(), std::move(event));
}

Task<> BattlePassPrefabState::OnBuyStageEvent(BattlePassBuyStageEvent event) {
    const Ref<BattlePassPrefabState> self(this);
    co_await handlers.OnBuyStageEvent(controller, displayableSwitcher.Lock(), std::move(event));
}

Task<> BattlePassPrefabState::OnBattlePassPurchaseEvent(BattlePassPurchaseEvent event) {
    const Ref<BattlePassPrefabState> self(this);
    co_await handlers.OnBattlePassPurchaseEvent(controller, std::move(event));
}

Task<> BattlePassPrefabState::OnBattlePassInfoEvent() {
    const Ref<BattlePassPrefabState> self(this);
    co_await handlers.OnBattlePassInfoEvent();
}

// The embedded pass has just its view, BattlePassPrefab, registered here; the window's state is
// declared separately as a window.
void RegisterBattlePassScreens() {
    RegisterTypes<BattlePassRewardWidget, BattlePassRewardWidgetGlow, FinalRewardWidget, LiveOpsRewardWidget,
                  BattlePassStageWidget, BattlePassDialogRewardWidget>();
    RegisterTypes<BattlePassRewardController, BattlePassInfoContainerController, BattlePassWidgetMainScreen>();
    RegisterTypes<BattlePassPurchaseDialogDouble, BattlePassPurchaseDialog, BattlePassBuyStageDialogSimple,
                  BattlePassBuyStageDialog, BattlePassInfoDialog>();
    RegisterTypes<BattlePassView, BattlePassPrefab>();
    DeclareWindow<BattlePassState>();
}

}  // namespace Tarnwick
