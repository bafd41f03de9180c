#include "battle/behaviours/enemies/EnemyLogics.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <vector>

#include "battle/behaviours/UnitTools.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/UnitParts.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "ecs/IRunContext.h"
#include "framework/logging/Log.h"
#include "platform/navigation/Navigation.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

/// The logics run only while the hero exists, so there is always a target.
class BaseEnemyLogic : public IEnemyLogic {
public:
    explicit BaseEnemyLogic(IConfigurator& world)
        : runContext(*world.Resolve<IRunContext>()),
          targeting(*world.Resolve<ITargeting>()),
          player(*world.Resolve<IPlayerLookup>()),
          animations(*world.Resolve<IAnimationStateChangeQueue>()),
          navMesh(*world.Resolve<INavMeshLocator>()),
          screen(*world.Resolve<ScreenFootprint>()),
          placements(runContext.Manager().GetListFor<PlacementComponent>()),
          attacks(runContext.Manager().GetListFor<AttackComponent>()),
          navigations(runContext.Manager().GetListFor<NavigationComponent>()),
          targets(runContext.Manager().GetListFor<TargetComponent>()),
          stickyTargets(runContext.Manager().GetListFor<StickyTargetComponent>()),
          specialActions(runContext.Manager().GetListFor<UnitSpecialActionComponent>()),
          visuals(runContext.Manager().GetListFor<AVisualComponent>()) {}

    void Run(int32_t entityId, EnemyBehaviourComponent& behaviour, HealthComponent&) final {
        const Entity entity = runContext.Manager().GetEntity(entityId);
        NavigationAgent* agent = AgentOf(entityId);
        const bool onMesh = agent && agent->IsOnMesh();
        const Enemy enemy{*this, entity, behaviour, *behaviour.stats, placements[entityId].position, agent, onMesh};
        if (behaviour.attackCooldown > 0) behaviour.attackCooldown -= runContext.DeltaTime();
        behaviour.isOnNavmesh = onMesh;
        Think(enemy);
    }

protected:
    /// One enemy, for the length of a step.
    struct Enemy {
        const BaseEnemyLogic& logic;
        Entity entity;
        EnemyBehaviourComponent& behaviour;
        const EnemyStats& stats;
        Vector3 position;
        NavigationAgent* agent;  // May be null.
        /// Whether the agent stood on the mesh as the step began; nothing that a step does before it walks moves it
        /// off or on.
        bool agentOnMesh;

        bool IsRootedByAttack() const { return stats.StopWhileAttacking && logic.attacks.Contains(entity.id); }
        bool IsWalking() const { return logic.navigations.Contains(entity.id); }
        float DistanceSquaredTo(Vector3 point) const { return Vector3::DistanceSquared(position, point); }
        bool Reaches(Entity other, Vector3 itsPosition) const {
            return DistanceSquaredTo(itsPosition) < Squared(stats.AttackRange + logic.BodyRadiusOf(other.id));
        }
    };

    Vector3 PositionOf(Entity unit) const { return placements[unit.id].position; }
    /// As UnitTools has it, through the list that the logic holds.
    NavigationAgent* AgentOf(int32_t entityId) const {
        const AVisualComponent* visual = PresentVisual(entityId);
        if (!visual) return nullptr;
        NavigationAgent* agent = visual->NavAgent.GetEvenIfDestroyed();
        if (visual->NavAgent.Identity() && agent && agent->IsActiveAndEnabled()) return agent;
        return visual->NavAgent.Get();
    }
    float BodyRadiusOf(int32_t entityId) const {
        const AVisualComponent* visual = PresentVisual(entityId);
        return visual ? visual->BodyRadius : 0;
    }

    virtual void Think(const Enemy& enemy) = 0;

    bool SpecialActionOverride(const Enemy& enemy) {
        // Most of a horde has none, as the list that the logic holds tells.
        if (!specialActions.Contains(enemy.entity.id)) return false;
        return RunSpecialAction(enemy.entity, runContext.TotalTime(), [&] { Stop(enemy); });
    }

