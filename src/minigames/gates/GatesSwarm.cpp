/*
 * Turns count events into minions created or removed, and moves the crowd after its source, into a
 * battle and back. ApplyCountChange reduces an operation to a plain number of additions or
 * removals. Additions take pooled views while the limit allows and otherwise only raise
 * virtualMinions; removals use up that number before they touch a view. OnRegister must run first,
 * as it builds the ring slots that the views take. Handlers switch to the main thread before they
 * touch the crowd, and isFollowEnable decides whether OnUpdate may pull it along.
 */
#include "minigames/gates/GatesSwarm.h"

#include <algorithm>
#include <cmath>

#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "framework/threading/WorkerFactory.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Random.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

using Quorvel::Engine::IPoolManager;

namespace {

constexpr float TwoPi = 6.2831855f;
constexpr float QuarterTurn = 1.5707964f;
/// From this many new minions on, they appear one a frame.
constexpr int32_t FrameSteppedBatch = 210;
// Caps the bursts for removed views in one DesroyMinionsAsync call; bursts for virtual minions do
// not draw on it.
constexpr int32_t DeathEffectsPerRemoval = 40;

Ref<IPoolManager> RunPools() {
    return InstanceProvider::TryGet<IPoolManager>();
}

// The parameters are taken by value, so the coroutine's own frame keeps the system alive once the
// lambda that started it is gone.
Task<> InitialCount(Ref<SwarmSystem> swarm, int32_t minions) {
    co_await swarm->ApplyCountChange(SegmentOperation::Add, minions, 0, false);
}

// Compares squared lengths: a bound of about 1e-10 means a distance of about 0.00001, and smaller
// shifts start no new tween.
bool Moved(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z >= 9.99999944e-11f;
}

}  // namespace

SwarmUnitPosition::SwarmUnitPosition(int32_t index, float radius, Vector3 position, bool isAvailable)
    : index(index), radius(radius), position(position), isAvailable(isAvailable) {
    static std::atomic<int32_t> next = 1;
    id = next++;
}

std::string SwarmUnitPosition::ToString() const {
    return Format("Index: {0}, Radius: {1}, Position: {2}, IsAvailable: {3}", index, radius,
                  Format("({0}, {1}, {2})", position.x, position.y, position.z), isAvailable ? "True" : "False");
}

void SwarmSystem::Describe(TypeBuilder<SwarmSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(uiView), FIELD(minionsLimit), FIELD(parent), FIELD(source), FIELD(smokeObj),
                                      FIELD(radiuses));
}

// The sum stops at the int32 limit instead of wrapping, so a huge crowd cannot turn into a
// negative count.
int32_t SwarmSystem::Value() const {
    return Numeric::SaturatingAdd(static_cast<int32_t>(minions.size()), virtualMinions);
}

// Sorts a copy, because the order of minions decides who is removed first. The largest local z
// comes first; a view without an object counts as 0.
std::vector<Ref<IMinionView>> SwarmSystem::Views() const {
    std::vector<Ref<IMinionView>> views = minions;
    const auto depth = [](const Ref<IMinionView>& view) {
        const auto object = view ? view->ViewObject() : nullptr;
        return object ? object->GetTransform()->GetLocalPosition().z : 0.0f;
    };
    std::ranges::stable_sort(views, [&](const auto& a, const auto& b) { return depth(a) > depth(b); });
    return views;
}

// Wake registers before it subscribes, so the slots exist by the time a count event can arrive.
// Clearing first keeps a second registration from doubling them.
void SwarmSystem::OnRegister() {
    position = source ? source->GetTransform()->GetPosition() : Vector3::Zero;
    swarmPositions.clear();
    for (size_t ring = 0; ring < radiuses.size(); ++ring) {
        const auto index = static_cast<int32_t>(ring);
        // Ring 0 gets 12 slots, ring 1 gets 24, ring 2 gets 36. Four rings offer 120 in all and
        // five offer 180, to weigh against minionsLimit.
        CreateRadiusPosition(index, radiuses[ring], 12 * index + 12);
    }
    const auto stage = CurrentStage();
    const int32_t start = stage ? stage->Minions : 0;
    // The crowd starts with the stage's minions, standing still.
    const Ref<SwarmSystem> self(this);
    WorkerFactory::Run(TimeSpan::FromMilliseconds(1), [self, start] { return InitialCount(self, start); });
}

