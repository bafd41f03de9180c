// The special actions that suit a unit of either side.
#include "battle/behaviours/actions/APhasedAction.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/combat/HitResolver.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// The hero, or else the nearest unit of the other side.
class VictimFinder {
public:
    // The choice between hero and nearest opponent is fixed here, but the victim is looked up anew
    // at each call, so two calls during one use can give different units.
    VictimFinder(IConfigurator& world, bool targetsPlayer)
        : player(*world.Resolve<IPlayerLookup>()),
          targeting(*world.Resolve<ITargeting>()),
          targetsPlayer(targetsPlayer) {}

    /// None when there is nobody.
    Entity Find(Entity unit) const { return targetsPlayer ? player.Entity() : NearestOpponent(unit, targeting); }

    // Only the one candidate of Find is tested, and a distance equal to the range counts. None
    // also stands for a victim without a position.
    Entity FindWithin(Entity unit, float range) const {
        const Entity victim = Find(unit);
        const auto position = TryGetPosition(victim);
        return position && Vector3::DistanceSquared(PositionOf(unit), *position) <= Squared(range) ? victim
                                                                                                   : Entity::None;
    }

private:
    IPlayerLookup& player;
    ITargeting& targeting;
    bool targetsPlayer;
};

// Without a position to look at, the unit keeps its facing.
void FaceIfPresent(Entity unit, Entity target) {
    if (const auto position = TryGetPosition(target)) Face(unit, *position);
}

// MinionActions.cpp has an enum of the same name with other values. Both are in unnamed
// namespaces, so they stay apart as long as the files are compiled separately.
enum class SpawnState { NotInUse, Charging, Calming };

/// Charges, takes effect, calms down. A new unit starts at the end of a use, so it waits one cooldown first.
class ATimedAction : public APhasedAction<PhaseData<SpawnState, SpawnState::Calming>> {
protected:
    // Holds the definition as its base type, for the durations only. The derived classes keep a
    // typed reference of their own for the rest.
    ATimedAction(Ref<APhasedSpecialActionDefinition> timing, IConfigurator& world)
        : APhasedAction(world), timing(std::move(timing)) {}

    // Called once, in the step that begins the use, when the phase is already Charging.
    virtual void StartCharging(Entity unit) = 0;
    // Called on the steps before the charge is due, but not on the one that takes effect.
    virtual void WhileCharging(Entity) {}
    // Called once at the end of the charge. A victim found earlier may be gone by now, so look it
    // up again here.
    virtual void TakeEffect(Entity unit) = 0;

private:
    void Begin(const Step& step) final {
        step.Enter(Phase::Charging, timing->ChargeDuration);
        StartCharging(step.unit);
    }

    // One phase at most is left per step. With a ChargeDuration of 1 and a CalmingDuration of 0.5,
    // a use begun at 10 takes effect at 11 and finishes at 11.5, when the cooldown is handed over.
    void Advance(const Step& step) final {
        if (step.data.state == Phase::Calming) {
            if (step.IsDue()) step.Finish(timing->Cooldown);
        } else if (step.IsDue()) {
            // Entered before the effect, so the state is already Calming while TakeEffect runs and
            // the effect cannot come twice.
            step.Enter(Phase::Calming, timing->CalmingDuration);
            TakeEffect(step.unit);
        } else {
            WhileCharging(step.unit);
        }
    }

    Ref<APhasedSpecialActionDefinition> timing;
};

// Sets off a blast round its own unit or round the hero, after the charge.
class AoeSpecialAction final : public ATimedAction {
public:
    AoeSpecialAction(Ref<AoeSpecialActionDefinition> definition, IConfigurator& world, IStatusFactory& statuses,
                     IAoeGeneratorSelector& generators, IPlayerLookup& player)
        : ATimedAction(definition, world),
          definition(definition),
          aoeStats(AoeStats::Create(definition->Definition, statuses)),
          generators(generators),
          player(player) {}

private:
    void StartCharging(Entity unit) override { Queue(unit, ToAnimationState(definition->Animation)); }