    /// The hero, unless a minion has provoked the enemy or stands within its reach while the enemy stands within the
    /// hero's engagement range. The minions take on the demons within that range only: a demon past it that struck at a
    /// minion on the range's edge, or went after one that provoked it and then went back to the hero, would stand
    /// there, out of the army's reach, and a wave that waits for its last demons would wait on it, as a boss's long
    /// reach held it a metre or three past the edge for minutes. Past the range it walks on to the hero, and takes on
    /// its provoker, or the first minion in its reach, once within. A provoker that has fallen is forgotten anywhere.
    Entity SelectTargetEntity(const Enemy& enemy) {
        constexpr int32_t stepsToKeep = 5;
        Entity target = player.Entity();
        if (!enemy.stats.TargetsPlayerOnly) {
            const bool answered =
                enemy.DistanceSquaredTo(player.Position()) <= Squared(player.Stats()->EngagementRange);
            if (const auto* sticky = stickyTargets.Find(enemy.entity.id)) {
                if (!EntityTools::IsEntityAlive(sticky->targetEntity)) {
                    enemy.entity.Remove<StickyTargetComponent>();
                } else if (answered) {
                    target = sticky->targetEntity;
                }
            }
            const Entity nearest = targeting.GetNearestFriendly(enemy.position).first;
            if (answered && nearest != target && nearest.Exists() && enemy.Reaches(nearest, PositionOf(nearest))) {
                target = nearest;
            }
        }
        ReplaceTarget(enemy, {target, PositionOf(target), stepsToKeep});
        return target;
    }

    /// Keeps a target for as many steps as it was set for, to spare the search.
    Entity KeepOrSelectTarget(const Enemy& enemy) {
        auto* kept = targets.Find(enemy.entity.id);
        if (!kept || !kept->targetEntity.Exists() || kept->iterationCount < 1) return SelectTargetEntity(enemy);

        const Entity target = kept->targetEntity;
        // An attack under way still needs its target to strike at.
        if (--kept->iterationCount == 0 && !attacks.Contains(enemy.entity.id)) enemy.entity.Remove<TargetComponent>();
        return target;
    }

    void Move(const Enemy& enemy, Vector3 destination) {
        if (enemy.IsRootedByAttack()) return;
        NavigationComponent* walk = navigations.Find(enemy.entity.id);
        if (!walk) animations.QueueChange(enemy.entity, AnimationStates::WALKING);

        NavigationAgent* agent = enemy.agent;
        const bool canWalk = agent && (enemy.agentOnMesh || WarpOntoMesh(enemy));
        if (canWalk) {
            // A goal that moved by more than a hair is planned for again here, from where the enemy stands.
            if (!agent->HasPath() || !Vector3::Approximately(agent->GetDestination(), destination)) {
                agent->SetDestination(destination);
            }
            agent->IsStopped = false;
        }
        // The navigation system gives the agent any goal that it does not walk to already: one that moved by a hair,
        // or one that the agent could not take now.
        const bool given = canWalk && agent->HasPath() && agent->GetDestination() == destination;
        const NavigationComponent walkTo{.destination = destination, .refreshed = !given};
        walk ? void(*walk = walkTo) : void(enemy.entity.Add(walkTo));
    }

    void Stop(const Enemy& enemy) {
        StopWalking(enemy.entity);
        enemy.entity.TryRemove<FollowTargetComponent>();
        animations.QueueChange(enemy.entity, AnimationStates::IDLE);
    }

