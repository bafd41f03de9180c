// How a volley is laid out. Each projectile record owns its generator; the kinds that no other code names are private
// to ProjectileGenerators.cpp.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "battle/behaviours/Fwd.h"
#include "battle/model/UnitStrategies.h"
#include "battle/model/components/AttackComponents.h"
#include "ecs/IECSService.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// Makes the projectiles of a volley one after the other. Their places and directions are all fixed at the start.
class AVolleyGenerator : public IProjectileGenerator, public WorldMember {
public:
    explicit AVolleyGenerator(IEntityFactory& entityFactory) : entityFactory(entityFactory) {}

protected:
    struct Shot {
        Vector3 position;
        Vector3 velocity;
        Vector3 facing;  // What the projectile is made with: for most generators its velocity.
    };

    /// The shots of one volley, held in place up to the most that a volley of the game fires, so that laying one out
    /// takes nothing from the heap.
    class Volley {
    public:
        void Add(const Shot& shot) {
            if (count < held.size()) {
                held[count] = shot;
            } else {
                more.push_back(shot);
            }
            ++count;
        }
        size_t Size() const { return count; }
        const Shot& operator[](size_t index) const {
            return index < held.size() ? held[index] : more[index - held.size()];
        }

    private:
        std::array<Shot, 16> held{};
        size_t count = 0;
        std::vector<Shot> more;
    };

    /// Fires the volley in order, from the source, for as long as the source is there.
    void Launch(Entity source, const Ref<ProjectileStats>& stats, const Volley& volley);
    /// Sets a new projectile in motion.
    virtual void OnLaunched(Entity projectile, Entity source, const Shot& shot, const ProjectileStats& stats);
    virtual bool ExplodesAtItsEnd() const { return false; }

private:
    /// The rest of the volley from `next` on, each as its template is loaded.
    Task<> LaunchOnceLoaded(Entity source, Ref<ProjectileStats> stats, Volley volley, size_t next,
                            DamagingComponent blow);

    IEntityFactory& entityFactory;
};

/// Fans a volley out round one direction, from one point.
class ASpreadGenerator : public AVolleyGenerator {
public:
    using AVolleyGenerator::AVolleyGenerator;

    void Trigger(Entity shooter, const Ref<ProjectileStats>& stats, const AttackComponent& attack,
                 const TargetComponent& target) override;
    void Trigger(Entity shooter, const Ref<ProjectileStats>& stats, Vector3 direction) override;
    void Trigger(Entity source, const Ref<ProjectileStats>& stats, Vector3 position, Vector3 direction) override;

protected:
    /// Degrees from the base direction.
    virtual float AngleOf(int32_t index, const ProjectileStats& stats) const = 0;
    virtual Shot Aim(Vector3 position, Vector3 base, float angle, float speed) const;
    /// It then fires along the world's forward, from the very position it was given.
    virtual bool IgnoresDirection(const ProjectileStats& stats) const;
};

/// Its volley advances as one straight line. The shooter can halt it, and then make the projectiles cross over.
class CurvingProjectileGenerator final : public ASpreadGenerator {
public:
    using ASpreadGenerator::ASpreadGenerator;

    using ASpreadGenerator::Trigger;
    void Trigger(Entity source, const Ref<ProjectileStats>& stats, Vector3 position, Vector3 direction) override;

    // For the shooter's latest volley.
    void StopMyProjectiles(int32_t entityId);
    /// Each projectile takes the velocity of its mirror image.
    void CurveMyProjectiles(int32_t entityId);

private:
    struct ProjectileInfo {
        Entity entity;
        Vector3 velocity;
    };

    float AngleOf(int32_t index, const ProjectileStats& stats) const override;
    Shot Aim(Vector3 position, Vector3 base, float angle, float speed) const override;
    void OnLaunched(Entity projectile, Entity source, const Shot& shot, const ProjectileStats& stats) override;

    std::unordered_map<int32_t, std::vector<ProjectileInfo>> stashedProjectiles;  // By shooter.
};

void RegisterProjectileGenerators(IProjectileGeneratorFactory& factory);

}  // namespace Tarnwick
