// What a new player starts with.
#pragma once

#include <cstdint>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct StoreDefinition;
using IStoreDefinition = StoreDefinition;

struct InitialCurrencyValue {
    Selection<ICurrencyDefinition> Currency;
    int32_t StartingAmount = 0;

    static void Describe(TypeBuilder<InitialCurrencyValue> type);
};

struct InitialPlayerProfileValue {
    int32_t BaseAttack = 0;
    int32_t BaseHealth = 0;
    int32_t BaseLevel = 0;
    int32_t BaseStageUnlocked = 0;
    int32_t BaseChapterUnlocked = 0;

    static void Describe(TypeBuilder<InitialPlayerProfileValue> type);
};

struct UserInitialDefinition : VersionContentDefinition {
    int32_t Weight = 0;  // Its relative chance of being chosen; 0 means never.
    std::vector<Selection<IStoreDefinition>> Stores;
    std::vector<InitialCurrencyValue> StartingCurrencies;  // A currency that is not listed starts at 0.
    int32_t StartingEnergy = 0;                            // Also the maximum.
    int64_t SecondsPerEnergyPoint = 0;
    InitialPlayerProfileValue InitialPlayerProfile{};

    static void Describe(TypeBuilder<UserInitialDefinition> type);
};

using IUserInitialDefinition = UserInitialDefinition;

void RegisterUserInitialDefinition();

}  // namespace Tarnwick