    // The target's position is taken at the end of the charge, so a hero who walks during it is
    // still hit where he is then. With FollowTarget the generator gets the entity itself and not a
    // fixed point.
    void TakeEffect(Entity unit) override {
        const Entity target = definition->Target == AoeTarget::Player ? player.Entity() : unit;
        if (definition->FollowTarget) return generators.Trigger(unit, aoeStats, target);
        generators.Trigger(unit, aoeStats, PositionOf(target));
    }

    Ref<AoeSpecialActionDefinition> definition;
    Ref<AoeStats> aoeStats;
    IAoeGeneratorSelector& generators;
    IPlayerLookup& player;
};

/// Gets away to somewhere round the hero that the screen shows, once the hero is close.
class TeleportSpecialAction final : public ATimedAction {
public:
    TeleportSpecialAction(Ref<TeleportSpecialActionDefinition> definition, IConfigurator& world, IPlayerLookup& player,
                          INavMeshLocator& navMesh)
        : ATimedAction(definition, world),
          definition(definition),
          player(player),
          navMesh(navMesh),
          screen(*world.Resolve<ScreenFootprint>()) {}

private:
    // The hero's distance is measured only for the start; moving away during the charge does not
    // call the jump off.
    bool IsWanted(const Step& step) override {
        return Vector3::Distance(player.Position(), PositionOf(step.unit)) <= definition->MaxDistanceToPlayer;
    }

    // The charge is the time of vanishing: the unit still stands at its old place until TakeEffect
    // moves it.
    void StartCharging(Entity unit) override {
        Queue(unit, ToAnimationState(definition->DisappearAnimation));
        StartEffect(unit, definition->TeleportAwayVisualKey);
    }

    // The hero's position is read once, so that the place and the facing fit together. The jump
    // comes first because the facing depends on where the unit lands and the second effect belongs
    // at the new place.
    void TakeEffect(Entity unit) override {
        const Vector3 hero = player.Position();
        Teleport(unit, ChooseDestination(hero));
        if (definition->TurnToPlayer) TurnVisual(unit, Face(unit, hero));
        Queue(unit, ToAnimationState(definition->AppearAnimation));
        StartEffect(unit, definition->TeleportHereVisualKey);
    }

    /// A place in the ring that the screen shows, if some draws find one: a caster that lands off the screen shoots at
    /// the army unseen. Else the last place drawn. An upright screen at the close zoom shows a fifth of a warlock's
    /// ring, so that one draw in a hundred misses it 24 times.
    Vector3 ChooseDestination(Vector3 hero) const {
        constexpr int32_t draws = 24;
        // This kind of position skips the ring and the test against the screen.
        if (definition->EliteSpawnPosition) return navMesh.GetEliteSpawnPosition(hero, definition->MinDistance);
        std::optional<Vector3> landing;
        // Stops at the first place on the screen. A place off the screen is kept but overwritten
        // by the next draw, so after 24 misses the last one is used.
        for (int32_t draw = 0; draw < draws && !(landing && screen.Contains(*landing)); ++draw) {
            Vector3 inRing;
            // When no place can be found, further draws are given up. One drawn earlier still
            // counts; only without any does the elite's spot step in.
            if (!navMesh.TryGetBossTeleportPosition(hero, definition->MinDistance, definition->MaxDistance,
                                                    definition->MinEdgeDistance, inRing)) {
                break;
            }
            landing = inRing;
        }
        // Drawn only when needed: the elite's spot takes a draw of the shared chance.
        return landing ? *landing : navMesh.GetEliteSpawnPosition(hero, definition->MinDistance);
    }

    Ref<TeleportSpecialActionDefinition> definition;
    IPlayerLookup& player;
    INavMeshLocator& navMesh;
    const ScreenFootprint& screen;
};

/// One hit that lands at any distance.
class BaseAttackSpecialAction final : public ATimedAction {
public:
    BaseAttackSpecialAction(Ref<BaseAttackSpecialActionDefinition> definition, IConfigurator& world,
                            IHitResolver& hitResolver)
        : ATimedAction(definition, world),
          definition(definition),
          victims(world, definition->TargetPlayer),
          hitResolver(hitResolver) {}

private:
    void StartCharging(Entity unit) override {
        Queue(unit,
              definition->PlayAttackAnimation ? AnimationStates::ATTACK : ToAnimationState(definition->Animation));
    }

