/*
 * Plays the battles of a gates run: lays out a segment's enemies, settles who wins and counts the
 * losses down. BattleSegmentView hands its enemy count to EnemySwarmSubSystem, which spawns pooled
 * views step by step and enters them in EnemySystem with its own ID as the group. BattleSystem
 * decides the outcome at once, then plays it as two tweens whose events carry the losses;
 * EnemySystem answers the enemy events by removing views. The end of the minions' tween raises the
 * closing event, on which the matching segment may end the run. The maps in EnemySystem are shared
 * state behind one mutex.
 */
#include "minigames/gates/GatesBattle.h"

#include <cmath>

#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "platform/scene/Random.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick::Gates {

using Quorvel::Engine::IPoolManager;

namespace {

constexpr float TwoPi = 6.2831855f;
constexpr float QuarterTurn = 1.5707964f;

// Gives null when no pool manager is registered; the callers then skip their effects and views.
Ref<IPoolManager> RunPools() {
    return InstanceProvider::TryGet<IPoolManager>();
}

void PlaceEffect(std::string_view key, Vector3 position) {
    const auto pools = RunPools();
    const auto effect = pools ? pools->Get(std::string(key)) : nullptr;
    if (effect) effect->GetTransform()->SetPosition(position);
}

}  // namespace

void EnemySwarmSubSystem::Describe(TypeBuilder<EnemySwarmSubSystem> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(limit), FIELD(radiuses), FIELD(parent));
}

void EnemySwarmSubSystem::UpdateView(int32_t count) {
    const Vector3 origin = parent ? parent->GetTransform()->GetLocalPosition() : Vector3::Zero;
    for (size_t ring = 0; ring < radiuses.size(); ++ring) {
        // Each ring holds six points more than the one inside it: 6, 12, 18. Three radiuses thus
        // give 36 places.
        const int32_t points = 6 * static_cast<int32_t>(ring) + 6;
        for (int32_t k = 0; k < points; ++k) {
            // The points are spread evenly over the circle, and the quarter turn puts the first on
            // the positive z side of the centre. In a ring of six the next follows 60 degrees on.
            const float angle = TwoPi / static_cast<float>(points) * static_cast<float>(k) + QuarterTurn;
            positions.push_back(
                {std::cos(angle) * radiuses[ring] + origin.x, origin.y, std::sin(angle) * radiuses[ring] + origin.z});
        }
    }
    // The places must be ready before this, since each unit the routine makes takes one of them.
    if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>())
        StartRunRoutine(*routines, CreateRoutine(Ref<EnemySwarmSubSystem>(this), count));
    const auto canvas = System<ICanvasSystem>();
    if (!canvas) return;
    const Weak<EnemySwarmSubSystem> self(this);
    // The label is given the full count directly instead of asking the enemy system, which the
    // routine may still be filling. The callback holds the swarm weakly and does nothing if it has
    // gone by the time the label is there.
    canvas->TryCreateOrGetView<IEnemiesCountUIView>(
        ID(), GatesGameKeys::UI_VIEW_ENEMY_COUNT, [self, count](Ref<IEnemiesCountUIView> label) {
            const auto held = self.Lock();
            if (!held || !label) return;
            held->uiView = label;
            label->UpdateView(std::to_string(count), Ref<SceneObject>(held->GetSceneObject()));
        });
}

// Makes one unit per step, so a large swarm is spread out and not built in one go. The swarm is
// passed as a Ref and stays alive meanwhile, but its scene object may be destroyed, which ends the
// routine early.
Routine EnemySwarmSubSystem::CreateRoutine(Ref<EnemySwarmSubSystem> self, int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
        if (!self->GetSceneObject()) co_return;
        self->CreateUnitView(index);
        co_yield YieldHelper::WaitForSecond(0.0001f);
    }
}

void EnemySwarmSubSystem::CreateUnitView(int32_t index) {
    const auto enemies = System<IEnemySystem>();
    if (!enemies) return;
    // Beyond the limit an enemy is only counted, with no view and no place in a ring. The test is
    // strict: with a limit of 20, indexes 0 to 20 get views and 21 onwards are counted.
    if (index > limit) {
        enemies->AddVirtual(ID());
        return;
    }
    const auto pools = RunPools();
    Ref<EnemyView> view;
    if (!pools || !pools->TryGet(std::string(GatesGameKeys::VIEW_ENEMY), view)) return;
    // A pooled view may still carry the position of its last use, so it is reset before it is
    // parented and placed.
    view->GetTransform()->SetPosition(Vector3::Zero);
    view->GetTransform()->SetLocalPosition(Vector3::Zero);
    // Entered only once a view was obtained; if the pool gives none, this enemy is missing from
    // the count.
    enemies->Add(ID(), view);
    view->UpdateView(parent ? parent->GetTransform() : GetTransform(), GetRandomPosition(view->ID()));
}

