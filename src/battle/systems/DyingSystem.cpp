#include "battle/systems/DyingSystem.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/combat/DropResolver.h"
#include "battle/combat/StatusManager.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/hud/HealthBar.h"
#include "battle/model/BattleServices.h"
#include "battle/model/UnitReactions.h"
#include "battle/model/components/DropComponents.h"
#include "battle/systems/TrashSystem.h"
#include "battle/systems/UnitParts.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/visuals/effects/Players.h"
#include "battle/world/Targeting.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/Diagnostics.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

// Strings once, not for each death.
const std::string MINION_DEATH_PARTICLE = "MinionDeathParticle";
const std::string BOSS_DEATH_PARTICLE = "VFX_BossDeathParticle";
const std::string DEMON_DEATH_PARTICLE = "VFX_DemonDeathParticle";

Vector3 WorldPosition(const AVisualComponent& visual) {
    return visual.GetTransform()->GetPosition();
}

}  // namespace

void DyingSystem::Run() {
    // A frame's share of bursts holds over all of its passes: a frame cut by a fixed step's due time runs the system
    // once in each, and the frame in which a crowd's bodies go is mostly cut so, the next demons placed in its later
    // pass.
    if (frameEnded) burstsStarted = 0;
    frameEnded = runContext.IsLastPassOfFrame();
    delta = DeltaTime();
    // A pass that takes a crowd's bodies away starts none: the next demons are placed in that frame too.
    if (CrowdGoesNow()) burstsStarted = BurstsStartedPerFrame;
    StartPendingBursts();
    ACommonEntitySystem::Run();
    AskAheadForRefillBars();
}

void DyingSystem::RunMethod(int32_t entityId, DyingComponent& dying) {
    const Entity unit = GetEntity(entityId);
    dying.duration -= delta;
    auto* visual = VisualOf(entityId);

    if (!dying.deathStarted) {
        dying.deathStarted = true;
        if (visual) visual->PlaySfx("Death");
        UnitReactions::Raise(ReactionEvent::OnDeathStarted, unit, dying.killerEntity);
    }
    if (auto* placement = placements.TryGet(entityId); placement && visual) {
        placement->position = WorldPosition(*visual);
    }
    // A prop leaves its loot as it breaks.
    if (dying.generateLoot && props.Contains(entityId)) {
        dying.generateLoot = false;
        ResolveDestructibleDropAndReward(unit);
    }
    if (dying.duration > 0) {
        // A body that goes in the next frame has its figure asked for in this one: it lay out of the cache, and a
        // crowd's bodies go together.
        if (visual && dying.duration <= delta) {
            visual->GetFootprint().AskFor();
            NoteRefillBar(unit);
        }
        return;
    }

    RaiseDeathReactions(unit, dying.killerEntity);
    if (navigations.Contains(entityId)) navigations.Remove(unit);

    if (minions.Contains(entityId)) {
        unit.LateRemove<DyingComponent>();
        EndMinion(unit);
        const auto* own = unit.TryGet<PermanentDeathComponent>();
        const bool permanent = own ? own->permanentDeath : minions[entityId].stats->PermanentDeath;
        if (own && own->permanentDeath) unit.TryRemove<PermanentDeathComponent>();
        if (!permanent) return;
    } else if (enemies.Contains(entityId)) {
        EndEnemy(unit, dying);
    } else if (props.Contains(entityId)) {
        if (!EndDestructible(unit)) return;
    }

    // The hero lies where it fell until the director revives it.
    if (players.Contains(entityId)) return FireMinionDeathEffect(unit);
    unit.MarkForDeletion();
}

bool DyingSystem::CrowdGoesNow() const {
    int32_t going = 0;
    for (const DyingComponent& dying : dyings.Values()) {
        if (dying.duration - delta <= 0 && ++going >= TrashSystem::CrowdGoing) return true;
    }
    return false;
}

AVisualComponent* DyingSystem::VisualOf(int32_t entityId) const {
    const Ref<AVisualComponent>* stored = visuals.Find(entityId);
    return stored ? UnitParts::Present(*stored) : nullptr;
}