    // Turns the unit after its victim during the charge. This is for show: the hit in TakeEffect
    // does not depend on the facing.
    void WhileCharging(Entity unit) override {
        if (definition->TrackTarget) FaceIfPresent(unit, victims.Find(unit));
    }

    // The victim is looked up again at the end of the charge and need not be the one the unit was
    // facing. With nobody left the use simply goes on to calming without a hit.
    void TakeEffect(Entity unit) override {
        const Entity victim = victims.Find(unit);
        if (victim.IsNone()) return;
        // The multiplication saturates, so that a huge product stays at the limit of int32_t:
        // 1,500,000,000 times 2 gives 2,147,483,647 and does not turn negative.
        const int32_t damage = Numeric::SaturatingMultiply(PlainBlowOf(unit).damage, definition->DamageMultiplier);
        hitResolver.Hit(unit, victim, {damage, static_cast<float>(definition->ForceOverride), definition->Element});
    }

    Ref<BaseAttackSpecialActionDefinition> definition;
    VictimFinder victims;
    IHitResolver& hitResolver;
};

/// Fires the way the unit faces at the end of the charge.
class ShootSpecialAction final : public ATimedAction {
public:
    ShootSpecialAction(Ref<ShootSpecialActionDefinition> definition, IConfigurator& world, IStatusFactory& statuses,
                       IProjectileGeneratorFactory& generators)
        : ATimedAction(definition, world),
          definition(definition),
          victims(world, definition->TargetPlayer),
          projectile(ProjectileStats::Create(definition->Definition, statuses, generators)) {}

private:
    // The range matters only for starting. A victim who leaves it during the charge does not stop
    // the shot.
    bool IsWanted(const Step& step) override {
        constexpr float anywhere = 1000;
        return !victims.FindWithin(step.unit, definition->MaxAttackRange.value_or(anywhere)).IsNone();
    }

    // The unit turns once, at the start, and does not follow the victim afterwards; that leaves
    // the whole charge for stepping out of the line of fire.
    void StartCharging(Entity unit) override {
        if (definition->TurnToTarget) {
            FaceIfPresent(unit, victims.Find(unit));
            unit.AddOrReplace(Standing);
        }
        Queue(unit,
              definition->PlayShootingAnimation ? AnimationStates::SHOOT : ToAnimationState(definition->Animation));
    }

    void TakeEffect(Entity unit) override {
        Shoot(unit, projectile, OrientationOf(unit));
        // Ends the standing that StartCharging may have set, so the unit is not held in place
        // through the calming.
        unit.TryRemove<MovementComponent>();
    }

    Ref<ShootSpecialActionDefinition> definition;
    VictimFinder victims;
    Ref<ProjectileStats> projectile;
};

// Active has no duration of its own: it lasts until the beam or the victim is gone.
enum class LaserState { NotInUse, Charging, Active, Calming };

struct LaserData : PhaseData<LaserState> {
    // Chosen by IsWanted and kept for the whole use, even when another unit comes nearer.
    Entity currentTarget;
    std::optional<Entity> laserEntity;  // Unset until its creation has ended; None if that failed.
};

/// Holds a beam on one victim. The beam is an entity that does the damage and decides when it ends.
class LaserSpecialAction final : public APhasedAction<LaserData>, public WorldMember {
public:
    LaserSpecialAction(Ref<LaserSpecialActionDefinition> definition, IConfigurator& world,
                       IEntityFactory& entityFactory)
        : APhasedAction(world),
          definition(definition),
          victims(world, definition->TargetPlayer),
          laserStats(Make<LaserStats>(definition->PrefabAsset.Asset3DKey, definition->MaxRange,
                                      definition->AttackTiming, definition->DamageMult,
                                      definition->UseOwnerAttackStats)),
          entityFactory(entityFactory) {}

private:
    bool IsWanted(const Step& step) override {
        step.data.currentTarget = victims.FindWithin(step.unit, definition->MaxRange);
        return !step.data.currentTarget.IsNone();
    }

    void Begin(const Step& step) override {
        step.Enter(Phase::Charging, definition->ChargeDuration);
        // The beam of the last use would otherwise still be noted here, and HoldBeam would take it
        // for a beam that has already ended.
        step.data.laserEntity.reset();
        step.unit.AddOrReplace(Standing);
        Queue(step.unit, AnimationStates::LASER_START);
    }