// Takes no random number and ignores its argument. It walks the list and removes each place it
// gives out, so no place is used twice, and the walk skips every other one until it wraps. From a
// lastIndex of -1, places p0 to p5 come out as p0, p2, p4, p1, p5, p3. With none left, units are
// put at the parent's origin.
Vector3 EnemySwarmSubSystem::GetRandomPosition(int32_t) {
    if (positions.empty()) return Vector3::Zero;
    // Wraps to the start once the last index reaches the end of the list, which gets shorter with
    // each call; this keeps the index below in range.
    if (lastIndex >= static_cast<int32_t>(positions.size()) - 1) lastIndex = -1;
    const int32_t index = lastIndex < 0 ? 0 : lastIndex + 1;
    lastIndex = index;
    Vector3 point = positions[static_cast<size_t>(index)];
    positions.erase(positions.begin() + index);
    point.y = 0;
    return point;
}

void EnemyView::Describe(TypeBuilder<EnemyView> type) {
    type.Base<BaseBehaviour>();
}

void EnemyView::UpdateView(const Ref<Transform>& parent, Vector3 localPosition) {
    GetTransform()->SetParent(parent, Keep::WorldPose);
    // Set after the parent, because a local position is measured from it.
    GetTransform()->SetLocalPosition(localPosition);
}

// Only plays the splashes; the view itself stays out of the pool until the caller returns it, as
// EnemySystem::RemoveEnemies does right after.
void EnemyView::DestroyView() {
    const auto pools = RunPools();
    if (!pools) return;
    const auto parent = GetTransform()->GetParent();
    const Vector3 world = GetTransform()->GetPosition();
    const Vector3 local = GetTransform()->GetLocalPosition();
    const auto splash = [&](std::string_view key, Vector3 at) {
        const auto effect = pools->Get(std::string(key));
        if (!effect) return;
        effect->GetTransform()->SetParent(parent, Keep::WorldPose);
        effect->GetTransform()->SetPosition(world);
        effect->GetTransform()->SetLocalPosition(at);
    };
    splash(GatesGameKeys::VFX_DESTROY_SPLASH_RED, local);
    auto& random = VisualRandom;
    // The second splash is shifted by 0.01 to 0.21 along x and z, so the two colours do not lie
    // exactly on each other.
    splash(GatesGameKeys::VFX_DESTROY_SPLASH_BLUE,
           local + Vector3{random.Range(0.01f, 0.21f), 0, random.Range(0.01f, 0.21f)});
}

// Adds the enemies with a view to those only counted. Each half takes the lock for itself, so
// callers call this with the lock released.
int32_t EnemySystem::Count(int32_t groupId) const {
    return Views(groupId) + Virtual(groupId);
}

int32_t EnemySystem::Views(int32_t groupId) const {
    const std::lock_guard lock(mutex);
    const auto found = enemies.find(groupId);
    return found == enemies.end() ? 0 : static_cast<int32_t>(found->second.size());
}

int32_t EnemySystem::Virtual(int32_t groupId) const {
    const std::lock_guard lock(mutex);
    const auto found = virtualEnemies.find(groupId);
    return found == virtualEnemies.end() ? 0 : found->second;
}

void EnemySystem::Add(int32_t groupId, const Ref<IEnemyView>& view) {
    const std::lock_guard lock(mutex);
    // Added at the back and removed from the front, so the enemies spawned first are the first to
    // fall.
    enemies[groupId].push_back(view);
}

void EnemySystem::AddVirtual(int32_t groupId) {
    const std::lock_guard lock(mutex);
    ++virtualEnemies[groupId];
}

void EnemySystem::OnRegister() {
    const auto listener = EventListener();
    if (!listener) return;
    // The handler holds a strong reference, so the system lives at least as long as the listener
    // keeps the handler.
    const Ref<EnemySystem> self(this);
    listener->Register(GatesGameEventKey::ENEMY_COUNT_UPDATE, GatesEventHandler([self](Ref<GatesGameEvent> event) {
                           return self->OnUpdateEnemyCountAsync(event);
                       }));
}

