/*
 * Lays out volleys of projectiles and sends them off. For most generators a Trigger call settles a
 * place and a base direction, works out a shot for each index, and passes the finished volley to
 * Launch, which creates the projectiles and calls OnLaunched to set them moving. Launch makes what
 * it can within the call and leaves the remainder to a task, in the same order. The chain
 * generator goes its own way and strikes units directly. The curving generator also remembers the
 * projectiles of each shooter, so that they can be halted and redirected later.
 */
#include "battle/behaviours/generators/ProjectileGenerators.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/combat/HitResolver.h"
#include "battle/combat/StatusManager.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/visuals/AnimationCurves.h"
#include "battle/world/Targeting.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "platform/scene/Clock.h"
#include "runtime/Errors.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// From one end of `width` to the other, about 0.
float EvenAngle(int32_t index, int32_t count, float width) {
    // Four shots over a width of 90 get -45, -15, 15 and 45. A single shot goes straight ahead,
    // which also avoids a division by zero.
    return count > 1 ? -width / 2 + static_cast<float>(index) * width / static_cast<float>(count - 1) : 0;
}

/// The heading from which the projectile's angle curve swerves.
void SetLastDirection(Entity projectile, Vector3 direction) {
    auto* visual = VisualOf(projectile);
    // A projectile without a visual, or whose visual has no curves, is passed over silently.
    const auto curves = visual ? visual->GetComponent<ProjectileAnimationCurves>() : nullptr;
    if (curves) curves->LastDirection = direction;
}

/// Ignores where the shooter faces and turns one way only, so that a dispersion of 360 makes a ring.
class AbsoluteProjectileGenerator final : public ASpreadGenerator {
public:
    using ASpreadGenerator::ASpreadGenerator;

private:
    float AngleOf(int32_t index, const ProjectileStats& stats) const override {
        // Divides by the count and not by one less, so that a full circle does not put the last
        // shot on top of the first: four shots over 360 get 0, 90, 180 and 270.
        return static_cast<float>(index) * stats.DispersionAngle / static_cast<float>(stats.BulletCount);
    }
    bool IgnoresDirection(const ProjectileStats&) const override { return true; }
};

/// The dispersion is the width of the whole volley.
class ForwardProjectileGenerator final : public ASpreadGenerator {
public:
    using ASpreadGenerator::ASpreadGenerator;

private:
    float AngleOf(int32_t index, const ProjectileStats& stats) const override {
        return EvenAngle(index, stats.BulletCount, stats.DispersionAngle);
    }
};

/// The dispersion is the angle between neighbours. The fan leans half a step to the left.
class FanProjectileGenerator : public ASpreadGenerator {
public:
    using ASpreadGenerator::ASpreadGenerator;

private:
    float AngleOf(int32_t index, const ProjectileStats& stats) const final {
        // Without this a lone shot would be turned half a step off the aim, by -0.5 times the
        // dispersion.
        if (stats.BulletCount == 1) return 0;
        // Four shots with a dispersion of 10 get -20, -10, 0 and 10; three get -15, -5 and 5. The
        // count is halved as a float, so odd counts keep their half step.
        return (static_cast<float>(index) - static_cast<float>(stats.BulletCount) / 2) * stats.DispersionAngle;
    }
};

// A fan whose projectiles are moved by a boomerang component instead of a plain velocity.
class BoomerangProjectileGenerator final : public FanProjectileGenerator {
public:
    BoomerangProjectileGenerator(Ref<BoomerangProjectileGeneratorDefinition> definition, IEntityFactory& entityFactory)
        : FanProjectileGenerator(entityFactory), boomerangCoefficient(definition->BoomerangCoefficient) {}

private:
    // Replaces the base step without calling it: the velocity goes into the component, and the
    // last direction still has to be set here for the angle curve.
    void OnLaunched(Entity projectile, Entity, const Shot& shot, const ProjectileStats&) override {
        AddSafely(projectile, BoomerangComponent(shot.velocity, 1, boomerangCoefficient));
        SetLastDirection(projectile, shot.facing);
    }

    float boomerangCoefficient;
};