// Spreads the slots evenly around position, which must be set by now. With 12 slots the step is 30
// degrees: k = 0 lies at +z, and k = 3, at 180 degrees, at -x.
void SwarmSystem::CreateRadiusPosition(int32_t ring, float radius, int32_t slots) {
    for (int32_t k = 0; k < slots; ++k) {
        const float angle = TwoPi / static_cast<float>(slots) * static_cast<float>(k) + QuarterTurn;
        swarmPositions[ring].push_back(Make<SwarmUnitPosition>(
            ring, radius, Vector3{std::cos(angle) * radius + position.x, 0, std::sin(angle) * radius + position.z},
            true));
    }
}

// Each Subscribe stores a reference to this system in the handler, so the system lives at least as
// long as the listener holds one.
void SwarmSystem::OnRegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    BaseMonoSystem::OnRegisterEvents(listener);
    Subscribe(listener, GatesGameEventKey::ON_FINGER_DOWN, &SwarmSystem::OnFingerDownAsync);
    Subscribe(listener, GatesGameEventKey::MINION_COUNT_UPDATE, &SwarmSystem::OnMinionsUpdateAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_START, &SwarmSystem::OnBattleStartAsync);
    Subscribe(listener, GatesGameEventKey::BATTLE_PRE_ENDS, &SwarmSystem::OnBattlePreEndsAsync);
    Subscribe(listener, GatesGameEventKey::PATH_FINISHED, &SwarmSystem::OnPathFinishedAsync);
}

// A null id becomes 0, and a null moving flag means that new minions walk at once. A standard
// exception ends in the log instead of reaching whoever awaits the handler.
Task<> SwarmSystem::OnMinionsUpdateAsync(Ref<GatesGameEvent> event) {
    const Ref<SwarmSystem> self(this);
    try {
        const auto data = event->Data();
        const auto operation = data->Get<SegmentOperation>(std::string(GatesGameKeys::VALUE_1));
        const auto value = data->Get<int32_t>(std::string(GatesGameKeys::VALUE_2));
        const Boxed id = data->GetBoxed(std::string(GatesGameKeys::VALUE_3));
        const Boxed moving = data->GetBoxed(std::string(GatesGameKeys::VALUE_4));
        co_await ApplyCountChange(operation, value, id.IsNull() ? 0 : id.To<int32_t>(),
                                  moving.IsNull() ? true : moving.To<bool>());
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnMinionsUpdateAsync", "SwarmSystem"});
    }
}

Task<> SwarmSystem::ApplyCountChange(SegmentOperation operation, int32_t value, int32_t minionId, bool moving) {
    const Ref<SwarmSystem> self(this);
    co_await Dispatcher().YieldToMain();
    // Read after the switch to the main thread, so changes made while this one waited count
    // towards the product or quotient.
    const int32_t total = Value();
    switch (operation) {
        case SegmentOperation::Add: co_await CreateUnitsAsync(value, moving); break;
        case SegmentOperation::Sub: co_await DesroyMinionsAsync(minionId, value); break;
        case SegmentOperation::Mul:
            // Only the difference is created: 12 minions times 3 make 36, so 24 are added. A zero
            // or negative difference adds none.
            co_await CreateUnitsAsync(Numeric::WrappingSubtract(Numeric::WrappingMultiply(total, value), total),
                                      moving);
            break;
        case SegmentOperation::Div:
            // A gate that divides by 0 has no quotient: it leaves the crowd as it is, rather than wiping it out.
            if (value == 0) {
                Log::Warning("A gate divides the crowd by 0", {}, {}, LogSite{"OnMinionsUpdateAsync", "SwarmSystem"});
                break;
            }
            // The quotient is rounded down, so 10 divided by 3 keeps 3 and removes 7; dividing by
            // 1 removes none.
            co_await DesroyMinionsAsync(minionId, total - total / value);
            break;
        default: break;
    }
}

