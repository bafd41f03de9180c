/*
 * Watches a running battle from outside and reports it in three forms: figures kept from update to
 * update, a field of positions, and a line of text. Update compares the world with what it saw
 * before, so waits are timed only as finely as it is called. Look and Describe read the world
 * afresh, but Describe takes the hero's health from the figures, so Update should run first. All
 * three find the world through RunningWorld and its components through ListOf, and either can give
 * null.
 */
#include "BattleWatch.h"

#include <fmt/core.h>

#include <bit>
#include <cstring>

#include "battle/director/DirectorStates.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/components/AttackComponents.h"
#include "battle/model/components/BattleStateComponents.h"
#include "battle/model/components/DropComponents.h"
#include "battle/model/components/MovementComponents.h"
#include "battle/model/components/UnitComponents.h"
#include "battle/model/stats/UnitStats.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/screen/BattleState.h"
#include "battle/session/BattleSession.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeInfo.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Tarnwick {
namespace {

/// FNV-1a, over the bytes of each value.
class Hasher {
public:
    // Hashes the value's bytes as they lie in memory. A type with padding would bring in bytes of
    // no fixed value, so plain numbers are passed one by one.
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // The multiplication follows each byte, so the same values in another order give another
        // hash.
        for (const unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ull;
};

IEntityManager* RunningWorld() {
    const auto screen = BattleState::Displayed();
    return screen ? screen->RunningWorld() : nullptr;
}

// Gives null for a component that the world has no list of, so that callers test one pointer. A
// list may also be there and empty, hence the separate checks of Count.
template <class T>
ComponentList<T>* ListOf(IEntityManager& entities) {
    return entities.Contains<T>() ? &entities.GetListFor<T>() : nullptr;
}

}  // namespace

BattleWatch::Wait BattleWatch::WaitingFor(IEntityManager& entities) const {
    auto* directors = ListOf<GameDirectorStateComponent>(entities);
    if (!directors || directors->Count() == 0) return Wait::None;
    const auto& director = *directors->Values()[0];
    // The state may be null. Both casts below then give null as well, and the answer is None.
    const ADirectorState* state = director.State.Get();
    // The pause's count of the demons left is on while the hero rages.
    if (dynamic_cast<const DirectorPrePauseState*>(state)) {
        auto* heroes = ListOf<PlayerBehaviourComponent>(entities);
        const bool rages =
            heroes && heroes->Count() > 0 && heroes->Values()[0].stats && heroes->Values()[0].stats->BerserkOn;
        return rages ? Wait::LeftAtTheEnd : Wait::None;
    }
    if (dynamic_cast<const DirectorKillThemAllState*>(state)) {
        // Counts the demons already spawned and those still queued in both lists. With 80 spawned,
        // 15 queued and 5 from elites, a wave that needs 100 kills has all its demons on the way;
        // with 10 queued the sum is 95 and more must still come. The sizes are unsigned, so the
        // sum is made signed before it is compared.
        const auto coming = static_cast<int64_t>(state->Director.EnemiesSpawned + director.enemiesToSpawn.size() +
                                                 director.enemiesFromEliteSpawn.size());
        return !director.spawningInProgress && coming >= director.aggregatedWaveKillsAmount ? Wait::LastKills
                                                                                            : Wait::None;
    }
    return Wait::None;
}

void BattleWatch::Update() {
    IEntityManager* entities = RunningWorld();
    // Only the wait is cleared between battles. The figures keep the last values seen.
    if (!entities) {
        waiting = Wait::None;
        return;
    }
    figures.Seen = true;
    // Another world means another battle, so the longest wait starts again from zero.
    if (heroOf != entities) {
        waiting = Wait::None;
        figures.LongestWait = 0;
        figures.LongestWaitFrom = 0;
    }
    // The search is repeated on each update while the hero's name is empty, since the visual or
    // its model may not be there yet when the world first appears. Once found, the name is kept
    // for as long as the world stays the same.
    if (heroOf != entities || figures.Hero.empty()) {
        const auto visual = SceneObject::FindAnywhere<PlayerVisualComponent>();
        const auto renderer = visual ? visual->GetSceneObject()->GetComponent<ModelRenderer>() : nullptr;
        figures.Hero = renderer && renderer->Model ? renderer->Model->GetKey() : std::string();
        heroOf = entities;
    }
    figures.Time = BattleState::Displayed()->Controller()->BattleSession->GetBattleTotalTime();
    // The start is noted only when the kind of wait changes. A lasting wait keeps its first time,
    // and a change from one kind to the other starts the count anew.
    if (const Wait now = WaitingFor(*entities); now != waiting) {
        waiting = now;
        waitingSince = figures.Time;
    }
    // Checked after the wait is brought up to date, so that a wait that has just begun is not
    // measured from the start of the one before.
    if (Overdue() > figures.LongestWait) {
        figures.LongestWait = Overdue();
        figures.LongestWaitFrom = waitingSince;
    }
    // Without a director the last count stays. The cap and the kills below are kept in the same
    // way.
    if (auto* directors = ListOf<GameDirectorStateComponent>(*entities); directors && directors->Count() > 0) {
        figures.Enemies = directors->Values()[0]->enemyCount;
    }
    if (Ref<IBattleConfiguration> configuration;
        BattleState::Displayed()->Controller()->Registry()->TryResolve(configuration) && configuration->Enemies) {
        figures.EnemyCap = configuration->Enemies->MaxEnemies;
    }
    if (auto* progressions = ListOf<ProgressionStateComponent>(*entities); progressions && progressions->Count() > 0) {
        // Kills not yet added to the total are counted too, so the figure does not lag behind
        // them.
        figures.Kills = progressions->Values()[0].kills + progressions->Values()[0].killsToAdd;
    }
    auto* minions = ListOf<MinionBehaviourComponent>(*entities);
    // Unlike the counts above, a missing list gives zero here.
    figures.Minions = minions ? static_cast<int32_t>(minions->Count()) : 0;
    auto* healths = ListOf<HealthComponent>(*entities);
    auto* placements = ListOf<PlacementComponent>(*entities);
    // Leaving here keeps the health and the hash of the update before.
    if (!healths || !placements) return;
    if (auto* heroes = ListOf<PlayerBehaviourComponent>(*entities); heroes && heroes->Count() > 0) {
        const int32_t hero = heroes->EntityIds()[0];
        if (healths->Contains(hero)) {
            figures.Health = (*healths)[hero].health;
            figures.MaxHealth = (*healths)[hero].maxHealth;
        }
    }
    // The hash starts afresh on each update and describes this moment alone. Two runs agree only
    // if they hold the same entities in the same order with bit for bit equal positions and
    // health.
    Hasher hash;
    const auto ids = healths->EntityIds();
    for (size_t index = 0; index < ids.size(); ++index) {
        // An entity without a place is left out altogether, its id and health included.
        if (!placements->Contains(ids[index])) continue;
        const Vector3 position = (*placements)[ids[index]].position;
        hash.Add(ids[index]);
        hash.Add(position.x);
        hash.Add(position.y);
        hash.Add(position.z);
        // Health is read by index because the ids came from this same list. Places belong to
        // another list and are looked up by id.
        hash.Add(healths->Values()[index].health);
    }
    figures.Hash = hash.Value();
}

std::optional<BattleField> BattleWatch::Look() const {
    IEntityManager* entities = RunningWorld();
    if (!entities) return std::nullopt;
    auto* placements = ListOf<PlacementComponent>(*entities);
    auto* heroes = ListOf<PlayerBehaviourComponent>(*entities);
    // Everything in the field is of use only in relation to the hero, so without a placed hero
    // there is no field at all.
    if (!placements || !heroes || heroes->Count() == 0 || !placements->Contains(heroes->EntityIds()[0])) {
        return std::nullopt;
    }
    BattleField field;
    field.Hero = (*placements)[heroes->EntityIds()[0]].position;
    // A hero without stats leaves Reach and Berserk at the field's defaults.
    if (const auto& stats = (*heroes)[heroes->EntityIds()[0]].stats) {
        field.Reach = stats->AttackRange;
        field.Berserk = stats->BerserkOn;
    }
    const auto positionOf = [&](int32_t id) -> std::optional<Vector3> {
        if (!placements->Contains(id)) return std::nullopt;
        return (*placements)[id].position;
    };
    auto* sides = ListOf<SideComponent>(*entities);
    if (auto* healths = ListOf<HealthComponent>(*entities); healths && sides) {
        const auto ids = healths->EntityIds();
        for (size_t index = 0; index < ids.size(); ++index) {
            // Health is not only the enemies', so the side decides, and an entity without a side
            // is passed over.
            if (!sides->Contains(ids[index]) || (*sides)[ids[index]].side != EnemySide) continue;
            // The dead can still be in the list and must not count as targets.
            if (healths->Values()[index].health <= 0) continue;
            if (const auto position = positionOf(ids[index])) field.Enemies.push_back(*position);
        }
    }
    if (auto* areas = ListOf<AoeComponent>(*entities); areas && sides) {
        const auto ids = areas->EntityIds();
        for (size_t index = 0; index < ids.size(); ++index) {
            if (!sides->Contains(ids[index]) || (*sides)[ids[index]].side != EnemySide) continue;
            const auto& area = areas->Values()[index];
            // A radius of 1.5 with a multiplier of 2 gives a danger 3 wide from its centre. An
            // area without stats is taken to reach 2.
            const float radius = area.AoeStats ? area.AoeStats->Radius * area.RangeMultiplier : 2.0f;
            if (const auto position = positionOf(ids[index])) field.Dangers.push_back({*position, radius});
        }
    }
    if (auto* drops = ListOf<LyingDropComponent>(*entities)) {
        // Drops and objectives are taken whatever their side. Those without a place are skipped,
        // so the field may hold fewer than the lists.
        for (const int32_t id : drops->EntityIds()) {
            if (const auto position = positionOf(id)) field.Drops.push_back(*position);
        }
    }
    if (auto* objectives = ListOf<ObjectiveComponent>(*entities)) {
        for (const int32_t id : objectives->EntityIds()) {
            if (const auto position = positionOf(id)) field.Objectives.push_back(*position);
        }
    }
    return field;
}

// Gives an empty text without a battle. Without a hero it stops after the director's part, because
// the distances below are measured from him.
std::string BattleWatch::Describe() const {
    IEntityManager* entities = RunningWorld();
    if (!entities) return {};
    std::string text;
    if (auto* directors = ListOf<GameDirectorStateComponent>(*entities); directors && directors->Count() > 0) {
        const auto& director = *directors->Values()[0];
        const ADirectorState* state = director.State.Get();
        // The name is that of the state's actual class, since typeid looks through the reference
        // to a polymorphic object.
        text = fmt::format("director {} at wave {}, run time {:.0f} s of {:.0f}, {} demons counted",
                           state ? TypeOf(typeid(*state)).Name() : std::string("none"), director.currentStageWaveIndex,
                           director.runTime, director.aggregatedWaveEndTime, director.enemyCount);
    }
    const auto field = Look();
    if (!field) return text + "; no hero";
    // The ground plane is x and z, so z is printed as the second coordinate. The health is that of
    // the last Update, while the position is read now.
    text += fmt::format("; hero at ({:.1f}, {:.1f}) with health {} of {}; its reach {:.1f} m", field->Hero.x,
                        field->Hero.z, figures.Health, figures.MaxHealth, field->Reach);
    auto* healths = ListOf<HealthComponent>(*entities);
    auto* placements = ListOf<PlacementComponent>(*entities);
    auto* behaviours = ListOf<EnemyBehaviourComponent>(*entities);
    if (healths && placements && behaviours) {
        int32_t shown = 0;
        int32_t total = 0;
        for (const int32_t id : behaviours->EntityIds()) {
            if (!healths->Contains(id)) continue;
            ++total;
            // The total is raised before this limit. With 20 demons, 12 are described and the
            // closing count still says 20.
            if (shown++ >= 12) continue;
            // A demon without a place is shown at the origin, and its distance is measured from
            // there.
            const Vector3 at = placements->Contains(id) ? (*placements)[id].position : Vector3{};
            const auto& stats = (*behaviours)[id].stats;
            const float away = Vector2{at.x - field->Hero.x, at.z - field->Hero.z}.Length();
            // The counter has already been raised, so 1 marks the first demon, which opens the
            // list with a semicolon.
            text += fmt::format("{}demon {} {} at ({:.1f}, {:.1f}, {:.1f}), {:.1f} m away, health {}",
                                shown == 1 ? "; " : ", ", id, stats ? stats->Name : std::string("?"), at.x, at.y, at.z,
                                away, (*healths)[id].health);
            // What it is about: its target, and whether it walks or strikes.
            const Entity entity = entities->GetEntity(id);
            if (const auto* target = entity.TryGet<TargetComponent>())
                text += fmt::format(" at {}", target->targetEntity.id);
            if (entity.Has<NavigationComponent>()) text += " walking";
            if (entity.Has<AttackComponent>()) text += " striking";
        }
        text += fmt::format("; {} demons with health", total);
    }
    // The army that could reach them: where each minion stands and what it is about.
    if (auto* minions = ListOf<MinionBehaviourComponent>(*entities); minions && healths && placements) {
        int32_t shown = 0;
        for (const int32_t id : minions->EntityIds()) {
            // The counter is raised last in the condition, so a minion without health or place
            // does not use up one of the 12.
            if (!healths->Contains(id) || !placements->Contains(id) || shown++ >= 12) continue;
            const Vector3 at = (*placements)[id].position;
            const auto& minion = (*minions)[id];
            const float away = Vector2{at.x - field->Hero.x, at.z - field->Hero.z}.Length();
            text += fmt::format("{}minion {} {} at ({:.1f}, {:.1f}), {:.1f} m away, health {}, {}",
                                shown == 1 ? "; " : ", ", id, minion.stats ? minion.stats->Name : std::string("?"),
                                at.x, at.z, away, (*healths)[id].health, EnumName(minion.minionState));
        }
        // This is the length of the whole list, including minions skipped above, whereas the
        // demons' total counts only those with health.
        text += fmt::format("; {} minions", minions->Count());
    }
    text += fmt::format("; {} objectives, {} drops", field->Objectives.size(), field->Drops.size());
    return text;
}

}  // namespace Tarnwick