// A fan whose projectiles are created with the flag to explode at their end. Their curves are not
// given a last direction.
class FireworkProjectileGenerator final : public FanProjectileGenerator {
public:
    using FanProjectileGenerator::FanProjectileGenerator;

private:
    bool ExplodesAtItsEnd() const override { return true; }
    void OnLaunched(Entity projectile, Entity, const Shot& shot, const ProjectileStats&) override {
        SetVelocity(projectile, shot.velocity);
    }
};

/// Volley after volley sweeps to and fro about the aim, as far as the dispersion.
class MetronomeProjectileGenerator final : public ASpreadGenerator {
public:
    // A period of 0.01 or less is replaced by 1, which keeps the division in AngleOf away from
    // zero.
    MetronomeProjectileGenerator(Ref<MetronomeProjectileGeneratorDefinition> definition, IEntityFactory& entityFactory)
        : ASpreadGenerator(entityFactory), period(definition->Period > 0.01 ? definition->Period : 1) {}

    using ASpreadGenerator::Trigger;
    // Aims at the target's ground position, where the base class would use the way the shooter
    // faces. The using line above keeps the other forms visible, and this one calls the form that
    // takes a direction.
    void Trigger(Entity shooter, const Ref<ProjectileStats>& stats, const AttackComponent&,
                 const TargetComponent& target) override {
        Trigger(shooter, stats, FlatDirectionTo(PositionOf(shooter), target.groundPosition));
    }

private:
    float AngleOf(int32_t index, const ProjectileStats& stats) const override {
        // The swing follows the clock, not the number of volleys fired; 6.28 is about one full
        // turn in radians. With a dispersion of 30 and a period of 2, it is about 30 at time 0.5
        // and -30 at time 1.5.
        const float swing = stats.DispersionAngle * static_cast<float>(std::sin(6.28 * FrameTime::Now() / period));
        // The separation counts as degrees here. Three shots with a separation of 10 spread over
        // 30, at -15, 0 and 15 from the swing, so neighbours end up 15 apart.
        const float width = static_cast<float>(stats.BulletCount) * stats.LateralSeparation;
        return swing + EvenAngle(index, stats.BulletCount, width);
    }
    // The facing is the direction before it is scaled by speed, whereas the base class uses the
    // velocity for both.
    Shot Aim(Vector3 position, Vector3 base, float angle, float speed) const override {
        const Vector3 direction = Turned(base, angle);
        return {position, direction * speed, direction};
    }
    void OnLaunched(Entity projectile, Entity, const Shot& shot, const ProjectileStats&) override {
        SetVelocity(projectile, shot.velocity);
    }

    float period;
};

/// Fires side by side at the target's place, opening outwards. It cannot fire without a target.
class DefaultProjectileGenerator : public AVolleyGenerator {
public:
    using AVolleyGenerator::AVolleyGenerator;

    void Trigger(Entity shooter, const Ref<ProjectileStats>& stats, const AttackComponent&,
                 const TargetComponent& target) final {
        constexpr float spacing = 0.25f;
        const Vector3 position = PositionOf(shooter);
        const Vector3 aim = FlatDirectionTo(position, target.groundPosition);
        const Vector3 side = Vector3::Cross(aim, Vector3::Up);
        const int32_t count = stats->BulletCount;

        Volley volley;
        for (int32_t i = 0; i < count; ++i) {
            const Vector3 direction = Turned(aim, EvenAngle(i, count, stats->DispersionAngle));
            // The offset falls as the angle rises, so that the outer shots lean away from the
            // middle instead of crossing it. Three shots start at 0.25, 0 and -0.25 along the side
            // vector.
            const float offset = spacing * (static_cast<float>(count - 1) / 2 - static_cast<float>(i));
            volley.Add({position + aim + side * offset, direction * stats->Speed, direction});
        }
        Launch(shooter, stats, volley);
    }
    // Left open to overriding, unlike the other two forms, because the bouncing generator gives it
    // a meaning of its own.
    void Trigger(Entity, const Ref<ProjectileStats>&, Vector3) override { throw NotImplementedException(); }
    void Trigger(Entity, const Ref<ProjectileStats>&, Vector3, Vector3) final { throw NotImplementedException(); }
};

