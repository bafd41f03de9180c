/*
 * Drives each hex through a repeating cycle: cooldown, an optional charging phase for projectiles
 * that aim, waiting for a target, and casting. The HexComponent carries the state, the countdown,
 * the target list and the remaining shot timings between runs, while HexStats supplies the
 * settings. A run first moves the hex to its owner, then handles one state, so a state set inside
 * the switch acts from the next run. An area hex places its bombardment once as the cast starts,
 * and projectiles leave one by one as their timings run out. ResetHex then sets the next cooldown
 * and restarts the HUD timer.
 */
#include "battle/systems/HexSystem.h"

#include <algorithm>

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/world/Targeting.h"
#include "framework/logging/Log.h"
#include "platform/scene/Transform.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

// Null stands for a hex with no projectile or one that does not aim. Such a hex skips the Charging
// state.
const AimingStats* AimingOf(const HexStats& stats) {
    const auto& projectile = stats.GetProjectile();
    return projectile ? projectile->AimingStats.Get() : nullptr;
}

/// The key of the current evolution's shells, shared with the stats that hold it.
Ref<const std::string> ProjectileAddressableOf(const Ref<HexStats>& stats) {
    // ByEvolution has to return one of the stats' own strings by reference, since its address is
    // kept in the Ref and a temporary would be gone after the return.
    const std::string& key = ByEvolution(stats->Evolution, stats->ProjectileAddressable,
                                         stats->EvolvedProjectileAddressable1, stats->EvolvedProjectileAddressable2);
    return Ref<const std::string>(&key, stats.Get());
}

Entity FirstTarget(const HexComponent& hex) {
    return hex.targets.empty() ? Entity::None : hex.targets.front().first;
}

}  // namespace

void HexSystem::RunMethod(int32_t entityId, HexComponent& hex) {
    const Entity entity = GetEntity(entityId);
    if (!SyncWithOwner(entity)) return;
    // The placement is passed by value after the sync, so the whole run works from the place the
    // owner has now.
    ProcessHexes(entity, hex, entity.Get<PlacementComponent>());
}

// Returns false only when the owner is gone, and the hex is then marked for deletion. A hex
// without an OwnerComponent stays in its own place and runs on.
bool HexSystem::SyncWithOwner(Entity entity) {
    const auto* owner = entity.TryGet<OwnerComponent>();
    if (!owner) return true;
    if (!owner->owner.Exists()) {
        entity.MarkForDeletion();
        return false;
    }
    if (const auto* followed = owner->owner.TryGet<PlacementComponent>()) {
        auto& placement = entity.Get<PlacementComponent>();
        placement.position = followed->position;
        placement.orientation = followed->orientation;
    }
    return true;
}

