/*
 * Registers the currency types by calling the register function of each of the three shared
 * sources in turn.
 */
#include "game_logic/currency/Module.h"

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/currency/shared/CurrencyMessages.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"

namespace Tarnwick {

void RegisterCurrencyTypes() {
    RegisterCurrency();
    RegisterCurrencyMessages();
    RegisterCurrencyTransactionDefinition();
}

}  // namespace Tarnwick
