/*
 * Plays out the end of a run as a chain of tweens and events. The ladder is built on awake and
 * follows the road until PATH_FINISHED; from then on completion handlers carry the sequence from
 * the pyramid to the climb, the walk and finally MATCH_END. The multiplier is stored before the
 * climb starts, so the animation only shows a result that is already fixed. The stage timer runs
 * beside this on a worker, with its deadline, pause time and worker guarded by one mutex. The
 * match screens just react to the win and loss events.
 */
#include "minigames/gates/GatesGameEnd.h"

#include <deque>

#include "framework/core/Times.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "framework/threading/WorkerFactory.h"
#include "platform/assets/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/ModelRenderer.h"
#include "runtime/Numeric.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

namespace {

// Distance from the ladder's own origin to step 0, so the z that FollowFinishLine sets lies 35 in
// front of the first step.
constexpr float FirstStepDepth = 35;
constexpr float MinionSpacing = 0.7f;
constexpr float RowCentring = 0.35f;
// Serves both as the time to rise one row and as the delay between the starts of neighbouring
// rows. SetMinionTween needs the two to be equal for all rows to arrive together.
constexpr float StepSeconds = 0.08f;
/// How far past the top step's foot the hero walks on to the podium.
constexpr float TopStepWalk = 8.5f;
/// Where a minion of the pyramid stops, before the front of the step it walked to.
constexpr float MinionStand = -2;

// The integer division makes rows come in pairs of equal width: rows 0 and 1 hold 2 minions, rows
// 2 and 3 hold 3, rows 4 and 5 hold 4. Row 0 is the narrow top, so row numbers grow downwards.
// MaxRowIndex and BuildMinionPyramid both take their sizes from here; with different sizes the
// stored multiplier and the pyramid on screen would disagree.
int32_t RowSize(int32_t row) {
    return row / 2 + 2;
}

// Takes the reference by value, so the coroutine's frame keeps the system alive until the tick is
// done.
Task<> TimerTick(Ref<MiniGameProgressSystem> system) {
    co_await system->OnUpdateTimerAsync();
}

}  // namespace

void GameEndSystem::Describe(TypeBuilder<GameEndSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(materials), FIELD(stepPrefab), FIELD(podiumPrefab));
}

void GameEndSystem::OnAwake() {
    BaseMonoSystem::OnAwake();
    // Needs the current stage to be available already: without one, or without a segment that has
    // a finish, this throws.
    BuildFinishLine();
}

void GameEndSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::PATH_FINISHED, &GameEndSystem::OnPathFinished);
}