    /// At `targetPosition`, where the target stands now.
    void TryAttack(const Enemy& enemy, Entity target, Vector3 targetPosition) {
        constexpr float defaultTiming = 0.1f;
        if (enemy.behaviour.attackCooldown > 0 || !enemy.Reaches(target, targetPosition)) return;

        const EnemyStats& stats = enemy.stats;
        const Entity entity = enemy.entity;
        enemy.behaviour.attackCooldown = stats.AttackDuration + stats.AttackCooldown;
        if (navigations.Contains(entity.id)) Stop(enemy);
        Face(entity, targetPosition);
        entity.AddOrReplace(Standing);
        ReplaceTarget(enemy, {target, targetPosition, 1});
        entity.Add(AttackComponent{
            .attackTimings = stats.AttackTimings.empty()
                                 ? StrikeTimings{defaultTiming}
                                 : StrikeTimings(stats.AttackTimings.begin(), stats.AttackTimings.end()),
            .attackDuration = stats.AttackDuration,
            .attackByPhysics = stats.AttackByPhysics,
            .projectileStats = stats.Projectile});
        entity.Add(BlowOf(enemy.behaviour));
        if (auto* visual = dynamic_cast<EnemyVisualComponent*>(PresentVisual(entity.id))) {
            visual->AimLaser(true);
            visual->PlaySfx("Aim");
        }
        animations.QueueChange(entity, stats.IsRanged ? AnimationStates::SHOOT : AnimationStates::ATTACK);
    }

    /// Where to stand to keep the hero between `nearest` and `farthest` off while the screen shows the demon: of such
    /// places round the hero, on the mesh, the one nearest to it. Where the screen shows none of the band, as in a
    /// narrow window at a close zoom, it stands as far off as the screen allows. The hero itself while the screen is
    /// not known. A demon that shoots from off the screen hurts the army unseen, and the player cannot go after it.
    Vector3 PlaceInView(const Enemy& enemy, float nearest, float farthest) const {
        const Vector3 hero = player.Position();
        if (!screen.Known()) return hero;
        nearest = std::min(nearest, farthest);
        // Short of the band's ends, so that a demon that reaches its place stands within the band.
        const float inset = 0.15f * (farthest - nearest);
        const float radii[] = {nearest + inset, (nearest + farthest) / 2, farthest - inset};
        std::optional<Vector3> place = NearestInView(enemy, hero, radii);
        // Closer in, a metre at a time, where the band lies all off the screen.
        constexpr float closest = 1.5f;
        for (float radius = nearest - 1; !place && radius >= closest; radius -= 1) {
            place = NearestInView(enemy, hero, std::span(&radius, 1));
        }
        return place.value_or(hero);
    }

    IRunContext& runContext;
    ITargeting& targeting;
    IPlayerLookup& player;
    IAnimationStateChangeQueue& animations;
    INavMeshLocator& navMesh;
    const ScreenFootprint& screen;

private:
    AVisualComponent* PresentVisual(int32_t entityId) const {
        const Ref<AVisualComponent>* stored = visuals.Find(entityId);
        return stored ? UnitParts::Present(*stored) : nullptr;
    }
    void ReplaceTarget(const Enemy& enemy, TargetComponent target) {
        TargetComponent* stored = targets.Find(enemy.entity.id);
        stored ? void(*stored = target) : void(enemy.entity.Add(target));
    }

    ComponentList<PlacementComponent>& placements;
    ComponentList<AttackComponent>& attacks;
    ComponentList<NavigationComponent>& navigations;
    ComponentList<TargetComponent>& targets;
    ComponentList<StickyTargetComponent>& stickyTargets;
    ComponentList<UnitSpecialActionComponent>& specialActions;
    ComponentList<AVisualComponent>& visuals;
    /// Kept for the searches of every step.
    mutable std::vector<Entity> nearby;

