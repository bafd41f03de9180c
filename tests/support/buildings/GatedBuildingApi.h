// The player's buildings as the server keeps them, for screen tests. A level-up waits on `gate`: true raises the
// building by one level, false refuses it as the server does when the wallet falls short. Every requirement of a
// feature is met; a test overrides what else it needs.
#pragma once

#include <vector>

#include "game_logic/buildings/client/BuildingApi.h"
#include "runtime/Task.h"

namespace Tarnwick {

class GatedBuildingApi : public IBuildingApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<LoadBuildingsResult>> Load() override { co_return Make<LoadBuildingsResult>(); }
    Ref<IBuildingEntity> TryGetBuilding(int64_t id) const override { return all.GetOr(id); }
    const BuildingMap& GetAllBuildings() const override { return all; }
    const OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>& AbilityIdToTreeId() const override { return trees; }
    Task<Ref<LevelUpBuildingResult>> LevelUpBuilding(int64_t id) override {
        requests.push_back(id);
        const auto result = Make<LevelUpBuildingResult>();
        if (!co_await gate.GetTask()) {
            result->Error = "Not enough currency";
            co_return result;
        }
        const auto raised = Make<BuildingEntity>();
        raised->Definition = id;
        raised->LevelState = TryGetBuilding(id)->LevelState + 1;
        all[id] = raised;
        result->buildingEntity = raised;
        co_return result;
    }
    bool IsUnlocked(const UnlockableEnum&) const override { return true; }
    bool IsUnlockableByBuilding(const UnlockableEnum&) const override { return false; }

    BuildingMap all;
    OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> trees;
    /// The building of each level-up asked for, in order.
    std::vector<int64_t> requests;
    TaskCompletionSource<bool> gate;
};

}  // namespace Tarnwick