// A small batch is complete when the task ends. A large one is handed to a coroutine and still
// growing then, so Value() right after the await may not include it all.
Task<> SwarmSystem::CreateUnitsAsync(int32_t count, bool moving) {
    const Ref<SwarmSystem> self(this);
    try {
        co_await Dispatcher().YieldToMain();
        if (parent) {
            // The callback holds parent weakly, so a crowd object destroyed during the pulse is
            // neither kept alive nor scaled again.
            Tweens::Scale(parent, 1.15f, 0.25f).Eased(Ease::OutBack).OnComplete([weak = Weak<SceneObject>(parent)] {
                if (const auto held = weak.Lock()) Tweens::Scale(held, 1, 0.25f);
            });
        }
        if (count >= FrameSteppedBatch) {
            if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
                StartRunRoutine(*routines, CreateMinionsCoroutine(self, count, moving));
            co_return;
        }
        for (int32_t i = 0; i < count; ++i) CreateUnitView(moving);
        // Done once for the batch, since each reshuffle moves and pulses all the views.
        UpdateSwarmFormation();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"CreateUnitsAsync", "SwarmSystem"});
    }
}

// Static, with its own reference to the system, which keeps it alive while the routine is
// suspended between minions. Until the final reshuffle, new minions stand in the slots that
// CreateUnitView gave them.
Routine SwarmSystem::CreateMinionsCoroutine(Ref<SwarmSystem> self, int32_t count, bool moving) {
    while (count > 0) {
        self->CreateUnitView(moving);
        --count;
        co_yield YieldHelper::WaitForSecond(0.0001f);
    }
    self->UpdateSwarmFormation();
}

// The limit caps the views, not the count: with 150 views and a limit of 150, the next minion only
// raises virtualMinions. When the pools yield no view, neither number grows.
void SwarmSystem::CreateUnitView(bool moving) {
    if (static_cast<int32_t>(minions.size()) < minionsLimit) {
        const auto pools = RunPools();
        Ref<MinionView> view;
        if (pools && pools->TryGet(std::string(GatesGameKeys::VIEW_MINION), view)) {
            if (parent) view->GetTransform()->SetParent(parent->GetTransform(), Keep::LocalPose);
            // This does not reserve the slot; UpdateView below marks it as taken. Another pick
            // between the two would get the same slot.
            const auto slot = GetSwarmPosition();
            minions.push_back(view);
            view->UpdateView(slot);
            if (moving) view->PlayMoveAnimation();
        }
    } else {
        ++virtualMinions;
    }
    UpdateUIView();
}

// The map yields the rings in index order, and the first free slot wins. Overflow slots belong to
// no ring and are made anew on each call, so several minions can share the centre.
Ref<SwarmUnitPosition> SwarmSystem::GetSwarmPosition() {
    for (auto& [ring, slots] : swarmPositions) {
        for (const auto& slot : slots) {
            if (slot->IsAvailable()) return slot;
        }
    }
    return Make<SwarmUnitPosition>(-1, 0.0f, Vector3::Zero, true);
}

void SwarmSystem::UpdateUIView() {
    if (uiView) uiView->UpdateView(std::to_string(Value()));
}