void HexSystem::ProcessHexes(Entity entity, HexComponent& hex, PlacementComponent placement) {
    const HexStats& stats = *hex.stats;
    if (hex.state == HexProgressState::NotInitialized) {
        hex.state = HexProgressState::OnCooldown;
        hud.RestartHexTimer(stats.Id, hex.cooldown);
    }
    // Counts down in every state, so it drops below zero while the hex waits or casts. The HUD
    // gets the value clamped at 0, and ResetHex overwrites the rest.
    hex.cooldown -= DeltaTime();
    const float shown = std::max(hex.cooldown, 0.f);

    switch (hex.state) {
        case HexProgressState::NotInitialized: break;
        case HexProgressState::OnCooldown:
            hud.AdvanceHexTimer(stats.Id, shown);
            if (const auto* aiming = AimingOf(stats)) {
                const float firstShot = stats.AttackTimings.empty() ? 0 : stats.AttackTimings.front();
                // Charging starts early enough to take in the wait for the first shot. With a
                // charge of 1.5 seconds and a first shot 0.5 seconds into the cast, it starts when
                // 1 second of cooldown is left.
                if (hex.cooldown <= aiming->ChargingDuration - firstShot) {
                    TryStartAimProjectile(entity, hex, FirstTarget(hex));
                    // The aim has just started with the target list as it stood. A delay of 0
                    // makes the next run look for targets at once.
                    hex.recalculateTargetDelay = 0;
                    hex.state = HexProgressState::Charging;
                }
            } else if (hex.cooldown <= 0) {
                hex.recalculateTargetDelay = 0;
                hud.DisableHexTimer(stats.Id);
                hex.state = HexProgressState::ReadyToCast;
            }
            break;
        case HexProgressState::Charging:
            hud.AdvanceHexTimer(stats.Id, shown);
            TryAimProjectile(entity, hex, FirstTarget(hex));
            CountTargetDelay(entity, hex, placement);
            if (hex.cooldown <= 0) {
                hud.DisableHexTimer(stats.Id);
                hex.state = HexProgressState::ReadyToCast;
            }
            break;
        case HexProgressState::ReadyToCast: WaitToCast(entity, hex, placement); break;
        case HexProgressState::StartCasting:
            // Into the room of the last cast's timings: a hex casts every few seconds for the whole battle.
            if (stats.AttackTimings.empty()) {
                // Stats without timings still need one entry here, or the cast would have no shot
                // to count and could not end.
                hex.attackTimings.assign(1, 0.01f);
            } else {
                hex.attackTimings.assign(stats.AttackTimings.begin(), stats.AttackTimings.end());
            }
            TryCastAoe(entity, hex);
            hex.state = HexProgressState::Casting;
            break;
        case HexProgressState::Casting:
            if (RunHexAttackingLogic(entity, hex, placement)) {
                ResetHex(hex);
                hex.state = HexProgressState::OnCooldown;
            }
            break;
    }
}

void HexSystem::WaitToCast(Entity entity, HexComponent& hex, const PlacementComponent& placement) {
    CountTargetDelay(entity, hex, placement);
    if (!hex.stats->DisableProjectileTargeting) {
        const Entity target = FirstTarget(hex);
        const auto* spot = target.Exists() ? target.TryGet<PlacementComponent>() : nullptr;
        // A hex that needs a target stays in ReadyToCast until one is in range. Both sides are
        // squares: with AttackRangeSqr at 25, a target 4 away gives 16 and passes.
        if (!spot || Vector3::DistanceSquared(spot->position, placement.position) > hex.stats->AttackRangeSqr) return;
        ReplaceSafely(entity, TargetComponent{target, spot->position, 1});
    }
    hex.state = HexProgressState::StartCasting;
}

void HexSystem::CountTargetDelay(Entity entity, HexComponent& hex, const PlacementComponent& placement) {
    hex.recalculateTargetDelay -= DeltaTime();
    // A delay of 0 or less searches in this same run, which is how the state changes force a fresh
    // search.
    if (hex.recalculateTargetDelay > 0) return;
    hex.recalculateTargetDelay = RECALCULATE_TARGET_INTERVAL;
    RecalculateTargets(entity, hex, placement.position);
}

void HexSystem::RecalculateTargets(Entity entity, HexComponent& hex, Vector3 position) {
    const HexStats& stats = *hex.stats;
    const auto shots = static_cast<int32_t>(stats.AttackTimings.size());
    const auto& projectile = stats.GetProjectile();
    // Only the first status of the projectile decides whether the hex targets as a curse.
    const auto curse = projectile && !projectile->StatusesApplyOnAttack.empty()
                           ? As<CurseSource>(projectile->StatusesApplyOnAttack.front())
                           : nullptr;
    if (curse) {
        // Cursed units are not cursed twice.
        if (curse->TargetingIgnoresCurseComponent) {
            // With the flag set, units that already carry a curse stay eligible. The other branch
            // leaves them out.
            targeting.GetKNearestEnemiesWithoutComponent<DestructibleBehaviourComponent>(position, stats.AttackRangeSqr,
                                                                                         shots, hex.targets);
        } else {
            targeting.GetKNearestEnemiesWithoutComponent<DestructibleBehaviourComponent, CurseComponent>(
                position, stats.AttackRangeSqr, shots, hex.targets, EnemyTargetingFlags::OnNavmesh);
        }
    } else {
        const Target nearest = targeting.GetNearestEnemy(position);
        const bool unchanged =
            std::ssize(hex.targets) == shots && shots > 0 && hex.targets.front().first.id == nearest.first.id;
        // Without a curse every shot gets the same enemy: three timings give three copies of the
        // nearest one.
        if (!unchanged) hex.targets.assign(shots, nearest);
    }
    if (hex.targets.empty()) return;
    const auto& [target, distance] = hex.targets.front();
    // The distance in a target entry is a square, as it is compared with AttackRangeSqr. When the
    // first target fails here, the entity keeps the TargetComponent it had.
    if (target.IsNone() || distance > stats.AttackRangeSqr || !target.Exists()) return;
    if (const auto spot = TryGetPosition(target)) ReplaceSafely(entity, TargetComponent{target, *spot, 1});
}

