// The state of the gear sets and power-ups. Each set makes its own lists when it is switched on.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/model/stats/LootStats.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"

namespace Tarnwick {

struct RegeneratingShieldComponent {
    float shieldToAdd = 0;
    ShieldRegenerationSettings shieldSettings{};
    float currentCooldown = 0;
};

struct DinoSetDropTrackingComponent {
    struct DropState {
        // The type is qualified because the member takes its name and hides it inside the struct.
        Tarnwick::DropType DropType{};
        float Chance = 0;
        Tarnwick::DropItemStats DropItemStats;
    };

    // Empty until the set fills it, so readers must allow for a list without entries.
    std::vector<DropState> DropTracking;
    int32_t DropNumber = 0;
};

struct PowerUpsDropTrackingComponent {
    struct DropState {
        Tarnwick::DropType DropType{};
        float LastTimeCollected = 0;
        float Threshold = 0;
        Tarnwick::DropItemStats DropItemStats;
    };

    std::vector<DropState> DropTracking;
    float DropValuePerEnemy = 0;
    float PoolValue = 0;
    // Starts at 0 while the list starts empty, so it must not be used as a position before the
    // list has entries.
    int32_t NextDropIndex = 0;
    float TimeStopFinishTime = 0;
};

struct LichLordSetComponent {
    int32_t BonesToAdd = 0;
    int32_t BonesCollected = 0;
    int32_t MinionsAdded = 0;
    // Kept as a float beside the whole BonesToAdd, which cannot hold a part of a bone.
    float BoneFractionToAdd = 0;
};

// Holds no data: its presence on an entity is all that it tells.
struct ShadowSetComponent {};

struct ShadowCooldownComponent {
    float TimeSinceLastUpdate = 0;
    int32_t PointsCollected = 0;
};

struct PoisonerComponent {};

struct BloodPoolComponent {
    float Radius = 0;
    float TimeLeft = 0;
};

struct BloodInvigourComponent {
    int32_t Stacks = 0;  // Each is one second.
    float Time = 0;      // Counted up.
};

}  // namespace Tarnwick
