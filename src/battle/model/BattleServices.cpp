/*
 * Works out facts about battle entities from the components they carry, and adds up the damage
 * they deal and take. The description and stat helpers probe an entity for one component after
 * another and use the first one present, so the order of the probes decides the answer for an
 * entity that carries several. Both damage sums go through Credit, which skips hits without a
 * usable owner. The screen test stands apart: it needs only the four corners last shown.
 */
#include "battle/model/BattleServices.h"

#include "battle/model/StatsCache.h"
#include "ecs/EcsTools.h"
#include "framework/logging/Log.h"
#include "platform/scene/Transform.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

// An owner id of 0 means that nobody is credited. The sum stops at the limit of int32_t instead of
// wrapping to a negative number in a long battle.
void Credit(DamageStatistics& sums, const StatisticComponent* owner, int32_t damage) {
    if (!owner || owner->ownerDefinitionId == 0) return;
    int32_t& sum = sums[{owner->abilityType, owner->ownerDefinitionId}];
    sum = Numeric::SaturatingAdd(sum, damage);
}

std::string DescribeKind(Entity entity) {
    const auto named = [](const char* kind, const auto& stats) {
        return Format("{0} {1}-{2}", kind, stats->Id, stats->Name);
    };
    if (entity.Has<PlayerBehaviourComponent>()) return "Player";
    if (const auto* minion = entity.TryGet<MinionBehaviourComponent>()) return named("Minion", minion->stats);
    if (const auto* enemy = entity.TryGet<EnemyBehaviourComponent>()) return named("Enemy", enemy->stats);
    if (const auto* shot = entity.TryGet<ProjectileComponent>()) return Format("Projectile {0}", shot->stats->Id);
    if (const auto* hex = entity.TryGet<HexComponent>()) return named("Hex", hex->stats);
    if (const auto* aura = entity.TryGet<AuraSourceComponent>()) return "Aura " + aura->AuraStats->Name;
    if (const auto* area = entity.TryGet<AoeComponent>()) return named("AoE", area->AoeStats);
    if (const auto* prop = entity.TryGet<DestructibleBehaviourComponent>()) return named("Destructible", prop->stats);
    // Listing the component names tells a reader of the log what the entity is made of when no
    // probe above matched.
    return "Unrecognized type containing: " +
           JoinValues(",", EcsTools::DumpEntityContent(entity, entity.EntityManager()).Keys());
}

}  // namespace

bool ScreenFootprint::Contains(Vector3 point) const {
    if (!known) return true;
    // Within a convex edge exactly when the point lies on the same side of each of its sides.
    const Vector2 at = point.XZ();
    bool left = false;
    bool right = false;
    // The sign of the cross product tells on which side of a corner-to-corner line the point lies.
    // With corners (0,0), (4,0), (4,4), (0,4), the point (2,1) gives 4, 8, 12 and 8, so it is
    // inside; (5,1) gives 4 and then -4, so it is outside. A zero sets neither flag, which keeps
    // the edges in, and testing for mixed signs makes the corners' direction irrelevant.
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 from = corners[i];
        // The remainder closes the outline, joining the last corner to the first.
        const Vector2 side = corners[(i + 1) % corners.size()] - from;
        const Vector2 toPoint = at - from;
        const float cross = side.x * toPoint.y - side.y * toPoint.x;
        left = left || cross > 0;
        right = right || cross < 0;
    }
    return !(left && right);
}

Placement Placement::Of(const Transform& transform) {
    return {transform.GetPosition(), transform.GetEulerAngles()};
}

// Adds to the damage done only; unlike AddStatistic, it leaves the target's damage received
// untouched.
void StatisticManager::AddDamageDoneStatistic(const StatisticComponent& attacker, int32_t damageDone, Entity target) {
    if (!target.Has<InvulnerabilityStatusComponent>()) Credit(playerDamageDoneStatistics, &attacker, damageDone);
}