    void Advance(const Step& step) override {
        if (step.data.state == Phase::Charging) return Charge(step);
        if (step.data.state == Phase::Active) return HoldBeam(step);
        if (step.IsDue()) step.Finish(definition->Cooldown);
    }

    // A victim lost during the charge ends the use with no cooldown, since no beam was fired.
    // Without a visual it counts as lost too.
    void Charge(const Step& step) {
        const Entity target = step.data.currentTarget;
        if (!target.Exists() || !VisualOf(target)) {
            step.Finish(0);
            return Queue(step.unit, AnimationStates::LASER_END);
        }
        FaceIfPresent(step.unit, target);
        if (!step.IsDue()) return;
        // Set directly and not through Enter, as there is no time to wait for. It has to come
        // before StartLaser, which deletes a beam that arrives in any other state.
        step.data.state = Phase::Active;
        StartLaser(step.unit, &step.data);
    }

    // Creation may take several steps, and the Ref keeps the data alive for that time. Until it
    // ends, laserEntity is unset and HoldBeam waits.
    Task<> StartLaser(Entity unit, Ref<LaserData> data) {
        auto laser = co_await Try(entityFactory.CreateLaser(unit, data->currentTarget, laserStats));
        // Noted before the error is thrown on: None lets HoldBeam go on to calming, while an unset
        // value would keep the unit waiting for good.
        data->laserEntity = laser ? laser.Get() : Entity::None;
        if (!laser) std::rethrow_exception(laser.Error);
        // An Abort during the creation found no beam to delete, so that is made up for here.
        if (data->state != Phase::Active) DeleteLaser(*data);
    }

    void HoldBeam(const Step& step) {
        const LaserData& data = step.data;
        if (!data.laserEntity) return;
        // While both are there the unit only keeps facing its victim. If the victim goes first,
        // the beam is not deleted here, as it decides its own end.
        if (data.laserEntity->Exists() && data.currentTarget.Exists())
            return FaceIfPresent(step.unit, data.currentTarget);
        step.Enter(Phase::Calming, definition->CalmingDuration);
        Queue(step.unit, AnimationStates::LASER_END);
    }

    void Abort(Entity unit, LaserData& data) override {
        Queue(unit, AnimationStates::LASER_END);
        DeleteLaser(data);
    }

    // Does nothing for a beam that is still being made, could not be made or has already gone.
    static void DeleteLaser(const LaserData& data) {
        if (data.laserEntity && data.laserEntity->Exists()) data.laserEntity->MarkForDeletion();
    }

    Ref<LaserSpecialActionDefinition> definition;
    VictimFinder victims;
    Ref<LaserStats> laserStats;
    IEntityFactory& entityFactory;
};

/// Only keeps its unit busy for a while. Each further use needs a Cancel first.
class CooldownSpecialAction final : public IUnitSpecialAction {
public:
    // Used at 10 with a CooldownTime of 3, it is in progress until 13 and can be used after 13,
    // provided that Cancel has come. At exactly 13 it is neither.
    explicit CooldownSpecialAction(Ref<CooldownSpecialActionDefinition> definition)
        : totalChargeTime(definition->CooldownTime) {}

    std::string Id() const override { return "cooldown"; }
    Ref<Object> InitEntityData() override { return Make<EntityData>(); }
    bool IsInProgress(float now, Object& data) override { return now < DataOf(data).cooldownEndTime; }
    bool CanBeUsed(float now, Entity, Object& data) override {
        return now > DataOf(data).cooldownEndTime && !DataOf(data).blocked;
    }
    void Use(Entity, float now, Object& data) override {
        DataOf(data).blocked = true;
        DataOf(data).cooldownEndTime = now + totalChargeTime;
    }
    void Update(IRunContext&, Entity, Object&) override {}
    // Lifts the block but leaves the end time, so cancelling does not shorten the wait.
    void Cancel(Entity, Object& data) override { DataOf(data).blocked = false; }

private:
    struct EntityData : Object, Recycler::Recycled {
        float cooldownEndTime = 0;
        bool blocked = false;
    };