    /// Of the places on those rings round the hero that the screen shows with room about them, the nearest to the
    /// enemy that lies on the mesh, or within half a metre of it, and that no other demon stands at; where others
    /// stand at all of them, the nearest.
    std::optional<Vector3> NearestInView(const Enemy& enemy, Vector3 hero, std::span<const float> radii) const {
        constexpr int32_t bearings = 24;
        constexpr size_t most = 3 * bearings;
        constexpr float meshReach = 0.5f;
        // A walker stops a little short of its goal, and should still stand on the screen there.
        constexpr float room = 0.75f;
        const auto roomy = [&](Vector3 place) {
            return screen.Contains(place) && screen.Contains(place + Vector3{room, 0, 0}) &&
                   screen.Contains(place - Vector3{room, 0, 0}) && screen.Contains(place + Vector3{0, 0, room}) &&
                   screen.Contains(place - Vector3{0, 0, room});
        };
        std::array<Vector3, most> places;
        std::array<float, most> distances;
        size_t count = 0;
        for (const float radius : radii) {
            for (int32_t bearing = 0; bearing < bearings && count < most; ++bearing) {
                const float angle = Math::Tau * static_cast<float>(bearing) / bearings;
                const Vector3 place = hero + Vector3{std::cos(angle), 0, std::sin(angle)} * radius;
                if (!roomy(place)) continue;
                places[count] = place;
                distances[count++] = enemy.DistanceSquaredTo(place);
            }
        }
        std::array<uint8_t, most> order;
        std::iota(order.begin(), order.begin() + count, uint8_t{0});
        std::sort(order.begin(), order.begin() + count,
                  [&](uint8_t a, uint8_t b) { return distances[a] < distances[b]; });
        std::optional<Vector3> nearestTaken;
        for (size_t i = 0; i < count; ++i) {
            Vector3 onMesh;
            if (!navMesh.TryGetNearestNavMeshPosition(places[order[i]], meshReach, onMesh) ||
                !screen.Contains(onMesh)) {
                continue;
            }
            if (!IsTaken(enemy, onMesh, room)) return onMesh;
            if (!nearestTaken) nearestTaken = onMesh;
        }
        return nearestTaken;
    }

    /// Whether another demon stands within `within` of the place. Its body would keep this one off the place, which it
    /// would walk to for ever, never to strike: two gazers came in to one place, and the second stood a metre from it.
    /// One that walks by leaves the place free again.
    bool IsTaken(const Enemy& enemy, Vector3 place, float within) const {
        constexpr size_t enough = 4;
        targeting.GetEnemyEntitiesWithinRange(place, within, nearby, enough);
        return std::ranges::any_of(
            nearby, [&](Entity other) { return other != enemy.entity && !navigations.Contains(other.id); });
    }

    bool WarpOntoMesh(const Enemy& enemy) const {
        constexpr float samePlaceSqr = 1e-4f;
        const Vector3 position = enemy.agent->GetTransform()->GetPosition();
        const Vector3 onMesh = navMesh.GetNearestNavMeshPosition(position);
        if (Vector3::DistanceSquared(position, onMesh) > samePlaceSqr) enemy.agent->Warp(onMesh);
        if (enemy.agent->IsOnMesh()) return true;

        const auto show = [](Vector3 point) { return Format("({0:F2}, {1:F2}, {2:F2})", point.x, point.y, point.z); };
        Log::Warning(Format("Warp failed to place entity: {0} with current position: {1} on NavMesh at {2}",
                            enemy.entity.ToString(), show(position), show(onMesh)),
                     {}, {}, LogSite{"Move", "States/Battle/ECS/Behaviours/Enemies/Logic/BaseEnemyLogic"});
        return false;
    }
};

/// Walks at its target and strikes when in reach.
class DefaultEnemyLogic final : public BaseEnemyLogic {
public:
    using BaseEnemyLogic::BaseEnemyLogic;

private:
    void Think(const Enemy& enemy) override {
        if (!enemy.IsRootedByAttack() && SpecialActionOverride(enemy)) return;
        const Entity target = KeepOrSelectTarget(enemy);
        const Vector3 targetPosition = PositionOf(target);
        Move(enemy, targetPosition);
        if (!enemy.stats.AbilityOnly) TryAttack(enemy, target, targetPosition);
    }
};

/// Keeps the hero within a band of distance, and strikes at its target, the hero or a minion in its reach.
class CowardEnemyLogic final : public BaseEnemyLogic {
public:
    /// How far from the hero a demon stands within the reach of the army's swords and zombies, which go for what
    /// comes within 7 m of them and stand a step or two off the hero; only archers look farther. A demon at the edge
    /// of the engagement range stands beyond the reach of every minion on the hero's other side, and of all but the
    /// archers once those on its own side have fallen.
    static constexpr float ArmyReach = 7;
    static constexpr float LeastBand = 1;
    /// How near to its place a demon has come to it.
    static constexpr float AtItsPlace = 0.5f;
    /// As near as a demon that has stopped walking gets to a place where the mesh ends short of it, or that others
    /// crowd: a body's breadth.
    static constexpr float BesideItsPlace = 1.25f;