void StatisticManager::AddStatistic(Entity attacker, int32_t damageDone, Entity target) {
    if (target.Has<InvulnerabilityStatusComponent>()) return;
    // Either side may lack a StatisticComponent, and the other is still credited.
    Credit(playerDamageDoneStatistics, attacker.TryGet<StatisticComponent>(), damageDone);
    Credit(damageReceivedStatistics, target.TryGet<StatisticComponent>(), damageDone);
}

std::string EntityTools::EntityCustomDescriptor(Entity entity) {
    return Format(" Entity {0}-{1} {2}", entity.id, entity.version, DescribeKind(entity));
}

DamagingComponent GeneratorTools::GetDamaging(Entity source) {
    const auto from = [](const AUnitStats& stats, int32_t damage, float chance, float multiplier) {
        return DamagingComponent{damage, stats.Force, stats.Element, stats.StatusesApplyOnAttack, chance, multiplier};
    };
    // Comes first, so that an entity with its own record hits with those numbers even if it is
    // also a unit.
    if (const auto* damaging = source.TryGet<DamagingComponent>()) return *damaging;
    if (const auto* enemy = source.TryGet<EnemyBehaviourComponent>()) {
        // An enemy's power is scaled here, so 10 at a multiplier of 1.5 hits for 15. The two zeros
        // leave it without critical chance or multiplier.
        return from(*enemy->stats,
                    Numeric::ToInt(enemy->scalingMultiplier * static_cast<float>(enemy->stats->AttackPower)), 0, 0);
    }
    if (const auto* minion = source.TryGet<MinionBehaviourComponent>()) {
        const MinionStats& stats = *minion->stats;
        return from(stats, stats.AttackGetter(), stats.CriticalChance, stats.CriticalMultiplier);
    }
    if (const auto* player = source.TryGet<PlayerBehaviourComponent>()) {
        const PlayerStats& stats = *player->stats;
        return from(stats, stats.Attack, stats.CriticalChance, stats.CriticalMultiplier);
    }
    return {};
}

bool GeneratorTools::TryGetMaxHealth(Entity source, const IStatsCache& stats, MaxHealth& result) {
    const auto found = [&](const AUnitStats& original, const AUnitStats& live) {
        result = {static_cast<float>(original.Health), static_cast<float>(live.Health)};
        return true;
    };
    // An enemy has no separate default, so both values come from the same stats and are equal.
    if (const auto* enemy = source.TryGet<EnemyBehaviourComponent>()) return found(*enemy->stats, *enemy->stats);
    if (const auto* minion = source.TryGet<MinionBehaviourComponent>()) {
        // The minion's id must have an entry in DefaultMinions, which holds the values to compare
        // the live ones with.
        return found(*stats.DefaultMinions.at(minion->stats->Id), *minion->stats);
    }
    if (source.Has<PlayerBehaviourComponent>()) return found(*stats.DefaultPlayer, *stats.Player);
    Log::Error("Max health not found");
    // Resets both values to 1, the defaults of MaxHealth, so nothing from an earlier call stays in
    // the result.
    result = {};
    return false;
}

bool GeneratorTools::TryGetAttackStats(Entity source, Ref<IAttackStats>& attackStats) {
    // Cleared first, so that an entity that is no unit leaves none behind and the final test
    // returns false.
    attackStats = nullptr;
    if (const auto* enemy = source.TryGet<EnemyBehaviourComponent>()) {
        // These are the enemy's stats as they stand, without the scalingMultiplier that
        // GetDamaging applies.
        attackStats = enemy->stats;
    } else if (const auto* minion = source.TryGet<MinionBehaviourComponent>()) {
        attackStats = minion->stats;
    } else if (const auto* player = source.TryGet<PlayerBehaviourComponent>()) {
        attackStats = player->stats;
    }
    return attackStats != nullptr;
}

}  // namespace Tarnwick
