/*
 * Turns the currencies of the located currency API into one JSON object of names and amounts,
 * skipping null entries.
 */
#include "app/WalletReport.h"

#include <string>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"

namespace Tarnwick {

JsonValue WalletAsJson() {
    JsonValue currencies = JsonValue::NewObject();
    const auto api = CommonLocator::TryGet<ICurrencyApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!api) return currencies;
    for (const auto& currency : api->GetAllCurrencies()) {
        if (!currency) continue;
        // Null when there is no content or no matching definition. The amount is still reported
        // then, under its id: currency 7 gets the key "7".
        const auto definition = content ? content->Find<CurrencyDefinition>(currency->CurrencyDefinitionId) : nullptr;
        const std::string name =
            definition && !definition->Name.empty() ? definition->Name : std::to_string(currency->CurrencyDefinitionId);
        currencies.Set(name, currency->Amount);
    }
    return currencies;
}

}  // namespace Tarnwick