// The views are swapped out under the lock and returned to the pool after it is released, so no
// pool code runs while the mutex is held.
void EnemySystem::OnUnregister() {
    std::map<int32_t, std::vector<Ref<IEnemyView>>> held;
    {
        const std::lock_guard lock(mutex);
        held.swap(enemies);
    }
    const auto pools = RunPools();
    if (!pools) return;
    for (const auto& [group, views] : held) {
        for (const auto& view : views) {
            if (view && view->ViewObject()) pools->Return(view->ViewObject(), true);
        }
    }
}

void EnemySystem::UpdateLabel(int32_t groupId) {
    const auto canvas = System<ICanvasSystem>();
    if (!canvas) return;
    // Read before the request, so the label shows the count of this moment even if the callback
    // comes later.
    const int32_t left = Count(groupId);
    canvas->TryCreateOrGetView<IEnemiesCountUIView>(groupId, GatesGameKeys::UI_VIEW_ENEMY_COUNT,
                                                    [left](Ref<IEnemiesCountUIView> label) {
                                                        if (label) label->UpdateView(std::to_string(left));
                                                    });
}

// With 3 counted-only enemies, 10 views and a loss of 5, the 3 go first and then 2 views, which
// leaves 8. A loss of zero or less changes nothing.
void EnemySystem::RemoveEnemies(int32_t groupId, int32_t lost) {
    // The counted-only enemies go first, as many as the loss covers, so that none outlives its battle.
    int32_t takenVirtual = 0;
    {
        const std::lock_guard lock(mutex);
        auto found = virtualEnemies.find(groupId);
        if (found != virtualEnemies.end()) {
            takenVirtual = std::min(std::max(lost, 0), found->second);
            found->second -= takenVirtual;
        }
    }
    lost -= takenVirtual;
    if (takenVirtual > 0) UpdateLabel(groupId);
    const auto pools = RunPools();
    const auto canvas = System<ICanvasSystem>();
    while (lost > 0) {
        Ref<IEnemyView> view;
        {
            // The lock covers only the removal from the list; destroying, pooling and counting
            // happen outside it, as Count locks again.
            const std::lock_guard lock(mutex);
            auto found = enemies.find(groupId);
            // A loss larger than the group stops here once no view is left.
            if (found == enemies.end() || found->second.empty()) return;
            view = found->second.front();
            found->second.erase(found->second.begin());
        }
        if (view) {
            view->DestroyView();
            const auto object = view->ViewObject();
            // The despawn effect plays for every second view, those taken while the remaining loss
            // is even: for a loss of 5, at 4 and 2.
            if (object && lost % 2 == 0)
                PlaceEffect(GatesGameKeys::VFX_DESPAWN_MINION, object->GetTransform()->GetPosition());
            if (object && pools) pools->Return(object, true);
        }
        // When the last enemy falls, the label is removed and does not stay at zero.
        if (Count(groupId) == 0) {
            if (canvas) canvas->TryDestroyView(groupId);
        } else {
            UpdateLabel(groupId);
        }
        --lost;
    }
}

Task<> EnemySystem::OnUpdateEnemyCountAsync(Ref<GatesGameEvent> event) {
    // Keeps the system alive across the await.
    const Ref<EnemySystem> self(this);
    try {
        const auto data = event->Data();
        const int32_t group = data->Get<int32_t>(std::string(GatesGameKeys::VALUE_1));
        const int32_t lost = data->Get<int32_t>(std::string(GatesGameKeys::VALUE_2));
        // The removal moves scene objects and uses the pool, so it waits for the main thread.
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        RemoveEnemies(group, lost);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnUpdateEnemyCountAsync", "EnemySystem"});
    }
}