void DyingSystem::RaiseDeathReactions(Entity unit, Entity killer) const {
    UnitReactions::Raise(ReactionEvent::OnDeath, unit, killer);
    if (killer.Exists()) UnitReactions::Raise(ReactionEvent::OnKill, killer);
    const auto* claim = unit.TryGet<ExclusiveTargetComponent>();
    if (claim && !(claim->attacker == killer) && claim->attacker.Exists()) {
        UnitReactions::Raise(ReactionEvent::OnKill, claim->attacker);
    }
}

void DyingSystem::EndMinion(Entity minion) {
    const auto& stats = *minion.Get<MinionBehaviourComponent>().stats;
    if (auto* visual = VisualOf(minion.id)) {
        if (stats.ResurrectsInPlace) {
            if (StopEffect(minion, "TauntEffect") && visual->HasAttackHitbox()) {
                visual->AttackHitbox()->SetActive(false);
            }
        } else {
            visual->GetSceneObject()->SetActive(false);
        }
    }
    FireMinionDeathEffect(minion);
    statusManager.RemoveAllStatuses(minion);
}

void DyingSystem::EndEnemy(Entity enemy, DyingComponent& dying) {
    if (const auto* curse = curses.TryGet(enemy.id)) {
        if (curse->ReactionOnDeath) curse->ReactionOnDeath->React(playerLookup.Entity(), enemy);
        enemy.TryRemove<CurseComponent>();
    }
    if (dying.generateLoot) ResolveEntityDropAndReward(enemy);
    // Only what a spawn run counted is counted off: bosses, called enemies and placed ones never were.
    if (counted.Contains(enemy.id) && directorLookup.GameDirector().Exists()) {
        counted.Remove(enemy);
        GameDirectorStateComponent& director = directorLookup.State();
        --director.enemyCount;
        if (const auto* limit = enemy.TryGet<LimitLootComponent>(); limit && limit->doesntCountAsKill) {
            ++director.enemiesGoneUncounted;
        }
    }
    FireEnemyDeathEffect(enemy);
}

bool DyingSystem::EndDestructible(Entity prop) {
    if (!prop.Get<DestructibleBehaviourComponent>().stats->Respawnable) {
        FireDestructibleDeathEffect(prop);
        return true;
    }
    if (auto* visual = VisualOf(prop.id)) visual->GetSceneObject()->SetActive(false);
    prop.LateRemove<DyingComponent>();
    statusManager.RemoveAllStatuses(prop);
    return false;
}

void DyingSystem::ResolveEntityDropAndReward(Entity enemy) {
    const auto stats = enemies[enemy.id].stats;
    const float gold = random.NextFloat(stats->DropGoldMin, stats->DropGoldMax);
    AfterDrops(dropResolver.ResolveDrops(enemy, stats->DropXp, gold, stats->Drops));
}

void DyingSystem::ResolveDestructibleDropAndReward(Entity prop) {
    const auto stats = prop.Get<DestructibleBehaviourComponent>().stats;
    const float gold = random.NextFloat(stats->DropGoldMin, stats->DropGoldMax);
    AfterDrops(dropResolver.ResolveDrops(prop, 0, gold, stats->Drops));
}

void DyingSystem::AfterDrops(const Task<>& drops) {
    // Drops from loaded pools lie before the call returns, and need no task to wait for them.
    if (!drops.IsCompleted()) {
        MarkDropsOnceLaid(drops);
    } else if (drops.IsCompletedSuccessfully()) {
        targetingMatrix.IsChangeInCollectables = true;
    }
}

Task<> DyingSystem::MarkDropsOnceLaid(Task<> drops) {
    co_await drops;
    targetingMatrix.IsChangeInCollectables = true;
}

void DyingSystem::FireMinionDeathEffect(Entity unit) {
    const auto* visual = VisualOf(unit.id);
    if (!visual || dynamic_cast<const PlayerVisualComponent*>(visual) || visual->SuppressesDeathEffect()) return;
    StartDeathParticle(MINION_DEATH_PARTICLE, WorldPosition(*visual), false);
}

