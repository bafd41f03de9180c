/*
 * Sets off area attacks. The selector looks up the generator that the stats name, creates it on
 * first use, and hands it the owner, the stats and a place or a target. The single-area generators
 * start a task that waits for the area entity and then gives subclasses a hook to dress it. The
 * cluster generator puts a bombardment component on the owner or on a separate carrier, and can
 * set off the base area as well. Generators are shared by name between owners, so they hold
 * services and no data of an attack.
 */
#include "battle/behaviours/generators/ExplosionGenerators.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleServices.h"
#include "ecs/IConfigurator.h"
#include "framework/logging/Log.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// Makes one area. One that goes off on a cursed unit is credited to whatever laid the curse.
class BaseExplosionGenerator : public IExplosionGenerator, public WorldMember {
public:
    explicit BaseExplosionGenerator(IEntityFactory& entityFactory) : entityFactory(entityFactory) {}

    void Trigger(Entity owner, const Ref<AoeStats>& stats, Vector3 position) final { Fire(owner, stats, position, {}); }

    // A target without a position sets off nothing. The credit is copied out of the curse before
    // the task starts, so the curse may vanish while the area is being made.
    void Trigger(Entity owner, const Ref<AoeStats>& stats, Entity target) final {
        const auto position = TryGetPosition(target);
        if (!position) return;
        const auto* curse = target.TryGet<CurseComponent>();
        Fire(owner, stats, *position,
             curse ? StatisticComponent{curse->statisticAbilityType, curse->statisticOwnerDefinitionId}
                   : StatisticComponent());
    }

private:
    virtual void OnCreated(Entity /*area*/, Entity /*owner*/, Vector3 /*position*/) {}

    // Arguments are taken by value because the task can outlast the caller's references. The
    // owner's damage is read before the first wait.
    Task<> Fire(Entity owner, Ref<AoeStats> stats, Vector3 position, StatisticComponent statistic) {
        const Entity area =
            co_await entityFactory.CreateAoe(GeneratorTools::GetDamaging(owner), stats, position, owner, statistic);
        // Creation may yield no entity, and the hook must not run on one.
        if (area.Exists()) OnCreated(area, owner, position);
    }

    IEntityFactory& entityFactory;
};

/// Its area moves with the owner.
class FollowingExplosionGenerator final : public BaseExplosionGenerator {
public:
    using BaseExplosionGenerator::BaseExplosionGenerator;

private:
    void OnCreated(Entity area, Entity owner, Vector3 position) override {
        // So fast that the area keeps up with the owner instead of trailing behind.
        constexpr float stickingSpeed = 1000;
        AddSafely(area, Standing);
        AddSafely(area, TargetComponent{owner, position});
        AddSafely(area, FollowTargetComponent{.Speed = stickingSpeed, .FollowExistingEntitiesOnly = true});
    }
};

/// Rains bombs round the place, or round the target while its own blast goes off at the owner.
class ClusterGenerator final : public IExplosionGenerator {
public:
    ClusterGenerator(IEntityFactory& entityFactory, IStatusFactory& statuses)
        : entityFactory(entityFactory), statuses(statuses) {}

    void Trigger(Entity owner, const Ref<AoeStats>& stats, Vector3 position) override {
        Fire(owner, stats, position, Entity::None);
    }
    void Trigger(Entity owner, const Ref<AoeStats>& stats, Entity target) override {
        // The place is the owner's, so the base area goes off there, while the target travels
        // separately as a component for the bombs.
        Fire(owner, stats, PositionOf(owner), target);
    }

private:
    void Fire(Entity owner, const Ref<AoeStats>& stats, Vector3 position, Entity target) {
        const auto data = As<AoeClusterBombData>(stats->OptionalData);
        // Stats without cluster data fire nothing at all, not even the base area.
        if (!data) return;

        const DamagingComponent blow = GeneratorTools::GetDamaging(owner);
        const auto bombs = AoeStats::Create(data->ParticularBombs, statuses);
        // Without bombs or timings the base area can still go off. The check on the timings also
        // protects the call to back() in Bombardment.
        if (bombs && !data->ProjectileTimings.empty()) {
            const Entity carrier = data->CreateNewEntity ? CreateCarrier(owner, position) : owner;
            AddSafely(carrier, Bombardment(data, bombs));
            ReplaceSafely(carrier, blow);
            // The form that takes a position passes Entity::None, and the carrier then gets no
            // target.
            if (!target.IsNone()) AddSafely(carrier, TargetComponent{target});
        }
        if (!data->IgnoreBaseAoe) entityFactory.CreateAoe(blow, stats, position, owner);
    }

    // Stands in for the owner at the given place. Side and reactions are copied, so the owner must
    // have both components when this is called.
    Entity CreateCarrier(Entity owner, Vector3 position) const {
        const Entity carrier = entityFactory.CreateEmptyEntity();
        AddSafely(carrier, PlacementComponent{position, OrientationOf(owner)});
        AddSafely(carrier, owner.Get<SideComponent>());
        AddSafely(carrier, owner.Get<UnitReactionsComponent>());
        return carrier;
    }

    /// It lasts until the last bomb has had time to strike.
    static BombardmentComponent Bombardment(const Ref<AoeClusterBombData>& data, const Ref<AoeStats>& bombs) {
        constexpr float margin = 0.1f;
        // Takes the last timing as the latest, so the timings must be in rising order. With a last
        // timing of 2, a telegraph of 0.5 and an attack timing of 0.3, it lasts 2.9.
        const float duration =
            data->ProjectileTimings.back() + data->TelegraphAppearDuration + bombs->AttackTiming + margin;
        return BombardmentComponent(bombs, data->ProjectileTimings, duration, data->ProjectileMinRange,
                                    data->ProjectileMaxRange, data->TelegraphAppearDuration,
                                    Ref<const std::string>(&data->ProjectileAddressable, data.Get()),
                                    data->CreateNewEntity, false);
    }

    IEntityFactory& entityFactory;
    IStatusFactory& statuses;
};

// CreateGenerator must know this name: Select falls back on it by calling itself, and would
// recurse without end if it were unknown.
const std::string BaseName = "BaseGenerator";

// Names must match exactly. Null tells Select that the name is unknown.
Ref<IExplosionGenerator> CreateGenerator(IConfigurator& world, const std::string& name) {
    if (name == BaseName) return world.Create<BaseExplosionGenerator>();
    if (name == "ClusterGenerator") return world.Create<ClusterGenerator>();
    if (name == "FollowingExplosionGenerator") return world.Create<FollowingExplosionGenerator>();
    return nullptr;
}

}  // namespace

IExplosionGenerator& AoeGeneratorSelector::Select(const std::string& name) {
    if (name.empty()) return Select(BaseName);
    if (const auto known = generators.find(name); known != generators.end()) return *known->second;
    // Stored under its name, so the returned reference stays good as later generators are added to
    // the map.
    if (auto created = CreateGenerator(configurator, name)) return *(generators[name] = std::move(created));

    // The unknown name is not stored, so the error is logged again each time it is asked for.
    Log::Error("Selected generator " + name + " does not exist - choosing base generator.");
    return Select(BaseName);
}

void AoeGeneratorSelector::Trigger(Entity owner, const Ref<AoeStats>& stats, Vector3 position) {
    if (stats) Select(stats->GeneratorName).Trigger(owner, stats, position);
}

void AoeGeneratorSelector::Trigger(Entity owner, const Ref<AoeStats>& stats, Entity target) {
    if (stats) Select(stats->GeneratorName).Trigger(owner, stats, target);
}

}  // namespace Tarnwick
