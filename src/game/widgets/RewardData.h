// One entry of a reward list, as the reward-list widgets show it. The result windows, the chest window and the shop's
// reward windows build their lists from it.
#pragma once

#include <cstdint>
#include <optional>

#include "game_logic/rewards/shared/Reward.h"

namespace Tarnwick {

/// Exactly one of its fields is set. Readers show the first that is, in the order transaction, gear item, rune, XP,
/// energy. It shares the objects of the reward it comes from.
struct RewardData {
    RewardData() = default;
    explicit RewardData(Ref<CurrencyTransactionDefinition> transaction) : transaction(std::move(transaction)) {}
    explicit RewardData(Ref<IGearItem> gearItem) : gearItem(std::move(gearItem)) {}
    explicit RewardData(const RuneReward& rune) : runeReward(rune) {}

    static RewardData FromTransaction(Ref<CurrencyTransactionDefinition> transaction) {
        return RewardData(std::move(transaction));
    }
    static RewardData FromGearItem(Ref<IGearItem> gearItem) { return RewardData(std::move(gearItem)); }
    static RewardData FromXp(int64_t amount) {
        RewardData data;
        data.xp = amount;
        return data;
    }
    static RewardData FromEnergy(int64_t amount) {
        RewardData data;
        data.energy = amount;
        return data;
    }

    /// Nothing is set that a reader would show.
    bool IsEmpty() const { return !transaction && !gearItem && !runeReward && xp <= 0 && energy <= 0; }

    Ref<IGearItem> gearItem;
    std::optional<RuneReward> runeReward;
    Ref<CurrencyTransactionDefinition> transaction;
    int64_t xp = 0;
    int64_t energy = 0;
};

}  // namespace Tarnwick