    // The cast is unchecked: the data must come from this class's own InitEntityData.
    static EntityData& DataOf(Object& data) { return static_cast<EntityData&>(data); }

    float totalChargeTime;
};

/// One of several actions at a time: strictly in turn, or the first that can be used.
class MultipleSpecialAction final : public IUnitSpecialAction {
public:
    MultipleSpecialAction(Ref<MultipleSpecialActionDefinition> definition, IUnitSpecialActionFactory& factory)
        : actions(factory.CreateAll(definition->ActionDefinitions)), cycling(definition->Cycle) {}

    std::string Id() const override { return {}; }

    // The units share the actions, but each gets its own data for every one of them, in the order
    // of the definitions.
    Ref<Object> InitEntityData() override {
        const auto data = Make<EntityData>();
        data->children.reserve(actions.size());
        for (const auto& action : actions) data->children.emplace_back(action);
        return data;
    }

    bool IsInProgress(float now, Object& data) override {
        return std::ranges::any_of(DataOf(data).children, [&](const Child& child) {
            return child.actionLogic->IsInProgress(now, *child.data);
        });
    }

    // A child in progress blocks all the others, including those that could be used at once.
    bool CanBeUsed(float now, Entity entity, Object& data) override {
        return !IsInProgress(now, data) && NextUsable(now, entity, DataOf(data));
    }

    // Asks again for the child, as CanBeUsed does not note which one it found.
    void Use(Entity entity, float now, Object& data) override {
        const Child* child = NextUsable(now, entity, DataOf(data));
        if (!child) return;
        child->actionLogic->Use(entity, now, *child->data);
        // Moves on only after a use: with three actions, index 2 goes back to 0. A child was
        // found, so the size is not zero. Without cycling the index moves too, but nobody reads
        // it.
        DataOf(data).index = (DataOf(data).index + 1) % actions.size();
    }

    // Goes to all the children and not just to the one in use, so each can tell from its own data
    // whether it has something to do.
    void Update(IRunContext& runContext, Entity entity, Object& data) override {
        for (const Child& child : DataOf(data).children) child.actionLogic->Update(runContext, entity, *child.data);
    }

    void Cancel(Entity entity, Object& data) override {
        for (const Child& child : DataOf(data).children) child.actionLogic->Cancel(entity, *child.data);
    }

private:
    using Child = UnitSpecialActionComponent;

    // Made for every unit of the kind as it comes onto the field, as its parts' own data are.
    struct EntityData : Object, Recycler::Recycled {
        std::vector<Child, Recycler::Allocator<Child>> children;
        size_t index = 0;  // Whose turn it is, when cycling.
    };

    static EntityData& DataOf(Object& data) { return static_cast<EntityData&>(data); }

    // When cycling, only the child whose turn it is gets asked, and one that cannot be used holds
    // up the rest. Otherwise the order is a priority: the first usable child wins. The pointer is
    // into the unit's own data.
    const Child* NextUsable(float now, Entity entity, const EntityData& data) const {
        for (size_t i = 0; i < data.children.size(); ++i) {
            const Child& child = data.children[i];
            if ((!cycling || i == data.index) && child.actionLogic->CanBeUsed(now, entity, *child.data)) return &child;
        }
        return nullptr;
    }

    std::vector<Ref<IUnitSpecialAction>> actions;
    bool cycling;
};

}  // namespace

// Ties each definition type to its action. A new action in this file needs a line here, since its
// class cannot be named from outside.
void RegisterSharedActions(IUnitSpecialActionFactory& factory) {
    factory.CreateFactory<AoeSpecialActionDefinition, AoeSpecialAction>();
    factory.CreateFactory<TeleportSpecialActionDefinition, TeleportSpecialAction>();
    factory.CreateFactory<BaseAttackSpecialActionDefinition, BaseAttackSpecialAction>();
    factory.CreateFactory<ShootSpecialActionDefinition, ShootSpecialAction>();
    factory.CreateFactory<LaserSpecialActionDefinition, LaserSpecialAction>();
    factory.CreateFactory<CooldownSpecialActionDefinition, CooldownSpecialAction>();
    factory.CreateFactory<MultipleSpecialActionDefinition, MultipleSpecialAction>();
}

}  // namespace Tarnwick
