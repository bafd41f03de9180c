// The upgrade yard: a field of graves, one for each battle bonus, woken once the bonus has a level, and the pull that
// opens the pick window. It is the first tab of the upgrade screens, reached from the bottom bar's evolution button.
// It keeps nothing of its own: every showing reads the yard's API, the wallet and the game data again.
#pragma once

#include <vector>

#include "game_logic/currency/shared/Currency.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/Redirections.h"
#include "ui/extension/Window.h"

namespace Quorvel {
class ScrollView;
class IVersionContent;
class ITextsApi;
}  // namespace Quorvel

namespace Tarnwick {

class BonusGraveWrapper;
class GraveUpgraded;
class ICurrencyApi;
class IUpgradeyardApi;
class TopBarController;
class UpgradesTabPanel;
struct GravePullEvent;
struct RecoveryEvent;

class UpgradeyardView final : public AWindowView {
public:
    static void Describe(TypeBuilder<UpgradeyardView> type);

    Ref<TopBarController> TopBar;
    Ref<UpgradesTabPanel> TabPanel;
    std::vector<Ref<BonusGraveWrapper>> BonusGraves;
    Ref<UIIconStrokeButton> BuyButton;
    Ref<UIAddressableImage> CurrencyIcon;
    Ref<Label> CostLabel;
    Ref<Label> FreePullsLabel;
    Ref<ScrollView> ScrollArea;
};

class UpgradeyardViewController final : public AWindowViewController<UpgradeyardView> {
public:
    std::string OnGetViewKey() const override { return "UpgradeyardView"; }

    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBars(const Ref<IDisplayableSwitcher>& switcher);
    /// After the pick window: everything is read again, and the raised grave is brought into view and animated.
    Task<> OnFocusGain(Ref<GraveUpgraded> upgraded, Ref<IDisplayableSwitcher> switcher);
    bool FirstTime() const { return firstTime; }

    /// Whether a pick could still raise anything.
    bool IsUpgradable();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void Resolve();
    Task<> PopulateGraves();
    Task<> SetupButton();
    Task<> CheckChosen();

    Ref<IUpgradeyardApi> upgradeyardApi;
    Ref<IVersionContent> versionContent;
    Ref<ICurrencyApi> currencyApi;
    Ref<ITextsApi> textsApi;
    /// The next paid pull's price, for the balance check; the server takes it, and the wallet follows its answer.
    Transactions transactionList;
    bool firstTime = false;
};

class UpgradeyardState final : public ExtendedDisplayable<UpgradeyardViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    void PullHandler(GravePullEvent event);
    void RecoveryHandler(RecoveryEvent event);
    void SetBottomBarActive(bool active);
};

/// The placement "Upgradeyard", which the town's feature building names: to the yard once it is unlocked.
class UpgradeyardRedirection final : public ARedirection {
public:
    static void Describe(TypeBuilder<UpgradeyardRedirection> type);

    std::string PlacementId() const override { return "Upgradeyard"; }
    bool CanRedirect() override;
    bool IsVisible() override { return CanRedirect(); }
    Task<> Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) override;
};

void RegisterUpgradeyard();

}  // namespace Tarnwick
