// A wallet for tests that keeps one record of each currency, from 0, which payments take from and income adds to.
// A price is checked against the record only where `checksPrices` is set, as the real wallet checks it.
#pragma once

#include <map>
#include <vector>

#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"

namespace Tarnwick {

class MemoryCurrencyApi : public ICurrencyApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    void ProceedPayment(const Ref<CurrencyTransactionDefinition>& cost) override {
        GetCurrencyByDefinitionId(cost->DefinitionId())->Subtract(cost->Amount);
    }
    void ProceedIncome(const Ref<CurrencyTransactionDefinition>& income) override {
        GetCurrencyByDefinitionId(income->DefinitionId())->Add(income->Amount);
    }
    Ref<Result> HasEnoughCurrency(const Transactions& costs) override {
        const auto result = Make<Result>();
        if (!checksPrices) return result;
        for (const auto& cost : costs) {
            if (!GetCurrencyByDefinitionId(cost->DefinitionId())->HasEnough(cost->Amount))
                result->Error = CurrencySharedConstants::NOT_ENOUGH_CURRENCY;
        }
        return result;
    }
    Ref<Currency> GetCurrencyByDefinitionId(int64_t id) override {
        auto& currency = wallet[id];
        if (!currency) currency = Make<Currency>();
        return currency;
    }
    void RemoveCurrencyByDefinitionId(int64_t id) override { wallet.erase(id); }
    std::vector<Ref<Currency>> GetAllCurrencies() const override { return {}; }

    int32_t Amount(int64_t id) { return GetCurrencyByDefinitionId(id)->Amount; }

    std::map<int64_t, Ref<Currency>> wallet;
    bool checksPrices = false;
};

}  // namespace Tarnwick
