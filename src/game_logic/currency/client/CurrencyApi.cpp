/*
 * Keeps the player's currencies in a map from definition id to a Currency object, filled by Load
 * and then changed in place by payments and incomes. Lookups of a single currency go through
 * GetCurrencyByDefinitionId, which also inserts, so even a balance check can add an entry to the
 * wallet.
 */
#include "game_logic/currency/client/CurrencyApi.h"

#include "communication/AApi.h"
#include "game_logic/currency/shared/CurrencyMessages.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

namespace {

class CurrencyServiceFacade final : public AServiceFacade {};

class CurrencyApi final : public AApi<CurrencyServiceFacade>, public ICurrencyApi {
public:
    Task<Ref<Result>> Load() override {
        const auto result = co_await serviceFacade->SendMessageAsync(CurrencyServiceConstants::LOAD_CURRENCIES);
        if (result->HasError()) co_return result;

        // From here on the wallet holds the objects of the result, so a Currency that was handed
        // out before no longer follows payments and incomes.
        wallet.clear();
        for (const auto& currency : result->Currencies) wallet.Add(currency->CurrencyDefinitionId, currency);
        co_return result;
    }

    void ProceedPayment(const Ref<CurrencyTransactionDefinition>& cost) override {
        GetCurrencyByDefinitionId(cost->DefinitionId())->Subtract(cost->Amount);
    }

    void ProceedIncome(const Ref<CurrencyTransactionDefinition>& income) override {
        GetCurrencyByDefinitionId(income->DefinitionId())->Add(income->Amount);
    }

    Ref<Result> HasEnoughCurrency(const Transactions& costs) override {
        const auto balanceOf = [this](int64_t id) { return GetCurrencyByDefinitionId(id)->Amount; };
        if (FirstUncoveredCost(costs, balanceOf)) return Result::Failure(CurrencySharedConstants::NOT_ENOUGH_CURRENCY);
        return Make<Result>();
    }

    Ref<Currency> GetCurrencyByDefinitionId(int64_t definitionId) override {
        // This is a reference into the map, so assigning the new object below also stores it.
        Ref<Currency>& currency = wallet[definitionId];
        if (!currency) {
            currency = Make<Currency>();
            currency->CurrencyDefinitionId = definitionId;
        }
        return currency;
    }

    void RemoveCurrencyByDefinitionId(int64_t definitionId) override { wallet.Remove(definitionId); }
    std::vector<Ref<Currency>> GetAllCurrencies() const override { return wallet.Values(); }

private:
    OrderedMap<int64_t, Ref<Currency>> wallet;
};

}  // namespace

Ref<ICurrencyApi> MakeCurrencyApi() {
    return Make<CurrencyApi>();
}

}  // namespace Tarnwick