// Places step i at i times the step size, which is read from the views of the steps made before
// it, so the steps are expected to share one scale. With a height of 1 and a depth of 10, step 3
// lands at y 3 and z 3 * 10 + 35 = 65.
void GameEndSystem::BuildFinishLine() {
    const auto stage = CurrentStage();
    Ref<PathFinishModel> finish;
    for (const auto& segment : stage ? stage->Segments : std::vector<Ref<PathSegmentModel>>{}) {
        if (segment && segment->Finish) {
            finish = segment->Finish;
            break;
        }
    }
    // A missing stage is treated as an empty segment list above, so it ends here too.
    if (!finish) throw ArgumentException("Finish model is not defined");
    // Both finish walks divide their distance by this speed. A Movement of 2.5 gives (2.5 + 2) * 2
    // = 9.
    finishingSpeed = (stage->Movement + 2) * 2;
    stepsModel = finish->Steps;
    float height = 0;
    float depth = 0;
    Ref<Material> last;
    const auto count = static_cast<int32_t>(stepsModel.size());
    for (int32_t i = 0; i < count; ++i) {
        const auto step = Assets::Instantiate(stepPrefab, GetTransform());
        // A step that could not be made leaves steps shorter than stepsModel, so an index that
        // fits one list need not fit the other.
        if (!step) continue;
        step->GetTransform()->SetLocalPosition(
            {0, height * static_cast<float>(i), depth * static_cast<float>(i) + FirstStepDepth});
        steps.push_back(step);
        const auto view = step->FindInChildren<GameEndStepView>(Inactive::Include);
        if (!view) continue;
        // Materials repeat along the ladder: with 3 of them, step 4 takes index 4 % 3 = 1. The
        // last one assigned is kept for the podium, which thus matches the top step.
        last = materials.empty() ? nullptr : materials[static_cast<size_t>(i) % materials.size()];
        view->material = last;
        view->value = stepsModel[static_cast<size_t>(i)] ? stepsModel[static_cast<size_t>(i)]->Coeficient : 0;
        const Vector3 scale = view->GetTransform()->GetLocalScale();
        height = scale.y;
        depth = scale.z;
    }
    const auto object = Assets::Instantiate(podiumPrefab, GetTransform());
    podium = object ? object->FindInChildren<GameEndPodiumView>(Inactive::Include) : nullptr;
    if (!podium) return;
    podium->material = last;
    const float podiumDepth = podium->GetTransform()->GetLocalScale().z;
    const float rungs = static_cast<float>(std::max(count - 1, 0));
    // Level with the top step and pushed back by half the podium's own depth. With 5 steps of
    // height 1 and depth 10 and a podium of depth 6, this gives y 4 and z 40 + 35 + 3 = 78.
    object->GetTransform()->SetLocalPosition({0, height * rungs, depth * rungs + FirstStepDepth + podiumDepth * 0.5f});
    // Out of sight until the road's end brings it: it would otherwise stand across the road from the start.
    Show(false);
}

void GameEndSystem::Show(bool show) {
    shown = show;
    for (const auto& step : steps) {
        if (step) step->SetActive(show);
    }
    if (podium) podium->GetSceneObject()->SetActive(show);
}

void GameEndSystem::FollowFinishLine(float z) {
    // From here on the ladder must stand still, because the minions and the hero get attached to
    // its steps and walk in their local space.
    if (pathFinished) return;
    const auto transform = GetTransform();
    transform->SetPosition(transform->GetPosition().WithZ(z));
    if (!shown) Show(true);
}

float GameEndSystem::LandingHeight(const Ref<SceneObject>& step) {
    const auto view = step ? step->FindInChildren<GameEndStepView>(Inactive::Include) : nullptr;
    const auto rung = view ? As<ModelRenderer>(view->meshRenderer) : nullptr;
    if (!rung || !rung->Model) {
        // With no rung model to measure, the height is estimated from the view's scale: a scale of
        // 1 gives 2 - 0.5 = 1.5, which is also the answer for a null step.
        const float height = view ? view->GetTransform()->GetLocalScale().y : 1;
        return height * 2 - 0.5f;
    }
    // The top of the rung, measured in the step's own units: the hero's feet go there.
    const Vector3 top = rung->GetTransform()->TransformPoint({0, rung->Model->GetBounds().Max().y, 0});
    return step->GetTransform()->InverseTransformPoint(top).y;
}

// Takes whole rows off the minions until one cannot be filled. With 6 steps, 10 minions fill rows
// of 2, 2, 3 and 3 and give 3. With 5 steps the same 10 fill the row below the top step, and the
// result is raised to 4, while 9 minions fail at the fourth row and give 2. With two or more steps
// the result lies between 0 and stepCount - 1; too few minions for row 0 still give 0.
int32_t GameEndSystem::MaxRowIndex(int32_t minions, int32_t stepCount) {
    if (stepCount - 1 < 1) return 0;
    int32_t reached = -1;
    int32_t available = minions;
    for (int32_t row = 0;; ++row) {
        available -= RowSize(row);
        if (available < 0) break;
        if (row + 1 < stepCount - 1) {
            reached = row;
            continue;
        }
        // Rows up to the one below the top step count as reaching the top step.
        reached = row + 1;
        break;
    }
    return std::max(reached, 0);
}

