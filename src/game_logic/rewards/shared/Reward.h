// Everything that one grant gave a player. Results carry it; screens show it and the client applies it to its caches.
#pragma once

#include <cstdint>
#include <vector>

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/runes/shared/RuneReward.h"
#include "runtime/Guid.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct Reward : SerializableObject {
    std::vector<Ref<CurrencyTransactionDefinition>> Currencies;  // One for each currency.
    std::vector<Ref<IGearItem>> GearItems;
    std::vector<RuneReward> Runes;  // One for each definition and tier.
    int64_t Energy = 0;
    int64_t Xp = 0;
    bool ResetAccountCache = false;  // The grant switched advertisements off for good.
    std::vector<int64_t> Skins;
    Guid TransactionId{};

    /// Adds all of `other`, which may be none, and keeps its own transaction id.
    Reward& Add(const Ref<Reward>& other);
    void AddCurrency(const CurrencyTransactionDefinition& income);
    void AddRunes(const RuneReward& runes);

    static void Describe(TypeBuilder<Reward> type);
};

using IGameReward = Reward;

void RegisterReward();

}  // namespace Tarnwick
