// The state of a player's energy regeneration and purchases.
#pragma once

#include <cstdint>

#include "data/version_contents/SerializableObject.h"
#include "runtime/DateTime.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct EnergyPlayerData : SerializableObjectWithId {
    int32_t Energy = 0;
    int32_t MaxEnergy = 0;
    int64_t RechargeTimePerPoint = 0;  // In seconds.
    DateTime NextEnergyUpdate{};
    int32_t EnergyTodayBought = 0;
    DateTime LastEnergyBought{};
    int64_t UserId = 0;
    /// When the advertisement was watched that the last energy for an advertisement paid for: each watch pays once.
    DateTime LastAdGrantWatch{};

    static void Describe(TypeBuilder<EnergyPlayerData> type);
};

using IEnergyPlayerData = EnergyPlayerData;

void RegisterEnergyPlayerData();

}  // namespace Tarnwick