Task<> GameEndSystem::OnPathFinished(Ref<GatesGameEvent>) {
    const Ref<GameEndSystem> self(this);
    // The flag is set before the first suspension, so a second PATH_FINISHED that arrives while
    // this one waits for the main thread does nothing.
    if (std::exchange(pathFinished, true)) co_return;
    co_await Dispatcher().YieldToMain();
    if (!shown) Show(true);
    const auto hero = SceneObject::FindAnywhere<MainActor>();
    if (!hero) co_return;
    // The tween's handler holds weak references, so if the system or the hero is gone by then, the
    // sequence simply stops.
    const Weak<GameEndSystem> weak(this);
    const Weak<MainActor> actor(hero);
    Tweens::Move(Ref<SceneObject>(hero->GetSceneObject()), Axis::X, 0, 0.4f).Delayed(0.2f).OnComplete([weak, actor] {
        const auto held = weak.Lock();
        const auto main = actor.Lock();
        if (held && main) held->BuildMinionPyramid(main);
    });
}

void GameEndSystem::BuildMinionPyramid(Ref<MainActor> hero) {
    const auto swarm = System<ISwarmSystem>();
    const auto views = swarm ? swarm->Views() : std::vector<Ref<IMinionView>>{};
    const int32_t maxRowIndex = MaxRowIndex(static_cast<int32_t>(views.size()), StepCount());
    if (const auto player = CurrentPlayerData(); player && !stepsModel.empty()) {
        // The row index is derived from the steps that were made, so it is clamped to the stage's
        // own list. OnWin later multiplies the input score by the value stored here.
        const auto index = std::min<size_t>(static_cast<size_t>(maxRowIndex), stepsModel.size() - 1);
        player->SetOutputCoeficient(stepsModel[index] ? stepsModel[index]->Coeficient : 0);
    }
    std::deque<Ref<IMinionView>> queue(views.begin(), views.end());
    const Vector3 heroPosition = hero->GetTransform()->GetPosition();
    for (int32_t row = 0; row <= maxRowIndex; ++row) {
        const int32_t size = RowSize(row);
        // The queue can run out inside a row: a single minion gives maxRowIndex 0, and row 0 has
        // room for two.
        for (int32_t column = 0; column < size && !queue.empty(); ++column) {
            SetMinionTween(maxRowIndex, heroPosition, row, size, column, queue.front());
            queue.pop_front();
        }
    }
    // Minions left over from the full rows do not climb. They are attached to the first step in
    // their present pose and keep their place relative to the ladder.
    for (const auto& rest : queue) {
        if (rest && rest->ViewObject() && !steps.empty())
            rest->ViewObject()->GetTransform()->SetParent(steps.front()->GetTransform(), Keep::WorldPose);
    }
    SetNecromancerTween(maxRowIndex, hero);
}

