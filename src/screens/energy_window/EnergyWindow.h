// The window that sells energy over whatever screen it was opened from: today's deal for gems, or a refill for an
// advertisement. The top bar, the home screen, the shop and the purchase-energy redirection open it, without data;
// after a purchase it goes back to where it came from.
#pragma once

#include <optional>

#include "game_logic/energy/shared/EnergyMessages.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

class UIAdButton;
class IAnalyticsHubManager;
class IEnergyManagementApi;
struct ShowRedirectWindow;

class EnergyWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<EnergyWindowView> type);

    Ref<UIButton> BackButton;
    Ref<UIButton> BuyButton;
    Ref<UIAdButton> BuyWithAdButton;
    Ref<Label> EnergyAmount;
    Ref<Label> Cost;
    Ref<UIAddressableImage> Currency;
    /// Shown while there is a deal to buy; NoDeal in its place otherwise.
    Ref<SceneObject> PayedDeal;
    Ref<SceneObject> NoDeal;
    /// Says how much energy the advertisement's refill pays.
    Ref<Label> AdRefillText;
};

class EnergyWindowViewController final : public AWindowViewController<EnergyWindowView> {
public:
    std::string OnGetViewKey() const override { return "BuyEnergyWindow"; }

    /// True when the deal was bought and the window may close. Too little currency offers the gems shop instead; any
    /// other failure shows the purchase toast and keeps the window.
    Task<bool> MakeTransaction();
    /// After a watched advertisement; true when the refill went through.
    Task<bool> BuyWithAd();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    /// The deals count by the calendar day: left open over midnight, the window shows the new day's first deal.
    void OnTimerTick() override;

private:
    static void ShowPurchaseFailed();
    static void ShowAdRefill(const EnergyWindowView& view);
    /// The day by which the server counts the deals bought, the local calendar's.
    static DateTime DealDay();
    /// Asks for today's deal and shows it, or that there is none.
    Task<> ShowDeal();

    Ref<IEnergyDealDefinition> cache;
    /// The day of the deal shown; none while it is being asked for.
    std::optional<DateTime> shownDealDay;
    Ref<IAnalyticsHubManager> analytics;
    Ref<IEnergyManagementApi> energyManager;
};

class EnergyWindow final : public ExtendedDisplayable<EnergyWindowViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }

private:
    void ReturnHandler();
    void BuyEnergyHandler();
    void BuyWithAdEnergyHandler();
    void ShowRedirectWindowHandler(ShowRedirectWindow event);
    /// Closes the window when the purchase says so.
    Task<> Buy(Task<bool> purchase);

    /// One purchase at a time: a second tap while one runs is dropped, so that it cannot buy the next deal too.
    AsyncBlock purchasing;
};

void RegisterEnergyWindow();

}  // namespace Tarnwick