    CowardEnemyLogic(Ref<CowardEnemyLogicDefinition> definition, IConfigurator& world)
        : BaseEnemyLogic(world), definition(std::move(definition)) {}

private:
    /// Whether the demon does nothing from its band but call others: its own strike falls short of the band's far
    /// end, and it has no action, or one that only summons. A keep-away demon strikes whatever comes within its reach,
    /// whether its kind is marked to act only or not; one whose action is made of several is taken to shoot.
    static bool OnlyCallsFrom(const EnemyStats& stats, float farthest) {
        if (stats.AttackRange >= farthest) return false;
        return !stats.SpecialAction || stats.SpecialAction->Id() == "SpawnEnemy";
    }

    void Think(const Enemy& enemy) override {
        if (SpecialActionOverride(enemy)) return;

        const Entity target = SelectTargetEntity(enemy);
        // The band is kept from the hero, round whom the minions take on the demons within its engagement range, and
        // ends no farther off than the army reaches from where it stands round the hero. Kept from a minion on the
        // hero's near side, or past that reach, it would leave the demon out of everyone's reach, and a wave that
        // waits for its last demons would wait for ever. It is kept where the screen shows it, too. A demon too far
        // off, or off the screen, comes to its place before it strikes again: each strike holds it where it stands.
        const Vector3 hero = player.Position();
        const float farthest = std::min({definition->MaxRange, player.Stats()->EngagementRange, ArmyReach});
        // A Cultist keeps away only to call imps out of the ground from afar, and the director lets none be called
        // before a pause. Kept away while the hero rages for a stretch's last demons, it stood out of the reach of the
        // hero and of the minions that keep by it, as the wraiths that circle it, and the wave waited for it for ever.
        // It comes at the hero then, as the rest do, and strikes what comes within its reach; one that shoots, as a
        // Gazer or a Warlock, keeps its band.
        if (player.Stats()->BerserkOn && OnlyCallsFrom(enemy.stats, farthest)) {
            Move(enemy, hero);
            return TryAttack(enemy, target, PositionOf(target));
        }
        // A band drawn in to nothing would have the demon back off and close in by turns, never standing to strike.
        const float nearest = std::min(definition->MinRange, farthest - LeastBand);
        const float distanceSqr = enemy.DistanceSquaredTo(hero);
        if (distanceSqr > Squared(farthest) || !screen.Contains(enemy.position)) {
            // A walker stops a little short of its goal, so that one that came in from afar stands just past the
            // band's end, and is sent each step to the place it stands at: arriving at once, it would never strike.
            // Where the mesh or the crowd let its walk end farther off, it stands beside its place on the screen.
            const Vector3 place = PlaceInView(enemy, nearest, farthest);
            const bool beside = !enemy.IsWalking() && screen.Contains(enemy.position) &&
                                enemy.DistanceSquaredTo(place) <= Squared(BesideItsPlace);
            if (!beside && enemy.DistanceSquaredTo(place) > Squared(AtItsPlace)) {
                Move(enemy, place);
                return;
            }
        }
        if (distanceSqr < Squared(nearest)) {
            Move(enemy,
                 screen.Known() ? PlaceInView(enemy, nearest, farthest) : enemy.position + (enemy.position - hero));
        } else {
            Stop(enemy);
            // Held where it stands, as a strike holds the demon that strikes. Standing with neither a walk nor a
            // movement, a demon that never strikes, as a cultist, was pushed off its place by the crowd while its
            // placement stayed behind: the archers shot at the place where it no longer stood, for ever.
            enemy.entity.Add(Standing);
        }
        TryAttack(enemy, target, PositionOf(target));
    }

    Ref<CowardEnemyLogicDefinition> definition;
};