// Row r waits r + 1 intervals and then rises maxRowIndex - r levels, one per interval, so each row
// is done after maxRowIndex + 1 intervals. For maxRowIndex 3, row 0 waits 0.08 s and climbs 3.6 in
// 0.24 s, and row 2 waits 0.24 s and climbs 1.2 in 0.08 s; both arrive at 0.32 s.
void GameEndSystem::SetMinionTween(int32_t maxRowIndex, Vector3 heroPosition, int32_t row, int32_t rowSize,
                                   int32_t column, const Ref<IMinionView>& minion) {
    const auto object = minion ? minion->ViewObject() : nullptr;
    if (!object) return;
    // Tweens still running on the object would go on writing its position against the ones started
    // below.
    Tweens::Kill(Ref<Object>(object));
    // In a row of 2 the offsets from the hero are (1 - 1.35) * 0.7 = -0.245 and (2 - 1.35) * 0.7 =
    // 0.455. Neighbours stand 0.7 apart and rows of different widths share the same midpoint.
    const float x =
        heroPosition.x +
        (static_cast<float>(column + 1) - (static_cast<float>(rowSize) * 0.5f + RowCentring)) * MinionSpacing;
    object->GetTransform()->SetPosition({x, 0, heroPosition.z});
    const auto levels = static_cast<float>(maxRowIndex - row);
    const Weak<GameEndSystem> weak(this);
    const Weak<IMinionView> held(minion);
    // A row's level is also the index of its step: row 0, at the top, walks to the furthest step
    // and the bottom row to the first.
    const int32_t stepIndex = maxRowIndex - row;
    Tweens::LocalMove(object, Axis::Y, levels * PYRAMID_ROW_HEIGHT, levels * StepSeconds)
        .Delayed(static_cast<float>(row + 1) * StepSeconds)
        .OnComplete([weak, held, stepIndex] {
            const auto system = weak.Lock();
            const auto view = held.Lock();
            const auto node = view ? view->ViewObject() : nullptr;
            if (!system || !node || system->steps.empty()) return;
            const auto step = system->steps[std::min<size_t>(static_cast<size_t>(stepIndex), system->steps.size() - 1)];
            // Attaching comes before the depth is read, because the walk is measured in the step's
            // local space. Keeping the world pose avoids a visible jump.
            node->GetTransform()->SetParent(step->GetTransform(), Keep::WorldPose);
            const float depth = node->GetTransform()->GetLocalPosition().z;
            Tweens::LocalMove(node, Axis::Y, 0, 0.5f);
            // The duration is distance over speed: from local z -20 to -2 at speed 9 takes 18 / 9
            // = 2 s. A minion already past the stopping point gets 0 instead of a negative time.
            Tweens::LocalMove(node, Axis::Z, MinionStand,
                              std::max(-(depth - MinionStand) / system->finishingSpeed, 0.0f))
                .Eased(Ease::Linear)
                .OnComplete([held] {
                    if (const auto again = held.Lock()) again->Stop();
                });
        });
}

// Lifts the hero one level above the top row of minions, then attaches him to the step reached and
// walks him there. For maxRowIndex 3 he rises to 4.8 while row 0 rises to 3.6.
void GameEndSystem::SetNecromancerTween(int32_t maxRowIndex, const Ref<MainActor>& hero) {
    const int32_t count = StepCount();
    // Becomes -1 when no step was made, which the completion handler checks before it indexes
    // steps.
    const int32_t stepIndex = std::min(count - 1, maxRowIndex);
    const auto node = Ref<SceneObject>(hero->GetSceneObject());
    SetCameraTween(maxRowIndex);
    const Weak<GameEndSystem> weak(this);
    const Weak<SceneObject> actor(node);
    Tweens::LocalMove(node, Axis::Y, static_cast<float>(maxRowIndex + 1) * PYRAMID_ROW_HEIGHT,
                      static_cast<float>(maxRowIndex) * StepSeconds)
        .OnComplete([weak, actor, stepIndex, count] {
            const auto system = weak.Lock();
            const auto body = actor.Lock();
            if (!system || !body || stepIndex < 0 || system->steps.empty()) return;
            const auto step = system->steps[static_cast<size_t>(stepIndex)];
            body->GetTransform()->SetParent(step->GetTransform(), Keep::WorldPose);
            Tweens::LocalMove(body, Axis::Y, LandingHeight(step), 0.5f);
            Tweens::LocalMove(body, Axis::X, 0, 0.5f).Eased(Ease::Linear);
            // Holds when the last step is reached, as with 10 minions on 5 steps. The walk then
            // ends at 8.5 instead of 0 and the chest opens.
            const bool topTier = stepIndex + 1 >= count;
            // On the top step the walk goes on to the podium, which stands 8.5 past the step's front.
            const float end = topTier ? TopStepWalk : 0;
            const float depth = body->GetTransform()->GetLocalPosition().z;
            const float walk = std::max(-(depth - end) / system->finishingSpeed, 0.0f);
            Tweens::LocalMove(body, Axis::X, 0, walk).Eased(Ease::Linear);
            Tweens::LocalMove(body, Axis::Z, end, walk).Eased(Ease::Linear).OnComplete([weak, actor, topTier] {
                const auto again = weak.Lock();
                if (!again) return;
                if (topTier && again->podium) again->podium->OpenChest();
                GatesGameEvent::Raise(GatesGameEventKey::GAME_END_ANIMATION_FINISHED, true);
                // MATCH_END follows two seconds after the animation's own event.
                // GatesMinigameManager handles it as a win.
                Tweens::After(Ref<Object>(again), 2, [] { GatesGameEvent::Raise(GatesGameEventKey::MATCH_END, true); });
                if (const auto held = actor.Lock()) Tweens::LocalRotate(held, {0, 170, 0}, 0.5f);
            });
        });
}

