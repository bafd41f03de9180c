// What the server tells the client, and analytics, about currencies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/currency/shared/Currency.h"
#include "runtime/Guid.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

struct LoadCurrenciesResult : Result {
    std::vector<Ref<ICurrency>> Currencies;

    static void Describe(TypeBuilder<LoadCurrenciesResult> type);
};

/// For information only: the wallet follows the payments and incomes that the client books.
struct CurrencyTransactionContextData : IContextData {
    int64_t CurrencyDefinitionId = 0;
    int32_t Amount = 0;  // Negative for spending.
    int32_t TotalAmount = 0;
    Guid TransactionId{};  // Shared by all changes of one call of the teller.
    TransactionCauseAnalyticData AnalyticData{};

    static void Describe(TypeBuilder<CurrencyTransactionContextData> type);
};

struct CurrencyChangedAnalyticEvent : AAnalyticsEvent {
    std::string Cause;
    std::string CauseSubcategory;
    std::string Type;     // The currency's name.
    bool Source = false;  // True for income.
    int32_t Amount = 0;   // Never negated.
    int32_t Balance = 0;

    std::string EventName() const override { return "CurrencyChanged"; }
    AnalyticsTableEvent ToTableEvent() const override;

    static void Describe(TypeBuilder<CurrencyChangedAnalyticEvent> type);
};

namespace CurrencyServiceConstants {
inline constexpr uint8_t SERVICE_ID = 15;
inline constexpr ServiceAction<void, LoadCurrenciesResult> LOAD_CURRENCIES{SERVICE_ID, 1};
}  // namespace CurrencyServiceConstants

void RegisterCurrencyMessages();

}  // namespace Tarnwick