void DyingSystem::FireEnemyDeathEffect(Entity enemy) {
    const auto* visual = VisualOf(enemy.id);
    if (!visual || visual->SuppressesDeathEffect()) return;
    const bool boss = static_cast<bool>(visual->Boss);
    StartDeathParticle(boss ? BOSS_DEATH_PARTICLE : DEMON_DEATH_PARTICLE, WorldPosition(*visual), !boss);
}

void DyingSystem::FireDestructibleDeathEffect(Entity prop) {
    auto* visual = UnitTools::VisualOf<DestructibleVisualComponent>(prop);
    if (!visual || visual->SuppressesDeathEffect() || visual->DeathVfx.empty()) return;
    StartDeathParticle(visual->DeathVfx, WorldPosition(*visual), true, visual);
}

void DyingSystem::StartDeathParticle(const std::string& key, Vector3 position, bool withSound,
                                     const Ref<Component>& keyHolder) {
    if (firstPending == pendingEnd && burstsStarted < BurstsStartedPerFrame) {
        ++burstsStarted;
        return StartDeathParticleNow(key, position, withSound);
    }
    if (pendingEnd == pendingBursts.size()) pendingBursts.emplace_back();
    pendingBursts[pendingEnd++] = {.key = &key, .keyHolder = keyHolder, .position = position, .withSound = withSound};
}

void DyingSystem::StartPendingBursts() {
    for (; firstPending < pendingEnd && burstsStarted < BurstsStartedPerFrame; ++burstsStarted) {
        PendingBurst& pending = pendingBursts[firstPending++];
        StartDeathParticleNow(*pending.key, pending.position, pending.withSound);
        pending.keyHolder = nullptr;
    }
    if (firstPending == pendingEnd) firstPending = pendingEnd = 0;
}

void DyingSystem::StartDeathParticleNow(const std::string& key, Vector3 position, bool withSound) {
    try {
        if (const auto particle = poolManager.SpawnLoaded<DeathParticle>(key, position)) {
            return PlayDeathParticle(*particle, withSound);
        }
    } catch (...) {
        // A burst is only a show. As one started in a task of its own, one that fails is logged and the death goes on:
        // thrown out of the frame, it would leave the unit dying, to raise its death and drop its loot again next
        // frame.
        Diagnostics::ReportException(std::current_exception(), "A death's burst");
        return;
    }
    SpawnDeathParticle(key, position, withSound);
}

Task<> DyingSystem::SpawnDeathParticle(std::string key, Vector3 position, bool withSound) {
    const auto particle = co_await poolManager.SpawnAsync<DeathParticle>(std::move(key), position);
    if (particle) PlayDeathParticle(*particle, withSound);
}

void DyingSystem::PlayDeathParticle(DeathParticle& particle, bool withSound) {
    particle.StartAnimation();
    if (withSound) particle.PlaySound();
}

void DyingSystem::NoteRefillBar(Entity enemy) {
    if (!counted.Contains(enemy.id)) return;
    const auto* anchor = enemy.TryGet<HealthBarAnchorComponent>();
    const auto bar = anchor ? As<HealthBar>(anchor->healthBar) : nullptr;
    if (!bar || bar->AssignedKey().empty()) return;
    const std::string& key = bar->AssignedKey();
    const auto kind = std::ranges::find_if(refillBars, [&](const RefillBars& noted) { return *noted.key == key; });
    if (kind != refillBars.end()) {
        ++kind->count;
    } else if (refillBars.size() < MaxRefillBarKinds) {
        refillBars.push_back({&key, 1});
    }
}

void DyingSystem::AskAheadForRefillBars() {
    // A crowd's own bars go back to their pools over the frames after its bodies, so the demons that fill its places
    // take bars that rested longest; asked for a frame ahead, they are at hand as the wave's figures come out.
    for (const RefillBars& kind : refillBars) poolManager.AskAheadFor(*kind.key, kind.count);
    refillBars.clear();
}

}  // namespace Tarnwick