// Fires like the default generator and marks its projectiles with a bounce count. After a hit, the
// direction form of Trigger is called on the projectile itself to send it on; the count is not
// changed here.
class BouncingProjectileGenerator final : public DefaultProjectileGenerator {
public:
    BouncingProjectileGenerator(Ref<BouncingProjectileGeneratorDefinition> definition, IEntityFactory& entityFactory,
                                ITargeting& targeting)
        : DefaultProjectileGenerator(entityFactory), definition(std::move(definition)), targeting(targeting) {}

    using DefaultProjectileGenerator::Trigger;
    /// Here this form gives one of its own projectiles a new heading, after a hit at `contact`.
    void Trigger(Entity projectile, const Ref<ProjectileStats>& stats, Vector3 contact) override {
        if (!VisualOf(projectile)) return Log::Warning("Target visual does not exist.");

        // Bound by reference, so assigning the heading writes straight into the projectile's
        // placement.
        auto& [position, heading] = projectile.Get<PlacementComponent>();
        // When no other enemy can be found, the projectile keeps its old heading. Any strategy but
        // ClosestEnemy reflects.
        heading = definition->DirectionStrategy == DirectionStrategy::ClosestEnemy
                      ? TryGetDirectionFromClosestTarget(contact).value_or(heading)
                      : GetReflectedDirection(position, contact, heading);
        // The heading is normalised first, so that the speed after a bounce is the one in the
        // stats, whatever the length of the heading.
        SetVelocity(projectile, heading.Normalized() * stats->Speed);
        TurnVisual(projectile, heading);
    }

private:
    void OnLaunched(Entity projectile, Entity source, const Shot& shot, const ProjectileStats& stats) override {
        // The base step sets the velocity and the last direction; the bounce count comes on top.
        DefaultProjectileGenerator::OnLaunched(projectile, source, shot, stats);
        AddSafely(projectile, BounceComponent{stats.BounceCount});
    }

    /// Off the surface that faces the target; the heading keeps its height.
    static Vector3 GetReflectedDirection(Vector3 projectilePosition, Vector3 targetPosition, Vector3 direction) {
        // The direction to the target serves as the surface normal. With a normal of (1, 0, 0), a
        // heading of (1, 0, 1) becomes (-1, 0, 1).
        return Vector3::Reflect(direction, DirectionTo(projectilePosition, targetPosition)).WithY(direction.y);
    }

    /// Any of the closest, but for the very nearest, which is taken to be the one just hit.
    std::optional<Vector3> TryGetDirectionFromClosestTarget(Vector3 position) {
        // Asks for one more than configured, because the nearest is dropped below. With a count of
        // zero or less just the nearest is asked for, so nothing remains and the heading stays.
        targeting.GetKNearestEnemies(position, std::max(definition->ClosestEnemyCount, 0) + 1, candidates);
        if (candidates.empty()) return std::nullopt;

        const float hitSqr = std::ranges::min_element(candidates, {}, &Target::second)->second;
        // Distances are squared, hence the squared limit. With squared distances of 1, 9 and 100
        // and a limit of 5, the first goes as the nearest and the last because 100 exceeds 25,
        // which leaves the second. Enemies tied for nearest are dropped together.
        std::erase_if(candidates, [&](const Target& candidate) {
            return candidate.second <= hitSqr || candidate.second > Squared(definition->MaxEnemyDistance);
        });
        // Pick needs a list that is not empty, and the enemy picked may still turn out to have no
        // position.
        const auto next = candidates.empty() ? std::nullopt : TryGetPosition(GlobalRandom.Pick(candidates).first);
        return next ? std::optional(FlatDirectionTo(position, *next)) : std::nullopt;
    }

    Ref<BouncingProjectileGeneratorDefinition> definition;
    ITargeting& targeting;
    std::vector<Target> candidates;
};