void BattleSystem::Battle(int32_t groupId, int32_t minions, int32_t enemies) {
    try {
        // One minion for one enemy; a tie is lost.
        const bool won = enemies < minions;
        const int32_t minionsLeft = std::max(minions - enemies, 0);
        const int32_t enemiesLeft = std::max(enemies - minions, 0);
        // The last reported values live on the heap because the tweens run on after this method
        // has returned.
        auto lastMinions = std::make_shared<int32_t>(minions);
        auto lastEnemies = std::make_shared<int32_t>(enemies);
        Tweens::Value(nullptr, minions, minionsLeft, 0.7f,
                      [lastMinions, minions](int32_t value) {
                          // Skips steps that bring no change, so no event carries a loss of zero.
                          if (value == *lastMinions || value == minions) return;
                          const auto data = Make<EventData>();
                          data->Add(std::string(GatesGameKeys::VALUE_1), SegmentOperation::Sub);
                          // Sends the difference since the last event, not the new total. A tween
                          // that passes 10, 8 and 3 sends 2 and then 5, which add up to the 7
                          // lost.
                          data->Add(std::string(GatesGameKeys::VALUE_2), *lastMinions - value);
                          *lastMinions = value;
                          GatesGameEvent::Raise(GatesGameEventKey::MINION_COUNT_UPDATE, true, data);
                      })
            .Named(std::string(RunTweenName))
            .OnComplete([won, groupId] {
                // The won battle's group rides along, so that only its own segment may end the run on it.
                const auto data = Make<EventData>();
                data->Add(std::string(GatesGameKeys::VALUE_1), groupId);
                // Only the minions' tween closes the battle, so the closing event is raised once.
                // The loss event carries no group, because it is not tied to a segment.
                GatesGameEvent::Raise(
                    won ? GatesGameEventKey::BATTLE_PRE_ENDS : GatesGameEventKey::MATCH_END_OUT_OF_MINIONS, true,
                    won ? Ref<IEventData>(data) : Ref<IEventData>(Make<EventData>()));
            });
        Tweens::Value(nullptr, enemies, enemiesLeft, 0.7f, [lastEnemies, enemies, groupId](int32_t value) {
            if (value == *lastEnemies || value == enemies) return;
            const auto data = Make<EventData>();
            // Enemy losses name their group, so EnemySystem takes them from this battle's swarm
            // and leaves other segments alone.
            data->Add(std::string(GatesGameKeys::VALUE_1), groupId);
            data->Add(std::string(GatesGameKeys::VALUE_2), *lastEnemies - value);
            *lastEnemies = value;
            GatesGameEvent::Raise(GatesGameEventKey::ENEMY_COUNT_UPDATE, true, data);
        }).Named(std::string(RunTweenName));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"Battle", "BattleSystem"});
    }
}

void BattleSegmentView::Describe(TypeBuilder<BattleSegmentView> type) {
    type.Base<BaseSegmentView>().Fields(FIELD(finishAfterBattle), FIELD(enemySwarmSubSystem));
}

void BattleSegmentView::OnCreateView(const std::string&, const std::vector<Ref<SegmentActionModel>>& segmentActions) {
    // The first action is required, as its value is the number of enemies; any further actions are
    // not read here.
    if (segmentActions.empty() || !segmentActions.front())
        throw InvalidOperationException("A battle segment names no enemies");
    if (enemySwarmSubSystem) enemySwarmSubSystem->UpdateView(segmentActions.front()->Value);
    GetSceneObject()->SetActive(true);
    // Once for the view, however often the path refills it.
    if (!finishAfterBattle || subscribed) return;
    const auto listener = EventListener();
    if (!listener) return;
    subscribed = true;
    const Ref<BattleSegmentView> self(this);
    listener->Register(GatesGameEventKey::BATTLE_PRE_ENDS,
                       GatesEventHandler([self](Ref<GatesGameEvent> event) { return self->FinishGameAsync(event); }));
}

// Refills the view for another use from its stored key and actions. OnCreateView activates the
// object again, so it goes off and on, while the subscription made earlier is not repeated.
void BattleSegmentView::OnRecycleView() {
    OnClearView();
    GetSceneObject()->SetActive(false);
    OnCreateView(key, actions);
}

Task<> BattleSegmentView::FinishGameAsync(Ref<GatesGameEvent> event) {
    try {
        const auto data = event ? event->Data() : nullptr;
        // A missing event, missing data or a missing group all end as a null box, which the test
        // below takes as not meant for this segment.
        const Boxed group = data ? data->GetBoxed(std::string(GatesGameKeys::VALUE_1)) : Boxed();
        // Only the battle of this segment ends the run.
        if (group.IsNull() || !enemySwarmSubSystem || group.To<int32_t>() != enemySwarmSubSystem->ID()) co_return;
        GatesGameEvent::Raise(GatesGameEventKey::MATCH_END_TIME_IS_UP, true, Make<EventData>());
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"FinishGameAsync", "BattleSegmentView"});
    }
}

}  // namespace Tarnwick::Gates
