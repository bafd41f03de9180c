// The battle pass window, and the logic of a pass embedded in another window. Both own no pass: every handler reads
// the client's model afresh, asks the pass API, the store or a dialog, and then redraws through its controller. A
// claim runs one at a time, so a double tap on a reward claims it once.
#pragma once

#include "game/redirections/RedirectWindowEvents.h"
#include "screens/battle_pass/BattlePassView.h"

namespace Tarnwick {

class IAnalyticsHubManager;
class IRewardApi;
class IStoreApi;
struct Purchase;

/// The handlers that the window and the embedded pass share, over either kind of controller.
template <class Controller>
class PassHandlers {
public:
    PassHandlers(BattlePassType type, bool offersSkinWindow) : type(type), offersSkinWindow(offersSkinWindow) {}
    PassHandlers(const PassHandlers&) = delete;
    PassHandlers& operator=(const PassHandlers&) = delete;

    Task<> OnClaimEvent(Ref<Controller> controller, Ref<IDisplayableSwitcher> switcher, BattlePassClaimEvent event);
    Task<> OnBuyStageEvent(Ref<Controller> controller, Ref<IDisplayableSwitcher> switcher,
                           BattlePassBuyStageEvent event);
    Task<> OnBattlePassPurchaseEvent(Ref<Controller> controller, BattlePassPurchaseEvent event);
    Task<> OnBattlePassInfoEvent();
    bool IsClaiming() const { return *claiming; }

private:
    Task<> BuyStageEvent(Ref<Controller> controller, Ref<IDisplayableSwitcher> switcher, Ref<BattlePassModel> model);
    Task<> OnBattlePassPurchase(Ref<Controller> controller, int64_t storeItemDefinitionId);
    Task<> ProcessPurchase(Ref<Controller> controller, Purchase purchase);

    BattlePassType type;
    bool offersSkinWindow;
    /// Shared with the running claim, which may outlive its owner's handlers.
    std::shared_ptr<bool> claiming = std::make_shared<bool>(false);
    /// Ends with these handlers. The dialogs' confirm actions hold it weakly, since a dialog may outlive them.
    std::shared_ptr<const bool> lifetime = std::make_shared<const bool>(true);
};

class BattlePassState final : public ExtendedDisplayable<BattlePassViewController> {
public:
    BattlePassState();

    Task<> OnClaimEvent(BattlePassClaimEvent event);
    Task<> OnBuyStageEvent(BattlePassBuyStageEvent event);
    Task<> OnBattlePassPurchaseEvent(BattlePassPurchaseEvent event);
    Task<> OnBattlePassInfoEvent();
    void OnGoBack();
    void OnShopScreenOpenEvent(const ShowRedirectWindow& event);

    const Ref<BattlePassViewController>& Controller() const { return viewController; }
    bool IsClaiming() const { return handlers.IsClaiming(); }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnPreTransitionIn(bool isFirst) override;
    void OnTimerTick() override;

private:
    /// The end of the season that the window shows; none without a pass.
    std::optional<DateTime> ShownSeason() const;
    /// The track of the season that the pass has moved on to, built while no other reload runs.
    Task<> ReloadSeason();

    PassHandlers<BattlePassViewController> handlers{BattlePassType::BattlePass, false};
    std::optional<DateTime> shownSeason;
    bool reloading = false;
};

/// The logic of a pass inside another window: it listens on that window's bus and opens windows through it.
class BattlePassPrefabState final : public Object {
public:
    BattlePassPrefabState(Ref<BattlePassPrefabController> controller, Ref<IDisplayableSwitcher> displayableSwitcher);

    void OnEventRegister();
    /// The owner's bus was cleared when it lost its focus; the listeners go on the controller's bus again.
    void UpdateController(Ref<BattlePassPrefabController> controller);
    void OnTimerTick();

    Task<> OnClaimEvent(BattlePassClaimEvent event);
    Task<> OnBuyStageEvent(BattlePassBuyStageEvent event);
    Task<> OnBattlePassPurchaseEvent(BattlePassPurchaseEvent event);
    Task<> OnBattlePassInfoEvent();
    bool IsClaiming() const { return handlers.IsClaiming(); }

private:
    Ref<BattlePassPrefabController> controller;
    Weak<IDisplayableSwitcher> displayableSwitcher;
    PassHandlers<BattlePassPrefabController> handlers;
};

void RegisterBattlePassScreens();

}  // namespace Tarnwick
