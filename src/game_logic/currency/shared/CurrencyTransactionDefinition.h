// One change of a currency: a price, a refund or a reward.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct TransactionCauseAnalyticData {
    std::string Cause;
    std::string CauseSubcategory;

    static void Describe(TypeBuilder<TransactionCauseAnalyticData> type);
};

struct CurrencyTransactionDefinition : SerializableObject {
    std::vector<int64_t> StatisticDefinitionIds;
    Selection<ICurrencyDefinition> CurrencyDefinitionId;
    int32_t Amount = 0;  // A cost is positive too.
    TransactionCauseAnalyticData Cause{};

    int64_t DefinitionId() const { return CurrencyDefinitionId; }

    static void Describe(TypeBuilder<CurrencyTransactionDefinition> type);
};

void RegisterCurrencyTransactionDefinition();

}  // namespace Tarnwick