Vector3 HexSystem::GetAimingDirection(Entity entity, const HexStats& stats, Entity target) {
    const auto& placement = entity.Get<PlacementComponent>();
    // Without a target to aim at, the hex points where it faces, which SyncWithOwner has copied
    // from the owner.
    if (stats.DisableProjectileTargeting || !target.Exists()) return placement.orientation;
    const auto spot = TryGetPosition(target);
    return spot ? DirectionTo(placement.position, *spot) : placement.orientation;
}

void HexSystem::TryStartAimProjectile(Entity entity, const HexComponent& hex, Entity target) {
    const auto* aiming = AimingOf(*hex.stats);
    if (!aiming || entity.Has<AimingComponent>()) return;
    const auto* owner = entity.TryGet<OwnerComponent>();
    auto* ownerVisual = owner && owner->owner.Exists() ? VisualOf(owner->owner) : nullptr;
    // The aim hangs on the owner's transform, so without a visual there is none. The hex still
    // charges and casts, because its state does not depend on the aim.
    if (!ownerVisual) return;
    AimingComponent aim;
    aim.AimingVisualAddressable = aiming->AimingVisualAddressable;
    // The aim may not outlast the cooldown: a charge of 1.5 seconds started with 1 second left is
    // shown for 1.
    aim.ChargingDuration = std::min(aiming->ChargingDuration, hex.cooldown);
    aim.Direction = GetAimingDirection(entity, *hex.stats, target);
    aim.OwnerTransform = Ref<Transform>(ownerVisual->GetTransform());
    AddSafely(entity, std::move(aim));
}

void HexSystem::TryAimProjectile(Entity entity, HexComponent& hex, Entity target) {
    if (!AimingOf(*hex.stats)) return;
    auto* aim = entity.TryGet<AimingComponent>();
    if (!aim) return;
    aim->Direction = GetAimingDirection(entity, *hex.stats, target);
    // Kept in the hex because ResetHex adds it to the next cooldown once the cast is over.
    if (aim->Visual) hex.aimDischargingDuration = aim->Visual->DischargingDuration();
}

int32_t HexSystem::DamageOf(const HexStats& stats) const {
    // The fraction is cut off, so an attack of 0.9 counts as 0. That is logged, and the cast goes
    // on with 0 damage.
    const int32_t damage = Math::TruncateToInt(stats.Attack);
    if (damage == 0) {
        const auto& hero = playerLookup.Entity();
        const float multiplier =
            hero.Exists() && hero.Has<PlayerBehaviourComponent>() ? playerLookup.Stats()->HexDamageMultiplier : 0;
        Log::Error(Format("Hex {0} deals 0 damage. Hex damage mult: {1}", stats.Name, multiplier));
    }
    return damage;
}

void HexSystem::TryCastAoe(Entity entity, const HexComponent& hex) {
    const HexStats& stats = *hex.stats;
    const auto& area = stats.GetAoe();
    if (!area) return;
    // This component also carries the area's statuses. TriggerShot changes only the damage in an
    // existing one, so they survive shots of the same hex.
    ReplaceSafely(entity, DamagingComponent{DamageOf(stats), 0, stats.Element, area->StatusesApplyOnAttack, 0, 0});
    ReplaceSafely(entity, BombardmentComponent(area, stats.AttackTimings, area->VisualDuration,
                                               stats.AoeAccuracyMinRange, stats.AoeAccuracyMaxRange,
                                               stats.ProjectileTime, ProjectileAddressableOf(hex.stats), false, true));
}