// With 150 views and 50 virtual minions, removing 60 uses up the 50 and then takes 10 views. A
// minion named by id is therefore hit only once no virtual ones are left.
Task<> SwarmSystem::DesroyMinionsAsync(int32_t minionId, int32_t count) {
    const Ref<SwarmSystem> self(this);
    try {
        co_await Dispatcher().YieldToMain();
        // Judged against the full count before anything is removed: taking 5 from a crowd of 5
        // raises the event, taking 4 does not.
        if (count >= Value()) GatesGameEvent::Raise(GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, true);
        int32_t effects = DeathEffectsPerRemoval;
        while (count > 0) {
            if (virtualMinions > 0) {
                // Where the burst shows is only a look: it draws from the effects' own stream.
                if (!minions.empty())
                    CreateDestroyVFX(
                        minions[static_cast<size_t>(VisualRandom.Range(0, static_cast<int32_t>(minions.size())))]);
                --virtualMinions;
            } else {
                // Searched on each pass. Once the named minion is gone, or if the id matches none,
                // the front of the list goes instead.
                auto picked =
                    std::ranges::find_if(minions, [&](const auto& view) { return view && view->ID() == minionId; });
                if (picked == minions.end()) picked = minions.begin();
                if (picked != minions.end()) {
                    // Copied, because the erase invalidates the iterator and may drop the list's
                    // last reference to a view that DestroyView still needs.
                    const auto view = *picked;
                    if (effects > 0) {
                        --effects;
                        CreateDestroyVFX(view);
                    }
                    minions.erase(picked);
                    if (view) view->DestroyView();
                }
            }
            UpdateUIView();
            --count;
        }
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"DesroyMinionsAsync", "SwarmSystem"});
    }
}

void SwarmSystem::CreateDestroyVFX(const Ref<IMinionView>& view) {
    const auto pools = RunPools();
    const auto effect = pools ? pools->Get(std::string(GatesGameKeys::VFX_DESPAWN_MINION)) : nullptr;
    if (!effect) return;
    const auto object = view ? view->ViewObject() : nullptr;
    effect->GetTransform()->SetPosition(object ? object->GetTransform()->GetPosition() : Vector3::Zero);
}

// position takes the new target at once, not the place the crowd has reached, so a source at rest
// starts no further tweens.
void SwarmSystem::OnUpdate() {
    BaseMonoSystem::OnUpdate();
    if (!isFollowEnable || !source || !parent) return;
    const Vector3 target = source->GetTransform()->GetPosition();
    if (!Moved(target, position)) return;
    Tweens::Move(parent, target, 0.25f);
    position = target;
}

void SwarmSystem::UpdateSwarmFormation() {
    for (auto& [ring, slots] : swarmPositions) {
        for (const auto& slot : slots) slot->SetIsAvailable(true);
    }
    // Shuffles the list itself, so this also decides whom DesroyMinionsAsync takes from the front.
    GlobalRandom.Shuffle(minions);
    for (const auto& view : minions) {
        if (!view) continue;
        const auto slot = GetSwarmPosition();
        if (const auto previous = view->SwarmPosition()) previous->SetIsAvailable(false);
        if (const auto object = view->ViewObject()) {
            Tweens::Scale(object, 1.1f, 0.25f).OnComplete([weak = Weak<SceneObject>(object)] {
                if (const auto held = weak.Lock()) Tweens::Scale(held, 0.9f, 0.25f);
            });
        }
        view->ReshuffleSwarmPosition(slot);
    }
}

