// Reward tables for a test, each paying one currency: the rows that a test's stages, quests, offers and gifts hand out.
#pragma once

#include <string>

#include "game_logic/rewards/shared/RewardTables.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {

/// A row of `table` that always pays `amount` of the currency.
inline Ref<RewardRowDefinition> AddCurrencyRow(RewardTableDefinition& table, int64_t currency, int32_t amount) {
    const auto row = table.RewardRowDefinitions.emplace_back(Make<RewardRowDefinition>());
    row->Reference = RewardTypeReference::To(RewardType::Currency, currency);
    row->Min = row->Max = amount;
    row->Probability = 1;
    return row;
}

/// A new reward table that always pays `amount` of the currency; answers its id.
inline int64_t AddCurrencyReward(TestTables& tables, int64_t id, int64_t currency, int32_t amount,
                                 std::string name = {}) {
    AddCurrencyRow(*tables.Add<RewardTableDefinition>(id, std::move(name)), currency, amount);
    return id;
}

}  // namespace Tarnwick