/// Charges through the hero, then rests for as long as its special action, a plain cooldown, runs.
class BulldozerEnemyLogic final : public BaseEnemyLogic {
public:
    using BaseEnemyLogic::BaseEnemyLogic;

private:
    void Think(const Enemy& enemy) override {
        if (enemy.entity.Has<NavigationComponent>()) return;

        if (UpdateCooldownBlock(enemy)) {
            SetHitBoxActive(enemy.entity, false);
        } else if (!enemy.entity.Has<AttackComponent>()) {
            Charge(enemy);
        }
        TryAttack(enemy, player.Entity(), PositionOf(player.Entity()));
    }

    void Charge(const Enemy& enemy) {
        const Vector3 destination = AimPast(enemy.position, player.Position());
        Move(enemy, destination);
        ShowTargetingLine(enemy.entity, destination);
        SetHitBoxActive(enemy.entity, true);
        enemy.entity.Add(BlowOf(enemy.behaviour));
        RestartCooldown(enemy.entity);
    }

    /// Whether it rests: its special action is under way, or can start and starts now.
    bool UpdateCooldownBlock(const Enemy& enemy) {
        return RunSpecialAction(enemy.entity, runContext.TotalTime(), [] {});
    }

    /// Cancelling makes the cooldown usable again, for the rest after this charge.
    static void RestartCooldown(Entity entity) {
        if (auto* rest = entity.TryGet<UnitSpecialActionComponent>()) rest->actionLogic->Cancel(entity, *rest->data);
    }
};

/// Flies over everything: it homes on its target, or else crosses the field and is dropped once far past the hero.
class GhostEnemyLogic final : public BaseEnemyLogic {
public:
    GhostEnemyLogic(Ref<GhostEnemyLogicDefinition> definition, IConfigurator& world,
                    IBattleConfiguration& configuration)
        : BaseEnemyLogic(world), configuration(configuration), movesInStraightLine(definition->MovesInStraightLine) {}

private:
    void Think(const Enemy& enemy) override {
        if (!enemy.IsRootedByAttack() && SpecialActionOverride(enemy)) return;

        const Entity target = KeepOrSelectTarget(enemy);
        enemy.behaviour.isOnNavmesh = IsOverMesh(enemy.position);
        if (!enemy.IsRootedByAttack()) {
            movesInStraightLine ? MoveInStraightLine(enemy) : GhostMove(enemy, target);
            if (enemy.agent) enemy.agent->SetEnabled(false);
        }
        if (!movesInStraightLine && !enemy.stats.AbilityOnly) TryAttack(enemy, target, PositionOf(target));
    }

    /// Whether the nearest point of the mesh lies within a tenth of a metre, or there is no mesh near at all, in
    /// which case the nearest point is the ghost's own place.
    bool IsOverMesh(Vector3 position) const {
        constexpr float overMeshSqr = 0.01f;
        // The mesh's search widens its box from 0.25 m by eight times at a time, up to its full reach. Its first two
        // boxes answer for a ghost over the mesh or beside it, as the whole search would.
        constexpr float nearReach = 2;
        Vector3 nearest;
        if (navMesh.TryGetNearestNavMeshPosition(position, nearReach, nearest)) {
            return Vector3::DistanceSquared(position, nearest) < overMeshSqr;
        }
        // Farther out it would find a point more than 2 m away, unless there is none within its reach: the hero
        // stands on the mesh, so there is one for a ghost within that reach of the hero. Only the answer matters, and
        // a ghost flying far off the mesh would have the search sweep ever wider boxes of it.
        constexpr float reach = NavMeshHelper::NAV_MESH_MAX_SEARCH_DISTANCE - 0.01f;
        const bool nearHero = (position.XZ() - player.Position().XZ()).LengthSquared() <= Squared(reach);
        if (nearHero && Navigation::HasMesh()) return false;
        return Vector3::DistanceSquared(position, navMesh.GetNearestNavMeshPosition(position)) < overMeshSqr;
    }

