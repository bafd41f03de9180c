// The pick of the upgrade yard: three bonuses offered on spinning reels, a reroll for gems or an advertisement, and a
// tap on one bonus, which the server then raises. It opens over the yard for a new pull, or with an offer that was
// left unfinished; a pick goes back to the yard, which animates the raised grave.
#pragma once

#include <optional>
#include <vector>

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"
#include "screens/upgradeyard/UpgradeyardEvents.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class IVersionContent;
}

namespace Tarnwick {

class BonusIconWrapper;
class GraveyardWheelOfFortune;
class IAdActivityApi;
class ICurrencyApi;
class IFormattingManager;
class IUpgradeyardApi;
class TopBarController;
class UIAdButton;

class UpgradeyardPickView final : public AWindowView {
public:
    static void Describe(TypeBuilder<UpgradeyardPickView> type);

    Ref<TopBarController> TopBar;
    std::vector<Ref<BonusIconWrapper>> Icons;
    Ref<UIButton> ReshuffleButton;
    Ref<UIAdButton> AdReshuffleButton;
    Ref<SceneObject> ReshuffleAdCaption;
    Ref<SceneObject> ReshuffleButtonIcon;
    Ref<Label> ReshuffleCost;
    Ref<SceneObject> ReshuffleInfoGroup;
    Ref<Label> ReshuffleLeft;
    Ref<Label> ReshuffleChanceIncrease;
    Ref<GraveyardWheelOfFortune> WheelOfFortune;
};

class UpgradeyardPickViewController final : public AWindowViewController<UpgradeyardPickView> {
public:
    /// What this pick has cost so far, for the analytics of the pick.
    struct AnalyticsInfo {
        int32_t spentGold = 0;
        int32_t spentGems = 0;
        int32_t rerollGemCost = 0;
    };

    std::string OnGetViewKey() const override { return "UpgradeyardPickWindow"; }

    Task<std::vector<Ref<IGraveBonusDefinition>>> AskForBonuses(int32_t amount);
    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher);
    Task<> SetupButtons(std::vector<Ref<IGraveBonusDefinition>> offer);
    Task<> SetupRerollButton();
    /// None without a grave progression.
    std::optional<Transactions> CreateCurrencyTransactionForReshuffle(int32_t index) const;
    /// One at a time; a second while one runs is dropped.
    Task<> ReRoll(bool forAd);
    /// From a reroll's start until its new offer is bound to the cards, the cards still hold the old offer.
    bool IsRerolling() const { return rerolling; }
    /// Whether the opening found bonuses to offer: a pull that the server refused leaves none when none was pending.
    bool HasOffer() const { return hasOffer; }

    AnalyticsInfo SpentCosts;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Task<> RunReRoll(bool forAd);
    /// The cards' pick buttons, greyed while off.
    void SetPicksEnabled(bool enabled);

    Ref<IUpgradeyardApi> upgradeyardApi;
    std::optional<GravePullEvent> transitionInfo;
    Ref<IVersionContent> versionContent;
    Ref<ICurrencyApi> currencyApi;
    Ref<IAdActivityApi> adActivityApi;
    Ref<IFormattingManager> formattingManager;
    AsyncBlock guard;
    bool rerolling = false;
    bool hasOffer = false;
};

class UpgradeyardPickWindow final : public ExtendedDisplayable<UpgradeyardPickViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnPostTransitionIn() override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    void RerollHandler(RerollEvent event);
    void ChooseBonusHandler(ChooseBonus event);
    Task<> Choose(ChooseBonus event);

    bool bonusChosen = false;
};

}  // namespace Tarnwick
