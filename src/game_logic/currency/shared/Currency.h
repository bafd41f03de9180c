// The currencies of the game and a player's amount of each.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/version_contents/ValueTypes.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/Enum.h"
#include "runtime/Numeric.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class CurrencyType { Currency = 0, Resource = 10 };
ENUM_NAMES_IN_JSON(CurrencyType, Currency, Resource);

using Transactions = std::vector<Ref<CurrencyTransactionDefinition>>;

struct Currency : SerializableObjectWithId {
    int32_t Amount = 0;
    int64_t CurrencyDefinitionId = 0;
    int64_t UserId = 0;

    void Add(int32_t amount) { Amount = Numeric::SaturatingAdd(Amount, amount); }
    void Subtract(int32_t amount) { Amount = Numeric::SaturatingSubtract(Amount, amount); }
    bool HasEnough(int64_t amount) const { return Amount >= amount; }

    static void Describe(TypeBuilder<Currency> type);
};

using ICurrency = Currency;

struct CurrencyDefinition : VersionContentDefinition {
    Asset3DKeyDefinition Asset3DKey;
    Asset2DKeyDefinition Asset2DKey;
    std::string TargetLocation;
    CurrencyType Type{};
    Ref<CurrencyTransactionDefinition> SellPrice = Make<CurrencyTransactionDefinition>();
    int32_t Weight = 0;
    Selection<IStatisticDefinition> ReceivedStatistic;
    Selection<IStatisticDefinition> SpendStatistic;
    bool ForwardUsageToClient = false;  // Every change is reported to the client as context data.

    static void Describe(TypeBuilder<CurrencyDefinition> type);
};

namespace CurrencySharedConstants {
/// A text key, and the error of every failed balance check.
inline constexpr auto NOT_ENOUGH_CURRENCY = "UI/Toasts/Currency/NotEnough";
}  // namespace CurrencySharedConstants

Ref<CurrencyTransactionDefinition> MakeTransaction(int64_t currencyDefinitionId, int32_t amount);

/// The first cost that is negative or that, with the earlier costs of its currency, exceeds the balance; else none.
Ref<CurrencyTransactionDefinition> FirstUncoveredCost(const Transactions& costs,
                                                      const std::function<int32_t(int64_t)>& balanceOf);

void RegisterCurrency();

}  // namespace Tarnwick