Task<> SwarmSystem::OnBattleStartAsync(Ref<GatesGameEvent> event) {
    const Ref<SwarmSystem> self(this);
    try {
        const auto enemies =
            As<EnemySwarmSubSystem>(event->Data()->GetBoxed(std::string(GatesGameKeys::VALUE_1)).AsObject());
        co_await Dispatcher().YieldToMain();
        // Switched off before the walk, or OnUpdate could pull parent after source while the
        // system heads for the enemies.
        isFollowEnable = false;
        preBattlePosition = GetTransform()->GetLocalPosition();
        if (smokeObj) smokeObj->SetActive(false);
        if (!enemies) co_return;
        // The delayed steps hold both sides weakly and look them up again, so the walk is not
        // started if either is gone.
        const Weak<SwarmSystem> weak(this);
        const Weak<EnemySwarmSubSystem> target(enemies);
        Tweens::After(Ref<Object>(this), 0.12f, [weak, target] {
            const auto held = weak.Lock();
            const auto swarm = target.Lock();
            if (!held || !swarm) return;
            // Counted from the start of the walk, so the smoke comes on 0.7 into a move of 2.
            Tweens::After(Ref<Object>(held), 0.7f, [weak] {
                const auto again = weak.Lock();
                if (again && again->smokeObj) again->smokeObj->SetActive(true);
            });
            // The crowd's middle, not the system's origin, meets the pack.
            const Vector3 offset =
                held->parent ? held->parent->GetTransform()->GetPosition() - held->GetTransform()->GetPosition()
                             : Vector3::Zero;
            // With parent at x = 3 and the system at x = 1 the offset is 2; for enemies at x = 10
            // the system goes to 8, which brings parent to 10. World positions feed a local move
            // here, so the two must agree for the system.
            Tweens::LocalMove(Ref<SceneObject>(held->GetSceneObject()),
                              swarm->GetTransform()->GetPosition() - offset.WithY(0), 2)
                .OnComplete([weak, target] {
                    const auto again = weak.Lock();
                    if (again) again->ArriveAtEnemies(target.Lock());
                });
        });
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnBattleStartAsync", "SwarmSystem"});
    }
}

// The shake is raised even if the enemies are gone; the battle needs them. Counts are read on
// arrival, so changes during the walk are included, and a missing enemy system counts as 0
// enemies.
void SwarmSystem::ArriveAtEnemies(Ref<EnemySwarmSubSystem> enemies) {
    GatesGameEvent::Raise(GatesGameEventKey::CAMERA_SHAKE_BATTLE, true, Make<EventData>());
    if (!enemies) return;
    const auto enemySystem = System<IEnemySystem>();
    const auto battle = System<IBattleSystem>();
    if (battle) battle->Battle(enemies->ID(), Value(), enemySystem ? enemySystem->Count(enemies->ID()) : 0);
}

// Turns the views around for the way back and returns the system to the place saved at the
// battle's start. The views face forward again only when that move completes.
Task<> SwarmSystem::OnBattlePreEndsAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnBattlePreEndsAsync", [this] {
        for (const auto& view : minions) {
            if (view && view->ViewObject()) view->ViewObject()->GetTransform()->SetLocalEulerAngles({0, 180, 0});
        }
        if (smokeObj) smokeObj->SetActive(false);
        const Weak<SwarmSystem> weak(this);
        Tweens::LocalMove(Ref<SceneObject>(GetSceneObject()), preBattlePosition, 1).OnComplete([weak] {
            const auto held = weak.Lock();
            if (!held) return;
            for (const auto& view : held->minions) {
                if (view && view->ViewObject()) Tweens::LocalRotate(view->ViewObject(), Vector3::Zero, 0.05f);
            }
            // Switched on only after the walk back, so that following and returning do not pull at
            // the crowd together.
            held->isFollowEnable = true;
            GatesGameEvent::Raise(GatesGameEventKey::BATTLE_ENDS, true, Make<EventData>());
            held->UpdateSwarmFormation();
        });
    });
}

Task<> SwarmSystem::OnPathFinishedAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnPathFinishedAsync", [this] {
        isFollowEnable = false;
        if (uiView && uiView->Container()) TweenExtensions::TweenFade(uiView->Container(), 0, 0.5f);
    });
}

Task<> SwarmSystem::OnFingerDownAsync(Ref<GatesGameEvent>) {
    return OnMainThread("OnFingerDownAsync", [this] {
        for (const auto& view : minions) {
            if (view) view->PlayMoveAnimation();
        }
    });
}

// One minion.

void MinionView::Describe(TypeBuilder<MinionView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(animator));
}

int32_t MinionView::ID() const {
    return GetSceneObject() ? GetSceneObject()->GetInstanceId() : 0;
}

void MinionView::OnAwake() {
    BaseBehaviour::OnAwake();
    if (!animator) animator = GetSceneObject()->FindInChildren<Animator>(Inactive::Include);
}