/// Fires nothing: it strikes the units near the shooter with the lightning that its first status, a chain, passes on.
class ChainProjectileGenerator final : public IProjectileGenerator, public WorldMember {
public:
    ChainProjectileGenerator(IEntityFactory& entityFactory, IStatusManager& statusManager, IStatusFactory& statuses,
                             ITargeting& targeting, IHitResolver& hitResolver)
        : entityFactory(entityFactory),
          statusManager(statusManager),
          statuses(statuses),
          targeting(targeting),
          hitResolver(hitResolver) {}

    // The target passed in is ignored; the units are looked up around the shooter. Nothing happens
    // unless the first status carried is a chain that passes on lightning.
    void Trigger(Entity shooter, const Ref<ProjectileStats>& stats, const AttackComponent&,
                 const TargetComponent&) override {
        const StatusList& carried = stats->StatusesApplyOnAttack;
        const auto chain = carried.empty() ? nullptr : As<ChainSource>(carried.front());
        if (!chain || !chain->PassesOnLightning()) return;

        std::vector<Entity> targets;
        // Units that still bear the exclusion from an earlier strike are left out of the search.
        targeting.GetNearestTargetsWithoutComponent<ChainLightningExclusionComponent>(
            PositionOf(shooter), chain->Range, targets, chain->TargetCount, static_cast<Side>(chain->TargetingSide));
        // Created once and shared by the links of this attack.
        const auto lightning = Cast<ChainLightningSource>(statuses.Create(chain->ChainStatus));
        for (const Entity target : targets) {
            // Checked on each turn of the loop, since the strike of an earlier chain may already
            // have landed by then.
            if (target.Exists()) CreateChain(shooter, target, chain->BounceCount, lightning);
        }
    }
    // Does nothing, where the form below throws.
    void Trigger(Entity, const Ref<ProjectileStats>&, Vector3) override {}
    void Trigger(Entity, const Ref<ProjectileStats>&, Vector3, Vector3) override { throw NotImplementedException(); }

private:
    // Makes the link entity, then strikes the target. Credit and damage are copied from the source
    // before the wait, because the source may be gone after it. A source without statistics is
    // credited as AbilityType::None.
    Task<> CreateChain(Entity source, Entity target, uint8_t bounces, Ref<ChainLightningSource> lightning) {
        const auto* own = source.TryGet<StatisticComponent>();
        const StatisticComponent credit = own ? *own : StatisticComponent{AbilityType::None};
        DamagingComponent blow = GeneratorTools::GetDamaging(source);

        const Entity link =
            co_await entityFactory.CreateChain(source, target, credit.ownerDefinitionId, credit.abilityType);
        ReplaceSafely(link, BounceComponent{bounces});
        statusManager.AddStatusBySource(link, lightning);
        // The link must get the blow before it is scaled below. With a damage of 100 and a
        // multiplier of 0.5, the link carries 100 and the target is struck for 50.
        AddSafely(link, blow);
        // Either end may have vanished during the wait. The link keeps what it was given, but
        // there is no strike.
        if (!source.Exists() || !target.Exists()) co_return;

        blow.damage = Scaled(blow.damage, lightning->DamageMultiplier);
        hitResolver.Hit(source, target, blow);
        // Replaced rather than added, so that a target already excluded starts its time afresh.
        ReplaceSafely(target, ChainLightningExclusionComponent{{.TimeLeft = lightning->ChainExclusionTime}});
    }

    IEntityFactory& entityFactory;
    IStatusManager& statusManager;
    IStatusFactory& statuses;
    ITargeting& targeting;
    IHitResolver& hitResolver;
};

}  // namespace

