// What joins the gates runner to the game. The minigame screen makes a GatesMinigameAdapter for the gates settings:
// it loads the runner's scene, has the scene's tagged GatesMinigameManager prepare a run (the stage, the data, the
// systems, the pools and the event listener), starts it, turns the manager's report into a result and unloads the
// scene. A run that cannot be prepared reports one error result instead, so that nothing waits for it.
#pragma once

#include "minigames/gates/GatesApp.h"
#include "minigames/host/IMinigameAdapter.h"

namespace Quorvel {
class Label;
class Scene;
}  // namespace Quorvel

namespace Quorvel {
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {
struct GatesMinigameSettings;
struct GatesMinigameUserData;
}  // namespace Tarnwick

namespace Tarnwick::Gates {

class IGatesMinigameCallbacks : public virtual Object {
public:
    virtual void OnMinigameFinished(bool victory, int32_t value) = 0;
};

class GatesMinigameManager final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<GatesMinigameManager> type);

    /// The id of the stage that was loaded, or none when the run could not be prepared.
    Task<std::optional<std::string>> LoadAsync(std::string stageID, int32_t inputScore, bool showEndScreen,
                                               std::string langKey = "en",
                                               std::optional<std::vector<std::string>> excludedStages = std::nullopt);
    Task<> StartAsync(Ref<IGatesMinigameCallbacks> callbacks);
    /// Stops the run's routines, tweens, timer and parked events, and releases its systems and pools.
    Task<> CloseAsync();
    void RegisterEvents(const Ref<IGatesGameEventListener>& listener);
    /// Reports the run's end once; the delay is in milliseconds.
    Task<> OnWin(int32_t millisecondsDelay);
    Task<> OnLoss(int32_t millisecondsDelay);
    /// The stage among stage1 to stage30, leaving out those played unless that leaves none.
    static std::string ChooseStage(const std::optional<std::vector<std::string>>& excludedStages);
    bool HasReported() const { return finished; }

    std::vector<Ref<Quorvel::Engine::PoolEntryCollection>> poolCollections;
    Ref<SceneObject> content;
    Ref<UIButton> buttonWin;
    Ref<UIButton> buttonLose;
    Ref<Label> stageName;

private:
    Task<> OnGameWinAsync(Ref<GatesGameEvent> event);
    Task<> OnGameLoseAsync(Ref<GatesGameEvent> event);

    Ref<IGatesMinigameCallbacks> callbacks;
    std::string stageID;
    bool finished = false;
    Ref<GatesViewModel> viewModel;
};

class GatesMinigameAdapter final : public IMinigameAdapter, public IGatesMinigameCallbacks {
public:
    GatesMinigameAdapter(Ref<GatesMinigameUserData> userData, Ref<GatesMinigameSettings> settings, int32_t inputScore,
                         bool showGameEndScreen);

    const FinishedCallback& Finished() const override { return finished; }
    void Finished(FinishedCallback callback) override { finished = std::move(callback); }
    Task<> Load() override;
    Task<> Start() override;
    Task<> Close() override;
    void OnMinigameFinished(bool victory, int32_t value) override;
    static std::string GetLanguageById(int64_t languageId);
    const Ref<GatesMinigameUserData>& UserData() const { return gatesUserData; }

private:
    void Report(MinigameResult result);

    Ref<Scene> sceneInstance;
    Ref<GatesMinigameSettings> gatesMinigameSettings;
    Ref<GatesMinigameUserData> gatesUserData;
    Ref<GatesMinigameManager> gatesMinigameManager;
    int32_t inputScore = 0;
    bool showGameEndScreen = false;
    FinishedCallback finished;
    /// Set when the scene, its manager or the stage could not be loaded: Start then reports an error.
    bool failedToLoad = false;
    bool reported = false;
};

/// The runner's types and its adapter.
void RegisterGatesMinigame();

}  // namespace Tarnwick::Gates
