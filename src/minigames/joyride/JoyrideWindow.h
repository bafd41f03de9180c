// The joyride window: the gold that a run pays, the runs left in this round and the time to the next round. Its start
// button spends a run on the server and opens the minigame screen; the run's score is claimed as gold when it ends,
// and the home screen then shows the result. The home screen opens it, from its side panel or a redirection.
#pragma once

#include "game/launch/MinigameLaunchParams.h"
#include "game_logic/joyride/shared/JoyrideRecords.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "runtime/Guards.h"
#include "ui/extension/Window.h"

namespace Quorvel {
class Label;
class Playlist;
}  // namespace Quorvel

namespace Tarnwick {

using namespace Quorvel;

class IJoyrideApi;
class ATimerView;
class SingleLineTimer;
class UIHighlightNotification;

struct StartMinigameEvent : AbstractEvent {};

class JoyrideView final : public AWindowView {
public:
    static void Describe(TypeBuilder<JoyrideView> type);

    Ref<UIButton> StartButton;
    Ref<UIButton> CloseButton;
    Ref<SingleLineTimer> TimeClaimText;
    Ref<Label> RewardText;
    Ref<Label> AvailableEntriesText;
    Ref<Label> EntriesMaximumText;
    /// Plays while the minigame runs.
    Ref<Quorvel::Playlist> Playlist;
};

class JoyrideViewController final : public AWindowViewController<JoyrideView> {
public:
    std::string OnGetViewKey() const override { return "JoyrideWindow"; }

    /// Rolls the cached round over once it has ended, and lets the start button take a tap only with a run left.
    void UpdateTiming();
    void UpdateEntries();
    void UpdateReward(int32_t reward);
    void OnTimerTick() override;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void SetupView();
    void StartMinigame();

    Ref<IJoyrideApi> joyrideApi;
};

class JoyrideWindow final : public ExtendedDisplayable<JoyrideViewController> {
public:
    JoyrideWindow();

    /// The row's maximum, scaled for the player's unlocked chapter.
    int32_t GetReward() const;
    Ref<RewardRowDefinition> GetBaseRewardDefinition() const;

    /// Pays coefficient x score, rounded halves to even, and goes back to the home screen with it.
    static Task<> OnMinigameFinished(MinigameResult result, Ref<IMinigameUserData> userData, float coefficient);

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }

private:
    Task<> OnStartMinigame();
    void OnReturn();

    Ref<IJoyrideApi> joyrideApi;
    int32_t baseReward = 0;
    int32_t scaledReward = 0;
    /// Held from the first tap on start until the minigame screen has shown or the start failed.
    ReentryGuard starting;
};

/// Beside the joyride's button on the home screen: the time to the next free run, shown only while none is free.
class JoyrideTimer final : public Behaviour {
public:
    static void Describe(TypeBuilder<JoyrideTimer> type);

    void SetNextTime();

protected:
    void OnStart() override;
    void OnUpdate() override { SetNextTime(); }

private:
    Ref<ATimerView> timer;
    Ref<UIHighlightNotification> notification;
    Ref<IJoyrideApi> joyrideApi;
};

void RegisterJoyrideWindow();

}  // namespace Tarnwick
