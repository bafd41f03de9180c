// The two adapters besides the gate run. The stage-wave adapter plays a battle stage as the minigame: it moves the
// minigame screen on to the battle screen and turns the battle's gold into the score. The test adapter runs the
// practice scene: ten turns of picking one of two add or multiply buttons, then a continue button that reports a win
// with the score.
#pragma once

#include <vector>

#include "game/launch/BattleLaunchParameters.h"
#include "minigames/host/MinigameState.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {
class Label;
class Scene;
}  // namespace Quorvel

namespace Tarnwick {

struct DummyMinigameSettings;
struct StageMinigameSettings;

class IDummyMinigameCallbacks : public virtual Object {
public:
    virtual void OnMinigameFinished(bool victory, int32_t score, int32_t totalKills) = 0;
};

class StageMinigameAdapter final : public IMinigameAdapter {
public:
    StageMinigameAdapter(Ref<StageMinigameSettings> settings, Ref<MinigameLaunchParams> launchParams,
                         Ref<EventBuilder> eventBuilder);

    const FinishedCallback& Finished() const override { return finished; }
    void Finished(FinishedCallback callback) override { finished = std::move(callback); }
    Task<> Load() override { return CompletedTask(); }
    /// Moves the minigame screen on to the battle of the settings' stage.
    Task<> Start() override;
    Task<> Close() override { return CompletedTask(); }
    /// The attack and health scaling of the base stage that the player has reached; (1, 1) without one.
    static std::pair<float, float> GetStatsMultipliers();
    /// ScoreLimit over the stage's gold cap for each wave, as a whole number; 0 for a cap of 0.
    static float GoldMultiplier(int32_t scoreLimit, int32_t goldCapPerWave);
    /// The battle's gold times the multiplier, and its kills.
    static MinigameResult ResultOf(const GameOverEvent& outcome, float goldMultiplier);

private:
    Ref<EventBuilder> eventBuilder;
    Ref<StageMinigameSettings> settings;
    Ref<MinigameLaunchParams> launchParams;
    FinishedCallback finished;
};

/// The practice scene's game.
class DummyMinigameManager final : public Behaviour {
public:
    static void Describe(TypeBuilder<DummyMinigameManager> type);
    static constexpr int32_t TOTAL_CYCLES = 10;

    struct ButtonOption {
        static void Describe(TypeBuilder<ButtonOption> type);

        Ref<UIButton> button;
        Ref<Label> label;
    };

    void StartMinigame(Ref<IDummyMinigameCallbacks> callbacks);
    void Refresh(ButtonOption& option);
    void OnOperationSelected(size_t option, float number, bool multiplication);
    void PickTwo();
    void UpdateUI();
    int32_t CurrentScore() const { return currentScore; }
    int32_t RemainingCycles() const { return remainingCycles; }

    Ref<Label> score;
    Ref<Label> remainingChoices;
    std::vector<ButtonOption> choiceButtons;
    Ref<UIButton> continueButton;

private:
    void Continue();

    Ref<IDummyMinigameCallbacks> callbacks;
    int32_t currentScore = 1;
    int32_t remainingCycles = TOTAL_CYCLES;
    float startTime = 0;
    /// The continue button reports once: a second tap finishes nothing again.
    bool continued = false;
};

class DummyMinigameAdapter final : public IMinigameAdapter, public IDummyMinigameCallbacks {
public:
    explicit DummyMinigameAdapter(Ref<DummyMinigameSettings> settings) : settings(std::move(settings)) {}

    const FinishedCallback& Finished() const override { return finished; }
    void Finished(FinishedCallback callback) override { finished = std::move(callback); }
    /// A scene or manager that is not there fails the load.
    Task<> Load() override;
    Task<> Start() override;
    Task<> Close() override;
    /// Reports once for each run.
    void OnMinigameFinished(bool victory, int32_t score, int32_t totalKills) override;

private:
    FinishedCallback finished;
    Ref<DummyMinigameSettings> settings;
    Ref<Scene> sceneInstance;
    Ref<DummyMinigameManager> dummyMinigameManager;
    bool reported = false;
};

/// The stage-wave and test adapters, under the classes of their settings.
void RegisterMinigameAdapters();

}  // namespace Tarnwick