    /// It is let go once past the hero, out of the army's reach and off the screen, from where it only flies farther
    /// off, and at the latest once it lags farther behind than a demon may. Flown on to the far end of the field, it
    /// held a wave that waits for its last demons some ten seconds for nothing, or for as long as a hero who walked
    /// after it kept it near; let go where the screen shows it, it vanished in plain sight.
    void MoveInStraightLine(const Enemy& enemy) const {
        const Vector3 heading = OrientationOf(enemy.entity);
        enemy.entity.Add(MovementComponent(heading * enemy.stats.MovementSpeed, 1));

        const Vector3 toPlayer = player.Position() - enemy.position;
        if (Vector3::Dot(heading, toPlayer) >= 0) return;
        const float distanceSqr = toPlayer.LengthSquared();
        const bool gone = distanceSqr > Squared(player.Stats()->EngagementRange) && !screen.Contains(enemy.position);
        if (!gone && distanceSqr <= Squared(configuration.MaxEnemyDistance)) return;
        enemy.entity.Add(LimitLootComponent{std::nullopt, DropTypeSet(), true});
        Kill(enemy.entity, enemy.entity);
    }

    void GhostMove(const Enemy& enemy, Entity target) {
        const float haltDistance = 0.9f * enemy.stats.AttackRange;
        enemy.entity.Add(MovementComponent(FlatDirectionTo(enemy.position, PositionOf(target)), 1));
        if (!enemy.entity.Has<FollowTargetComponent>()) {
            enemy.entity.Add(TargetOn(target));
            enemy.entity.Add(FollowTargetComponent{enemy.stats.MovementSpeed, haltDistance});
            animations.QueueChange(enemy.entity, AnimationStates::WALKING);
        }
        auto* speedup = enemy.entity.TryGet<GradualSpeedupComponent>();
        if (speedup && enemy.DistanceSquaredTo(PositionOf(target)) <= Squared(haltDistance)) speedup->CurrentValue = 1;
    }

    IBattleConfiguration& configuration;
    bool movesInStraightLine;
};

/// Uses its special action from where it stands, once the hero is within its reach and the screen shows it: until then
/// it walks up to the hero. Standing where it came out of the ground, or where its action first reached a minion, it
/// would stand out of the reach of the hero and its minions, and a wave that waits for its last demons would wait for
/// ever; standing off the screen, it would burn the army unseen.
class SpecialActionOnlyEnemyLogic final : public BaseEnemyLogic {
public:
    SpecialActionOnlyEnemyLogic(Ref<SpecialActionOnlyEnemyLogicDefinition> definition, IConfigurator& world)
        : BaseEnemyLogic(world), turnToPlayer(definition->TurnToPlayer) {}

private:
    void Think(const Enemy& enemy) override {
        const auto* action = enemy.entity.TryGet<UnitSpecialActionComponent>();
        if (!action) return;

        if (!action->actionLogic->IsInProgress(runContext.TotalTime(), *action->data)) {
            if (turnToPlayer) {
                const Entity target = SelectTargetEntity(enemy);
                enemy.entity.Add(Standing);
                if (!enemy.IsRootedByAttack()) Face(enemy.entity, PositionOf(target));
            }
            const Entity hero = player.Entity();
            if (!enemy.Reaches(hero, player.Position()) || !screen.Contains(enemy.position)) {
                return Move(enemy, PlaceInView(enemy, enemy.stats.AttackRange / 2, enemy.stats.AttackRange));
            }
            if (enemy.entity.Has<NavigationComponent>()) Stop(enemy);
        }
        SpecialActionOverride(enemy);
    }

    bool turnToPlayer;
};

}  // namespace

void RegisterEnemyLogics(IEnemyLogicFactory& factory) {
    factory.CreateFactory<DefaultEnemyLogicDefinition, DefaultEnemyLogic>();
    factory.CreateFactory<BulldozerEnemyLogicDefinition, BulldozerEnemyLogic>();
    factory.CreateFactory<SpecialActionOnlyEnemyLogicDefinition, SpecialActionOnlyEnemyLogic>();
    factory.CreateFactory<CowardEnemyLogicDefinition, CowardEnemyLogic>();
    factory.CreateFactory<GhostEnemyLogicDefinition, GhostEnemyLogic>();
}

}  // namespace Tarnwick
