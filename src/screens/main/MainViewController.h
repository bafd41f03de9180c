// The home screen's controller. It prepares the screen on every arrival (the chapter position, the top bar, the music,
// the battle button), builds the battle button's launch parameters, prices the battle in energy and takes it, and runs
// the post-entry flow: the offer to resume an unfinished battle, the level-up window and the feature unlocks.
#pragma once

#include <optional>

#include "data/version_contents/Fwd.h"
#include "game/launch/BattleLaunchParameters.h"
#include "game/launch/EndGameParameters.h"
#include "runtime/DateTime.h"
#include "screens/main/MainView.h"

namespace Tarnwick {

class IBattlePassApi;
class ICurrencyApi;
class IEnergyManagementApi;
class IFeatureUnlockManager;
class IPlayerProfileManager;
class IProgressionUnlockApi;
class IStageApi;
class IStageSelection;
class MainState;
struct UnlockableDefinition;

/// Where the chapter visualization lands when the player arrives on the home screen.
struct ReturnPosition {
    ProgressMode Mode{};
    int32_t Chapter = 0;
    int32_t Stage = 0;

    bool operator==(const ReturnPosition&) const = default;

    /// The mode shown is the one that the parameters name, else the one asked for, else the one shown now. A chapter
    /// chosen in the list opens on its first stage; otherwise the latest unlocked stage of the mode shown.
    static ReturnPosition Choose(const BattleIndexParameters* parameters, std::optional<ProgressMode> mode,
                                 ProgressMode current, const std::function<int32_t(ProgressMode)>& chapterUnlocked,
                                 const std::function<int32_t(ProgressMode)>& stageUnlocked);
};

class MainViewController final : public AWindowViewController<MainView> {
public:
    static constexpr std::string_view ENERGY_EXPENDITURE_BATTLE = "battle";
    static constexpr std::string_view LevelUpWindowName = "LevelUpWindow";
    static constexpr std::string_view RewardWindowName = "RewardWindow";

    std::string OnGetViewKey() const override { return "MainView"; }
    void OnTimerTick() override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnSetup() override;
    Task<> OnFocusGained(Ref<TransitionInfo> info);

    Ref<IStageSelection> StageSelection() const;
    /// The owning state takes the view's bars and panels before each entry, in this order.
    void RegisterTopBarButtons(const Ref<IDisplayableSwitcher>& switcher) const;
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) const;
    void AcquireOfferPanel(const Ref<IDisplayableSwitcher>& switcher) const;
    void AcquireRightFeaturesPanel(const Ref<IDisplayableSwitcher>& switcher) const;
    void ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher) const;
    Task<> SwitchMode();
    /// The game settings' price of a battle in the mode, or in the selection's mode.
    bool TryGetBattleCost(int32_t& cost, std::optional<ProgressMode> mode = {}) const;
    Task<bool> RemoveEnergyForBattle(ProgressMode mode);
    Ref<BattleLaunchParameters> GetActualBattleLaunchParameters() const;
    void OnStageChanged(ProgressMode mode, int32_t chapter, int32_t stage, bool canStartBattle);
    /// Shows the chapter that the player came back to, or the latest unlocked stage.
    Task<> AfterReturnProgressionSetup(Ref<BattleIndexParameters> parameters, std::optional<ProgressMode> mode);
    /// Refreshes the top bar after a battle's result; marks the result as played.
    Task<> TryPlayCurrencyFlyingEffect(Ref<EndGameParameters> parameters);

    // The post-entry flow.
    Task<> AfterTransitionFlow(Ref<EndGameParameters> parameters, bool checkNotifications, Ref<TransitionInfo> info);
    Task<> ShowResumeBattleDialog(Ref<BattleLaunchParameters> parameters, std::function<void()> onDecline);
    /// The new highest level, or -1 without level-ups.
    Task<int32_t> ControlLevelUp();
    /// Asks for the permission to notify when a trigger of the game settings holds, in the game's own window.
    Task<> ControlPushNotifications();
    /// After a battle, the question whether to restart into a downloaded update of the game.
    Task<> TryCheckForAppUpdate(Ref<EndGameParameters> parameters);
    /// After the first win of a stage that the settings name, the store review question, where it may show.
    Task<> TryRunReviewQuery(Ref<EndGameParameters> parameters);
    Task<> ProcessUnlockedFeatures();
    /// The overlay of a feature or skill, where it has one. True for a feature of the bottom bar.
    Task<bool> PlayUnlockOverlay(Ref<UnlockableDefinition> definition);
    Task<> TriggerFeatureCutscene(Ref<UnlockableDefinition> definition);
    /// The shop popup on one of the offers that can be had: after loading, or after a battle once the cooldown has
    /// passed. Whether it showed.
    Task<bool> TryShowOfferPopup(Ref<TransitionInfo> info, bool isAnyBlockRunning);

    bool IsRunningAfterTransitionFlow() const { return runningAfterTransitionFlow; }
    /// Whether a post-entry flow is under way, from its start to its last prompt, the shop's popup and the road's
    /// unlock animations included: until then the home screen has not settled.
    bool IsFlowUnderWay() const { return flowsUnderWay > 0; }
    bool ReturnedFromBattle() const { return returnedFromBattle; }

    Weak<MainState> State;

private:
    Task<> RunFlowSteps(Ref<EndGameParameters> parameters, bool checkNotifications, Ref<TransitionInfo> info);
    void SetBottomButtonsActive(bool active) const;
    /// The side panel's buttons, looked at again, and the next moment at which the live event's begins or ends.
    void RefreshRightFeatures();
    template <class T>
    Ref<T> OwnOverlay(const Ref<IPanelManager>& panels) const;
    bool ViewIsOpen() const { return bool(EnsuredView()); }

    Ref<IEnergyManagementApi> energyManager;
    Ref<IPlayerProfileManager> playerProfileManager;
    Ref<IVersionContent> versionContent;
    Ref<IBattlePassApi> battlePassApi;
    Ref<ICurrencyApi> currencyApi;
    Ref<IPanelManager> panelManager;
    Ref<IStageApi> stageApi;
    Ref<ISkinDefinition> selectedSkin;
    bool returnedFromBattle = false;
    bool runningAfterTransitionFlow = false;
    int32_t flowsUnderWay = 0;
    /// While the home screen stands, a live event may begin or end: at that moment its button shows or goes.
    std::optional<DateTime> liveEventChange;
    /// The season of the pass that the home screen's pass card shows: when the pass moves on to the next season with
    /// the home screen shown, the card is set up again.
    std::optional<DateTime> shownPassSeason;
    /// The end of the pass's season in progress; none without a pass.
    std::optional<DateTime> PassSeason() const;
    Ref<IFeatureUnlockManager> featureUnlockManager;
    Ref<IProgressionUnlockApi> progressionUnlockApi;
};

}  // namespace Tarnwick
