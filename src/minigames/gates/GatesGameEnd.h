// The end of the path and of the match. The game end system builds the finish ladder from the stage's steps, and when
// the actor reaches the finish it stacks the minions into a pyramid, lets the hero climb it to the step that the
// pyramid reaches and stores that step's multiplier as the run's result. The progress system runs the stage timer's
// bar, and the match screen system shows a scene object for a won or a lost stage.
#pragma once

#include <mutex>

#include "framework/threading/Worker.h"
#include "minigames/gates/GatesPlayer.h"

namespace Tarnwick::Gates {

class GameEndSystem final : public BaseMonoSystem<IGameEndSystem>, public IGameEndSystem {
public:
    static void Describe(TypeBuilder<GameEndSystem> type);
    static constexpr float PYRAMID_ROW_HEIGHT = 1.2f;

    /// The highest pyramid row that `minions` minions fill in front of `steps` steps.
    static int32_t MaxRowIndex(int32_t minions, int32_t steps);
    void BuildFinishLine();
    /// The height, above a step's origin and in its units, on which the hero stands on it: the top of its rung.
    static float LandingHeight(const Ref<SceneObject>& step);
    int32_t StepCount() const { return static_cast<int32_t>(steps.size()); }
    /// Until the run reaches its finish, the ladder stands where the road's finish line has brought it, and shows from
    /// the first time it is told.
    void FollowFinishLine(float z);

    std::vector<Ref<Material>> materials;
    std::string stepPrefab;
    std::string podiumPrefab;

protected:
    void OnAwake() override;
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;

private:
    Task<> OnPathFinished(Ref<GatesGameEvent> event);
    /// The steps and the podium.
    void Show(bool show);
    void BuildMinionPyramid(Ref<MainActor> hero);
    void SetMinionTween(int32_t maxRowIndex, Vector3 heroPosition, int32_t row, int32_t rowSize, int32_t column,
                        const Ref<IMinionView>& minion);
    void SetNecromancerTween(int32_t maxRowIndex, const Ref<MainActor>& hero);
    void SetCameraTween(int32_t maxRowIndex);

    std::vector<Ref<SceneObject>> steps;
    std::vector<Ref<PathFinishStepModel>> stepsModel;
    Ref<GameEndPodiumView> podium;
    bool pathFinished = false;
    bool shown = false;
    float finishingSpeed = 9;
};

class MiniGameProgressSystem final : public BaseMonoSystem<IMiniGameProgressSystem>, public IMiniGameProgressSystem {
public:
    static void Describe(TypeBuilder<MiniGameProgressSystem> type);

    TimeSpan Duration() const { return duration; }
    DateTime FinishAt() const;
    void OnRegister() override;
    void OnUnregister() override;
    void InitView(int32_t seconds);
    void UpdateView(int32_t value);
    /// One tick of the timer, as its worker runs it.
    Task<> OnUpdateTimerAsync();

    Ref<StageProgressBar> progressView;

protected:
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;

private:
    Task<> OnTimerStart(Ref<GatesGameEvent> event);
    Task<> OnBattleStartAsync(Ref<GatesGameEvent> event);
    Task<> OnBattleEndsAsync(Ref<GatesGameEvent> event);
    Task<> OnOutOfMinionsAsync(Ref<GatesGameEvent> event);
    void StopWorker();

    mutable std::mutex mutex;
    TimeSpan duration{};
    DateTime finishAt{};
    DateTime pauseTime{};
    Ref<IWorker> worker;
    bool isEndless = true;
};

class MatchScreenSystem final : public BaseMonoSystem<MatchScreenSystem> {
public:
    static void Describe(TypeBuilder<MatchScreenSystem> type);

    void OnRegister() override;
    void OnUnregister() override;

    Ref<SceneObject> stageWonObj;
    Ref<SceneObject> stageLoseObj;

protected:
    void OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) override;

private:
    Task<> OnMatchEndWinAsync(Ref<GatesGameEvent> event);
    Task<> OnMatchEndLoseAsync(Ref<GatesGameEvent> event);
};

}  // namespace Tarnwick::Gates
