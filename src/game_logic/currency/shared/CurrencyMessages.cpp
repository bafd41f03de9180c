/*
 * Describes the currency messages field by field and turns the analytics event into a row of the
 * general analytics table.
 */
#include "game_logic/currency/shared/CurrencyMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadCurrenciesResult::Describe(TypeBuilder<LoadCurrenciesResult> type) {
    type.Base<Result>().Fields(FIELD(Currencies));
}

void CurrencyTransactionContextData::Describe(TypeBuilder<CurrencyTransactionContextData> type) {
    type.Fields(FIELD(CurrencyDefinitionId), FIELD(Amount), FIELD(TotalAmount), FIELD(TransactionId),
                FIELD(AnalyticData));
}

void CurrencyChangedAnalyticEvent::Describe(TypeBuilder<CurrencyChangedAnalyticEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(Cause), FIELD(CauseSubcategory), FIELD(Type), FIELD(Source),
                                        FIELD(Amount), FIELD(Balance));
}

// Numbers go to the V columns and texts to the S columns. An income of 30 that leads to a balance
// of 130 gives 30, 130 and 1; V3 is what tells income from spending, as the amount has no sign.
AnalyticsTableEvent CurrencyChangedAnalyticEvent::ToTableEvent() const {
    return {.Category = "Economics",
            .Session = SessionId,
            .Action = EventName(),
            .V1 = Amount,
            .V2 = Balance,
            .V3 = Source ? 1 : 0,
            .S1 = Cause,
            .S2 = CauseSubcategory,
            .S3 = Type};
}

void RegisterCurrencyMessages() {
    RegisterTypes<LoadCurrenciesResult, CurrencyTransactionContextData, CurrencyChangedAnalyticEvent>();
}

}  // namespace Tarnwick
