/*
 * Describes a transaction and its cause for the type system. Only CurrencyTransactionDefinition is
 * registered here; TransactionCauseAnalyticData is held by value in its Cause field and is
 * described without being registered.
 */
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void TransactionCauseAnalyticData::Describe(TypeBuilder<TransactionCauseAnalyticData> type) {
    type.Fields(FIELD(Cause), FIELD(CauseSubcategory));
}

void CurrencyTransactionDefinition::Describe(TypeBuilder<CurrencyTransactionDefinition> type) {
    type.Base<SerializableObject>().Fields(FIELD(StatisticDefinitionIds), FIELD(CurrencyDefinitionId), FIELD(Amount),
                                           FIELD(Cause));
}

void RegisterCurrencyTransactionDefinition() {
    RegisterTypes<CurrencyTransactionDefinition>();
}

}  // namespace Tarnwick