// The damage is read once, so later shots carry the same blow even if the source changes or the
// rest is left to the task. `next` is the first shot not yet dealt with, and is where the task
// takes over.
void AVolleyGenerator::Launch(Entity source, const Ref<ProjectileStats>& stats, const Volley& volley) {
    const DamagingComponent blow = GeneratorTools::GetDamaging(source);
    size_t next = 0;
    // Every projectile whose template is loaded, as all that the battle's analysis names are, is made at once and
    // needs no task; a world that is closing makes none, as a task's first wait would end it.
    if (const TaskScope* scope = GetTaskScope(); !scope || !scope->IsClosed()) {
        try {
            for (Entity projectile; next < volley.Size(); ++next) {
                // Ends the volley for good: the task is not started either.
                if (!source.Exists()) return;
                const Shot& shot = volley[next];
                // False leaves `next` on this shot. If the third of five shots cannot be made now,
                // two are fired here and the task goes on from index 2.
                if (!entityFactory.TryCreateProjectileNow(blow, stats, shot.position, shot.facing, source, Entity::None,
                                                          ExplodesAtItsEnd(), projectile))
                    break;
                if (projectile.Exists()) OnLaunched(projectile, source, shot, *stats);
            }
        } catch (...) {
            // Reported as the task's failure would be, and the rest of the volley is not fired.
            TaskFromException(std::current_exception());
            return;
        }
    }
    // Reached with the whole volley still to fire when the scope is closed, and with nothing left
    // to do when all the shots were made above.
    if (next < volley.Size()) LaunchOnceLoaded(source, stats, volley, next, blow);
}

// Takes the volley and the stats by value, since the caller's volley is a local that is gone once
// Launch returns. `shot` then refers to the task's own copy and stays valid across the wait.
Task<> AVolleyGenerator::LaunchOnceLoaded(Entity source, Ref<ProjectileStats> stats, Volley volley, size_t next,
                                          DamagingComponent blow) {
    for (size_t i = next; i < volley.Size(); ++i) {
        const Shot& shot = volley[i];
        if (!source.Exists()) co_return;
        const Entity projectile = co_await entityFactory.CreateProjectile(blow, stats, shot.position, shot.facing,
                                                                          source, Entity::None, ExplodesAtItsEnd());
        // The source was checked before the wait, not after it, so an override may be handed one
        // that has gone. Those here use at most its id.
        if (projectile.Exists()) OnLaunched(projectile, source, shot, *stats);
    }
}

// Overrides that do not call this must set the projectile moving themselves.
void AVolleyGenerator::OnLaunched(Entity projectile, Entity, const Shot& shot, const ProjectileStats&) {
    SetVelocity(projectile, shot.velocity);
    SetLastDirection(projectile, shot.facing);
}

// Ignores the target and fires where the shooter faces. The shorter forms lead on to the one that
// takes a position, so a subclass that overrides that one catches them all.
void ASpreadGenerator::Trigger(Entity shooter, const Ref<ProjectileStats>& stats, const AttackComponent&,
                               const TargetComponent&) {
    Trigger(shooter, stats, OrientationOf(shooter));
}

void ASpreadGenerator::Trigger(Entity shooter, const Ref<ProjectileStats>& stats, Vector3 direction) {
    Trigger(shooter, stats, PositionOf(shooter), direction);
}

void ASpreadGenerator::Trigger(Entity source, const Ref<ProjectileStats>& stats, Vector3 position, Vector3 direction) {
    const bool isAbsolute = IgnoresDirection(*stats);
    // The record's own angle is taken off the base direction, for absolute volleys too.
    const Vector3 base = Turned(isAbsolute ? Vector3::Forward : direction, -stats->DirectionAngle);
    // Shots start one base vector ahead of the source, unless the volley is absolute.
    const Vector3 muzzle = isAbsolute ? position : position + base;

    Volley volley;
    // With a count of zero or less the volley stays empty and Launch fires nothing. AngleOf is
    // therefore not called with a count of zero, which the absolute generator relies on for its
    // division.
    for (int32_t i = 0; i < stats->BulletCount; ++i) volley.Add(Aim(muzzle, base, AngleOf(i, *stats), stats->Speed));
    Launch(source, stats, volley);
}

AVolleyGenerator::Shot ASpreadGenerator::Aim(Vector3 position, Vector3 base, float angle, float speed) const {
    const Vector3 velocity = Turned(base, angle) * speed;
    return {position, velocity, velocity};
}

bool ASpreadGenerator::IgnoresDirection(const ProjectileStats& stats) const {
    return stats.IsDirectionAbsolute;
}

void CurvingProjectileGenerator::Trigger(Entity source, const Ref<ProjectileStats>& stats, Vector3 position,
                                         Vector3 direction) {
    // Cleared before firing, so that the shots of this volley do not join those of the last one.
    // The shorter forms of Trigger pass through here as well.
    stashedProjectiles[source.id].clear();
    ASpreadGenerator::Trigger(source, stats, position, direction);
}

