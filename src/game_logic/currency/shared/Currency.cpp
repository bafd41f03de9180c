/*
 * Describes and registers the currency types and holds the balance check that client and server
 * share. FirstUncoveredCost gets balances through a function, so that the client can pass its
 * wallet and the server its table.
 */
#include "game_logic/currency/shared/Currency.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void Currency::Describe(TypeBuilder<Currency> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(Amount).NeverNegative(), FIELD(CurrencyDefinitionId),
                                                 FIELD(UserId));
}

void CurrencyDefinition::Describe(TypeBuilder<CurrencyDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(Asset3DKey), FIELD(Asset2DKey), FIELD(TargetLocation), FIELD(Type), FIELD(SellPrice).KeepsInitial(),
        FIELD(Weight), FIELD(ReceivedStatistic), FIELD(SpendStatistic), FIELD(ForwardUsageToClient));
}

Ref<CurrencyTransactionDefinition> MakeTransaction(int64_t currencyDefinitionId, int32_t amount) {
    const auto transaction = Make<CurrencyTransactionDefinition>();
    transaction->CurrencyDefinitionId = currencyDefinitionId;
    transaction->Amount = amount;
    return transaction;
}

Ref<CurrencyTransactionDefinition> FirstUncoveredCost(const Transactions& costs,
                                                      const std::function<int32_t(int64_t)>& balanceOf) {
    OrderedMap<int64_t, int64_t> totals;
    for (const auto& cost : costs) {
        // Costs add up for each currency, in 64 bits so that large amounts do not overflow. With a
        // balance of 100, costs of 60 and 60 give totals of 60 and 120, and the second is
        // returned. A negative cost is returned whatever the balance.
        const int64_t total = totals[cost->DefinitionId()] += cost->Amount;
        if (cost->Amount < 0 || balanceOf(cost->DefinitionId()) < total) return cost;
    }
    return nullptr;
}

void RegisterCurrency() {
    RegisterDefinitions<CurrencyDefinition>();
    RegisterTypes<Currency>();
}

}  // namespace Tarnwick
