// An entity factory that makes bare entities and writes down each drop, chain, area and visual entity that it is asked
// for, one line a call, such as "drop 1 25" (type and amount) or "chain 3 4", and each health bar it adds.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "battle/model/Components.h"
#include "support/battle/NullEntityFactory.h"

namespace Tarnwick::BattleTests {

/// What a summoner gives a minion to face: a horizontal unit direction.
inline bool IsFlatDirection(Vector3 facing) {
    return facing.y == 0 && std::abs(facing.Length() - 1) < 1e-5f;
}

class RecordingFactory final : public NullEntityFactory {
public:
    explicit RecordingFactory(IEntityManager& manager) : manager(manager) {}

    Task<Entity> CreateChain(Entity owner, Entity target, int64_t, AbilityType) override {
        Calls.push_back(fmt::format("chain {} {}", owner.id, target.id));
        co_return Made({});
    }
    Task<Entity> CreateAoe(DamagingComponent damaging, Ref<AoeStats>, Vector3 position, Entity owner,
                           StatisticComponent) override {
        Calls.push_back(fmt::format("area {} {} {} {}", owner.id, damaging.damage, position.x, position.z));
        co_return Entity::None;
    }
    Task<Entity> CreateDrop(DropItemStats drop, int32_t value, Placement placement, Entity) override {
        Calls.push_back(fmt::format("drop {} {}", static_cast<int>(drop.DropType), value));
        DropPositions.push_back(placement.position);
        co_return Made(placement.position);
    }
    Task<Entity> CreateCustomVisualEntity(PlacementComponent placement, std::string assetKey) override {
        Calls.push_back("visual " + assetKey);
        co_return Made(placement.position);
    }
    /// Writes "shot <degrees> <explodes>": the heading turned from the world's forward, rounded to a tenth. The first
    /// `ShotsLoaded` are made at once; the later ones each wait, while `HoldShots` is set, for ReleaseShots.
    bool TryCreateProjectileNow(const DamagingComponent&, const Ref<ProjectileStats>&, Vector3 position,
                                Vector3 direction, Entity, Entity, bool aoeOnDeath, Entity& created) override {
        if (ShotsLoaded == 0) return false;
        --ShotsLoaded;
        created = Shot(position, direction, aoeOnDeath);
        return true;
    }
    Task<Entity> CreateProjectile(DamagingComponent, Ref<ProjectileStats>, Vector3 position, Vector3 direction, Entity,
                                  Entity, bool aoeOnDeath) override {
        const Entity shot = Shot(position, direction, aoeOnDeath);
        if (HoldShots) co_await heldShot.GetTask();
        co_return shot;
    }
    void ReleaseShots() {
        HoldShots = false;
        std::exchange(heldShot, {}).SetResult();
    }
    /// Writes "minion <x> <z>", and the way it faces into `MinionFacings`; while `HoldMinions` is set each waits for
    /// ReleaseMinion.
    Task<Entity> CreateMinion(Ref<MinionStats>, Placement placement, Entity) override {
        Calls.push_back(fmt::format("minion {} {}", placement.position.x, placement.position.z));
        MinionFacings.push_back(placement.orientation);
        if (HoldMinions) co_await heldMinion.GetTask();
        co_return Made(placement.position);
    }
    void ReleaseMinion() { std::exchange(heldMinion, {}).SetResult(); }
    /// Writes "bar <entity> <asset> <timer>".
    Task<> AddHealthbarComponent(Entity entity, std::string assetKey, bool timer) override {
        Calls.push_back(fmt::format("bar {} {} {}", entity.id, assetKey, timer));
        co_return;
    }
    Entity CreateEmptyEntity() override { return manager.CreateEntity(); }
    /// Writes "hexes <owner> <hex>".
    Entity CreateHexesSourceEntity(Entity owner, const Ref<HexStats>& hexStats) override {
        Calls.push_back(fmt::format("hexes {} {}", owner.id, hexStats->Name));
        return Made({});
    }

    std::vector<std::string> Calls;
    /// Where each drop was asked for, in the order of the calls.
    std::vector<Vector3> DropPositions;
    std::vector<Vector3> MinionFacings;
    bool HoldMinions = false;
    int32_t ShotsLoaded = std::numeric_limits<int32_t>::max();
    bool HoldShots = false;

private:
    TaskCompletionSource<> heldMinion;
    TaskCompletionSource<> heldShot;
    Entity Made(Vector3 position) { return manager.CreateEntity().Add(PlacementComponent{position}); }
    Entity Shot(Vector3 position, Vector3 direction, bool aoeOnDeath) {
        const double degrees = std::atan2(direction.x, direction.z) * 180 / 3.141592653589793;
        Calls.push_back(fmt::format("shot {} {}", std::round(degrees * 10) / 10, aoeOnDeath));
        return Made(position);
    }

    IEntityManager& manager;
};

}  // namespace Tarnwick::BattleTests