float CurvingProjectileGenerator::AngleOf(int32_t index, const ProjectileStats& stats) const {
    // Symmetrical about the base direction, which makes the shot at the mirrored index the mirror
    // image that CurveMyProjectiles needs.
    return EvenAngle(index, stats.BulletCount, stats.DispersionAngle);
}

AVolleyGenerator::Shot CurvingProjectileGenerator::Aim(Vector3 position, Vector3 base, float angle, float speed) const {
    if (std::abs(Math::DeltaAngle(0, angle)) < 90) {
        // Slanted shots fly faster, so that their forward speed is the same. At 60 degrees a speed
        // of 10 becomes 20, of which 10 points forward. The cosine is zero at 90, hence the check,
        // which first wraps the angle so that 350 counts as 10 degrees off. From 90 on, an error
        // is logged and the plain speed is used.
        speed /= std::cos(angle * Math::DegToRad);
    } else {
        Log::Error("Angle of dispersion is greater than 90.");
    }
    return ASpreadGenerator::Aim(position, base, angle, speed);
}

void CurvingProjectileGenerator::OnLaunched(Entity projectile, Entity source, const Shot& shot,
                                            const ProjectileStats& stats) {
    ASpreadGenerator::OnLaunched(projectile, source, shot, stats);
    // The velocity is kept beside the projectile because halting removes the movement component.
    // Shots are stashed in the order in which they were launched.
    stashedProjectiles[source.id].push_back({projectile, shot.velocity});
}

// The stash is left as it is, ready for CurveMyProjectiles. A shooter that has fired nothing gets
// an empty stash, and nothing happens.
void CurvingProjectileGenerator::StopMyProjectiles(int32_t entityId) {
    for (const auto& [projectile, velocity] : stashedProjectiles[entityId]) {
        if (projectile.Exists()) RemoveSafely<MovementComponent>(projectile);
    }
}

void CurvingProjectileGenerator::CurveMyProjectiles(int32_t entityId) {
    auto& volley = stashedProjectiles[entityId];
    // Velocities change places from the outside in: of four, the first with the last and the
    // second with the third; of five, the middle one keeps its own. Projectiles that are gone take
    // part too, so that the survivors still get their mirror's velocity. A second call swaps them
    // back.
    for (size_t i = 0; i < volley.size() / 2; ++i)
        std::swap(volley[i].velocity, volley[volley.size() - 1 - i].velocity);
    for (const auto& [projectile, velocity] : volley) {
        if (!projectile.Exists()) continue;
        SetVelocity(projectile, velocity);
        TurnVisual(projectile, velocity);
    }
}

// Ties each definition type to the generator built for it. A new kind of generator needs its own
// line here.
void RegisterProjectileGenerators(IProjectileGeneratorFactory& factory) {
    factory.CreateFactory<BoomerangProjectileGeneratorDefinition, BoomerangProjectileGenerator>();
    factory.CreateFactory<BouncingProjectileGeneratorDefinition, BouncingProjectileGenerator>();
    factory.CreateFactory<ChainProjectileGeneratorDefinition, ChainProjectileGenerator>();
    factory.CreateFactory<CurvingProjectileGeneratorDefinition, CurvingProjectileGenerator>();
    factory.CreateFactory<DefaultProjectileGeneratorDefinition, DefaultProjectileGenerator>();
    factory.CreateFactory<FanProjectileGeneratorDefinition, FanProjectileGenerator>();
    factory.CreateFactory<FireworkProjectileGeneratorDefinition, FireworkProjectileGenerator>();
    factory.CreateFactory<ForwardProjectileGeneratorDefinition, ForwardProjectileGenerator>();
    factory.CreateFactory<MetronomeProjectileGeneratorDefinition, MetronomeProjectileGenerator>();
    factory.CreateFactory<AbsoluteProjectileGeneratorDefinition, AbsoluteProjectileGenerator>();
}

}  // namespace Tarnwick