bool HexSystem::RunHexAttackingLogic(Entity entity, HexComponent& hex, const PlacementComponent& placement) {
    const HexStats& stats = *hex.stats;
    bool anyShot = false;
    for (size_t shot = 0; shot < hex.attackTimings.size(); ++shot) {
        float& timing = hex.attackTimings[shot];
        if (timing <= 0) continue;
        // All timings run side by side from the start of the cast, not one after another: 0.2 and
        // 0.5 fire 0.3 seconds apart. One at zero or below has already fired and is skipped above.
        timing -= DeltaTime();
        if (timing > 0) continue;
        // Searches again right before the shot, whatever is left of the target delay, so the shot
        // does not go by an old list.
        RecalculateTargets(entity, hex, placement.position);
        if (stats.GetProjectile()) {
            const Entity target = stats.DisableProjectileTargeting ? Entity::None : ChooseTarget(entity, hex, shot);
            if (!target.IsNone() || stats.DisableProjectileTargeting) TriggerShot(entity, hex, target);
        }
        // A shot that found no target counts too. Otherwise the total would never reach the number
        // of timings and the hex would stay in Casting.
        ++hex.firedShotsCount;
        anyShot = true;
    }
    return anyShot && hex.firedShotsCount == std::ssize(hex.attackTimings);
}

Entity HexSystem::ChooseTarget(Entity entity, const HexComponent& hex, size_t shot) {
    // With an empty list the last TargetComponent serves, as long as its entity still exists.
    if (hex.targets.empty()) {
        const auto* target = entity.TryGet<TargetComponent>();
        return target && target->targetEntity.Exists() ? target->targetEntity : Entity::None;
    }
    // Shots wrap around a short list: three shots at two targets hit the first, the second and the
    // first again.
    return hex.targets[shot % hex.targets.size()].first;
}

void HexSystem::TriggerShot(Entity entity, const HexComponent& hex, Entity target) {
    const HexStats& stats = *hex.stats;
    // Read through without a check below, so the caller has to make sure that the hex has a
    // projectile.
    const Ref<ProjectileStats> projectile = stats.GetProjectile();
    const int32_t damage = DamageOf(stats);
    if (auto* damaging = entity.TryGet<DamagingComponent>()) {
        damaging->damage = damage;
    } else {
        ReplaceSafely(entity, DamagingComponent{damage, 0, stats.Element});
    }
    if (projectile->Generator) {
        const auto* placement = entity.TryGet<PlacementComponent>();
        // An untargeted hex fires along its facing. A targeted one needs the target's position,
        // and without it nothing is launched, though the sound below still plays.
        if (stats.DisableProjectileTargeting && placement) {
            projectile->Generator->Trigger(entity, projectile, placement->orientation);
        } else if (const auto spot = TryGetPosition(target)) {
            projectile->Generator->Trigger(entity, projectile, AttackComponent{}, TargetComponent{target, *spot, 1});
        }
    }
    const auto* owner = entity.TryGet<OwnerComponent>();
    if (auto* visual = owner && owner->owner.Exists() ? VisualOf(owner->owner) : nullptr) {
        visual->PlaySfx(stats.GetWeaponSound());
    }
}

void HexSystem::ResetHex(HexComponent& hex) {
    const HexStats& stats = *hex.stats;
    float charge = 0;
    if (const auto* aiming = AimingOf(stats)) {
        charge = aiming->ChargingDuration;
    } else {
        hex.aimDischargingDuration = 0;
    }
    const float castTail = stats.GetAoe() ? stats.ProjectileTime + 0.1f : 0.1f;
    // The longest need wins. With an AttackDuration of 1, a charge of 1.5 and a discharge of 0.5,
    // the aim needs 2.1 seconds and sets the cooldown. An AttackDuration of 4 would win instead.
    hex.cooldown = std::max({stats.AttackDuration, charge + hex.aimDischargingDuration + 0.1f, castTail});
    // The end of a cast is found by an exact match with the number of timings, so a count left
    // over from this cast would break the next one.
    hex.firedShotsCount = 0;
    hex.recalculateTargetDelay = 0;
    hud.RestartHexTimer(stats.Id, hex.cooldown);
}

}  // namespace Tarnwick