// An empty id means that no walk is waiting out its delay, because WalkRoutine clears the id when
// it finishes.
void MinionView::OnDestroyObject() {
    BaseBehaviour::OnDestroyObject();
    if (animationCoroutine == RoutineId{}) return;
    if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
        routines->StopCoroutine(animationCoroutine);
    animationCoroutine = {};
}

// The old slot is freed before the new one is taken. If both are the same, the reverse order would
// leave it marked free with a minion in it.
void MinionView::UpdateSwarmPosition(const Ref<SwarmUnitPosition>& slot) {
    if (position) position->SetIsAvailable(true);
    if (slot) slot->SetIsAvailable(false);
    position = slot;
    // The minion stands at the slot's position negated: a slot at (2, 0, 3) puts it at local (-2,
    // 0, -3).
    if (slot) Tweens::LocalMove(Ref<SceneObject>(GetSceneObject()), -slot->Position(), 0.22f).Eased(Ease::OutBack);
}

// A pooled object may carry a scale from its last use, so it is set to zero before it grows to
// 0.9, the scale that a formation pulse also ends on.
void MinionView::UpdateView(const Ref<SwarmUnitPosition>& slot) {
    UpdateSwarmPosition(slot);
    GetTransform()->SetLocalScale(Vector3::Zero);
    Tweens::Scale(Ref<SceneObject>(GetSceneObject()), 0.9f, 0.15f).Eased(Ease::OutBack);
}

// Leaves the old slot's flag alone, unlike UpdateSwarmPosition: in a reshuffle an earlier view may
// already hold that slot, and freeing it would let two minions share it.
void MinionView::ReshuffleSwarmPosition(const Ref<SwarmUnitPosition>& slot) {
    if (slot) slot->SetIsAvailable(false);
    position = slot;
    if (slot) Tweens::LocalMove(Ref<SceneObject>(GetSceneObject()), -slot->Position(), 0.42f).Eased(Ease::OutBack);
}

void MinionView::ClearView() {
    if (position) position->SetIsAvailable(true);
    if (animator) animator->SetBool(GatesGameKeys::ANIMATION_WALKING, false);
}

// The object goes back to the pool rather than being destroyed. Its tweens are killed first, or
// one still running would act on it in its next use.
void MinionView::DestroyView() {
    ClearView();
    Tweens::Kill(Ref<Object>(GetSceneObject()));
    if (const auto pools = RunPools()) pools->Return(Ref<SceneObject>(GetSceneObject()), true);
}

// Each minion draws its own delay and speeds, so a crowd started together does not step in unison.
// VisualRandom keeps these draws out of the GlobalRandom sequence that the shuffle uses.
void MinionView::PlayMoveAnimation() {
    if (!animator) return;
    auto& random = VisualRandom;
    const float delay = random.Range(0.001f, 0.01f);
    const float walk = random.Range(1.0f, 1.5f);
    const float visual = random.Range(0.05f, 0.09f);
    if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
        animationCoroutine = StartRunRoutine(*routines, WalkRoutine(Ref<MinionView>(this), delay, walk, visual));
}

// The animator is checked again because it can go away during the wait.
Routine MinionView::WalkRoutine(Ref<MinionView> self, float delay, float walkSpeed, float visualSpeed) {
    co_yield YieldHelper::WaitForSecond(delay);
    if (self->animator) {
        self->animator->SetBool(GatesGameKeys::ANIMATION_WALKING, true);
        self->animator->SetFloat(GatesGameKeys::ANIMATION_WALK_SPEED, walkSpeed);
        self->animator->SetFloat(GatesGameKeys::ANIMATION_VISUAL_SPEED, visualSpeed);
    }
    self->animationCoroutine = {};
}

// The walk speed stays as it is, since WalkRoutine sets it anew for the next walk.
void MinionView::Stop() {
    if (!animator) return;
    animator->SetBool(GatesGameKeys::ANIMATION_WALKING, false);
    animator->SetFloat(GatesGameKeys::ANIMATION_VISUAL_SPEED, 0);
}

}  // namespace Tarnwick::Gates