void GameEndSystem::SetCameraTween(int32_t maxRowIndex) {
    const auto cameras = System<ICameraSystem>();
    const auto anchor = cameras ? cameras->Anchor() : nullptr;
    if (anchor) {
        const Vector3 at = anchor->GetPosition();
        // Two levels below the height the hero climbs to: for maxRowIndex 3 this is 2.4 against
        // his 4.8. For 0 and 1 the anchor goes to height 0.
        anchor->SetPosition({at.x, static_cast<float>(std::max(0, maxRowIndex - 1)) * PYRAMID_ROW_HEIGHT, at.z});
    }
    GatesGameEvent::Raise(GatesGameEventKey::CAMERA_MINION_BUILD_PYRAMID, true);
}

// The stage timer.

void MiniGameProgressSystem::Describe(TypeBuilder<MiniGameProgressSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(progressView));
}

DateTime MiniGameProgressSystem::FinishAt() const {
    const std::lock_guard lock(mutex);
    return finishAt;
}

void MiniGameProgressSystem::OnRegister() {
    const auto stage = CurrentStage();
    // Without a stage isEndless keeps its value, which is true at first, so a touch starts no
    // timer.
    if (!stage) return;
    const std::lock_guard lock(mutex);
    isEndless = stage->IsEndless;
    if (progressView) progressView->GetSceneObject()->SetActive(!isEndless);
    duration = stage->Duration;
    InitView(Numeric::ToInt(duration.TotalSeconds()));
}

void MiniGameProgressSystem::InitView(int32_t seconds) {
    if (!progressView) return;
    progressView->SetMaxValue(seconds);
    progressView->SetValue(0);
}

void MiniGameProgressSystem::UpdateView(int32_t value) {
    if (progressView) progressView->SetValue(static_cast<float>(value));
}

// The caller must hold the mutex. The worker reference stays set after the stop, because
// OnTimerStart takes a non-null worker to mean that the timer has already run; only OnUnregister
// clears it.
void MiniGameProgressSystem::StopWorker() {
    if (!worker) return;
    worker->Stop();
    worker->Dispose();
}

void MiniGameProgressSystem::OnUnregister() {
    const std::lock_guard lock(mutex);
    StopWorker();
    worker = nullptr;
}

void MiniGameProgressSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::ON_FINGER_DOWN, &MiniGameProgressSystem::OnTimerStart);
    Subscribe(listener, GatesGameEventKey::BATTLE_START, &MiniGameProgressSystem::OnBattleStartAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_ENDS, &MiniGameProgressSystem::OnBattleEndsAsync);
    Subscribe(listener, GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, &MiniGameProgressSystem::OnOutOfMinionsAsync);
}

Task<> MiniGameProgressSystem::OnTimerStart(Ref<GatesGameEvent>) {
    try {
        const std::lock_guard lock(mutex);
        // Only the run's first touch starts the timer, and a stopped one never starts again.
        if (isEndless || worker) co_return;
        finishAt = SafeTime::UtcNow() + duration;
        const Ref<MiniGameProgressSystem> self(this);
        // A tick that fires while the worker is being created waits at the mutex, so it finds both
        // the deadline and the worker set.
        worker = WorkerFactory::CreateTimer(std::string(GatesGameKeys::TIMER),
                                            WorkerProcessHandler([self] { return TimerTick(self); }),
                                            TimeSpan::FromMilliseconds(100));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnTimerStart", "MiniGameProgressSystem"});
    }
}

