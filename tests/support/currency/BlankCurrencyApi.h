// A wallet for screen tests that holds `held` of every currency and records the amounts that the screens pay
// themselves. Every price is affordable unless `checksPrices` holds each against `held`, as the real wallet does. A
// test overrides what else it needs.
#pragma once

#include <vector>

#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"

namespace Tarnwick {

class BlankCurrencyApi : public ICurrencyApi {
public:
    BlankCurrencyApi() = default;
    explicit BlankCurrencyApi(int32_t amount) : held(amount) {}

    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { co_return Make<Result>(); }
    void ProceedPayment(const Ref<CurrencyTransactionDefinition>& cost) override { payments.push_back(cost->Amount); }
    void ProceedIncome(const Ref<CurrencyTransactionDefinition>&) override {}
    Ref<Result> HasEnoughCurrency(const Transactions& costs) override {
        const auto result = Make<Result>();
        if (!checksPrices) return result;
        for (const auto& cost : costs) {
            if (cost->Amount > held) result->Error = CurrencySharedConstants::NOT_ENOUGH_CURRENCY;
        }
        return result;
    }
    /// A new record each time: what a screen changes in it does not stay.
    Ref<Currency> GetCurrencyByDefinitionId(int64_t) override {
        const auto currency = Make<Currency>();
        currency->Amount = held;
        return currency;
    }
    void RemoveCurrencyByDefinitionId(int64_t) override {}
    std::vector<Ref<Currency>> GetAllCurrencies() const override { return {}; }

    int32_t held = 0;
    bool checksPrices = false;
    std::vector<int32_t> payments;
};

inline Ref<BlankCurrencyApi> PriceCheckingWallet(int32_t held) {
    const auto wallet = Make<BlankCurrencyApi>(held);
    wallet->checksPrices = true;
    return wallet;
}

}  // namespace Tarnwick
