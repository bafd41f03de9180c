// The client's wallet. After loading, it follows the server only through the payments and incomes that the other
// features book when their actions succeed.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "communication/Result.h"
#include "game_logic/currency/shared/Currency.h"
#include "runtime/Task.h"

namespace Tarnwick {

class ICurrencyApi : public virtual IApi {
public:
    /// Replaces the whole wallet, unless it fails.
    virtual Task<Ref<Result>> Load() = 0;

    /// Does not check the balance.
    virtual void ProceedPayment(const Ref<CurrencyTransactionDefinition>& cost) = 0;
    virtual void ProceedIncome(const Ref<CurrencyTransactionDefinition>& income) = 0;
    void ProceedPayment(const Transactions& costs) {
        for (const auto& cost : costs) ProceedPayment(cost);
    }
    void ProceedIncome(const Transactions& incomes) {
        for (const auto& income : incomes) ProceedIncome(income);
    }

    /// Fails with NOT_ENOUGH_CURRENCY where the server would.
    virtual Ref<Result> HasEnoughCurrency(const Transactions& costs) = 0;
    /// Never none: a missing currency enters the wallet with an amount of 0.
    virtual Ref<Currency> GetCurrencyByDefinitionId(int64_t definitionId) = 0;
    virtual void RemoveCurrencyByDefinitionId(int64_t definitionId) = 0;
    virtual std::vector<Ref<Currency>> GetAllCurrencies() const = 0;
};

Ref<ICurrencyApi> MakeCurrencyApi();

}  // namespace Tarnwick