Task<> MiniGameProgressSystem::OnUpdateTimerAsync() {
    const Ref<MiniGameProgressSystem> self(this);
    try {
        float value = 0;
        {
            // The lock has its own scope so that it is released before the await below: the
            // coroutine may resume on another thread, and a std::mutex must be unlocked by the
            // thread that locked it.
            const std::lock_guard lock(mutex);
            if (isEndless || !worker) co_return;
            const double remaining = (finishAt - SafeTime::UtcNow()).TotalSeconds();
            const int32_t maximum = progressView ? progressView->MaxValue() : Numeric::ToInt(duration.TotalSeconds());
            // The bar shows elapsed time: with a maximum of 30 and 12.5 s remaining it stands at
            // 17.5.
            value = static_cast<float>(maximum - remaining);
            const auto seconds = static_cast<float>(duration.TotalSeconds());
            // Past the deadline the remaining time is negative, say -0.05, and the value would be
            // 30.05. It is held at the full duration and the ticking ends.
            if (seconds < value) {
                value = seconds;
                StopWorker();
            }
        }
        co_await Dispatcher().YieldToMain();
        if (progressView) progressView->SetValue(value);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnUpdateTimerAsync", "MiniGameProgressSystem"});
    }
}

Task<> MiniGameProgressSystem::OnBattleStartAsync(Ref<GatesGameEvent>) {
    try {
        const std::lock_guard lock(mutex);
        if (isEndless) co_return;
        // Caught at the end of this same method, so a battle that begins before the first touch is
        // logged and changes nothing.
        if (!worker) throw InvalidOperationException("The timer has not started");
        worker->SetSuspended(true);
        pauseTime = SafeTime::UtcNow();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnBattleStartAsync", "MiniGameProgressSystem"});
    }
}

Task<> MiniGameProgressSystem::OnBattleEndsAsync(Ref<GatesGameEvent>) {
    const Ref<MiniGameProgressSystem> self(this);
    try {
        {
            // One lock covers the new deadline and the resumed worker, so no tick counts the
            // battle as elapsed time. A deadline at second 30 with a battle from second 10 to 25
            // moves to second 45, and the 20 s left at its start are still left.
            const std::lock_guard lock(mutex);
            if (isEndless) co_return;
            if (!worker) throw InvalidOperationException("The timer has not started");
            // The time spent in battle does not count.
            finishAt = finishAt + (SafeTime::UtcNow() - pauseTime);
            worker->SetSuspended(false);
        }
        co_await Dispatcher().YieldToMain();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnBattleEndsAsync", "MiniGameProgressSystem"});
    }
}

Task<> MiniGameProgressSystem::OnOutOfMinionsAsync(Ref<GatesGameEvent>) {
    try {
        const std::lock_guard lock(mutex);
        // The bar stays where it is, and the worker that remains set keeps a later touch from
        // starting the timer again.
        StopWorker();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnOutOfMinionsAsync", "MiniGameProgressSystem"});
    }
    co_return;
}

// The match screens.

void MatchScreenSystem::Describe(TypeBuilder<MatchScreenSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(stageWonObj), FIELD(stageLoseObj));
}

void MatchScreenSystem::OnRegister() {
    if (stageWonObj) stageWonObj->SetActive(false);
    if (stageLoseObj) stageLoseObj->SetActive(false);
}

void MatchScreenSystem::OnUnregister() {
    // Leaves both screens hidden, the same state that registration sets up.
    OnRegister();
}

void MatchScreenSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::MATCH_END_WIN, &MatchScreenSystem::OnMatchEndWinAsync);
    // The same event also stops the stage timer and makes GatesMinigameManager begin its loss
    // handling.
    Subscribe(listener, GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, &MatchScreenSystem::OnMatchEndLoseAsync);
}

Task<> MatchScreenSystem::OnMatchEndWinAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnMatchEndWinAsync", [this] {
        if (stageWonObj) stageWonObj->SetActive(true);
    });
}

Task<> MatchScreenSystem::OnMatchEndLoseAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnMatchEndLoseAsync", [this] {
        if (stageLoseObj) stageLoseObj->SetActive(true);
    });
}

}  // namespace Tarnwick::Gates
