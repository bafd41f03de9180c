// The one place on the server where a player's currency amounts change.
#pragma once

#include <optional>
#include <vector>

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "runtime/Guid.h"

namespace Tarnwick {

/// The players' balances, one record for each player and currency.
class CurrencyDataRepository final : public PlayerTable<Currency> {
public:
    CurrencyDataRepository() : PlayerTable("CurrenciesTable") {}

    Records GetCurrenciesByUserId(int64_t userId) const { return AllOfUser(userId); }
    /// None for a currency that the player never had.
    Ref<Currency> GetCurrencyByDefinition(int64_t userId, int64_t definitionId) const {
        return FirstOfUser(userId, &Currency::CurrencyDefinitionId, definitionId);
    }
    /// One entry for each id, none where the player has no such currency.
    Records GetCurrenciesByDefinition(int64_t userId, const std::vector<int64_t>& definitionIds) const;
    /// Does not save.
    void RemoveByDefinitionId(int64_t userId, const std::vector<int64_t>& definitionIds);
};
using ICurrencyRepository = CurrencyDataRepository;

class CurrencyDefinitionsRepository final : public ADefinitionRepository<CurrencyDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using ICurrencyDefinitionsRepository = CurrencyDefinitionsRepository;

/// Every operation saves. A text of `cause` that is set overrides that of each transaction in analytics.
class ICurrencyTeller : public virtual Object {
public:
    /// Never refuses.
    virtual void ProceedAddTransaction(const ActionContext& context, const Transactions& incomes,
                                       const TransactionCauseAnalyticData& cause = {},
                                       std::optional<Guid> transactionId = {}) = 0;
    /// Takes all of the costs or, with the error NOT_ENOUGH_CURRENCY, none.
    [[nodiscard]] virtual Ref<Result> ProceedSubtractTransaction(const ActionContext& context,
                                                                 const Transactions& costs,
                                                                 const TransactionCauseAnalyticData& cause = {},
                                                                 std::optional<Guid> transactionId = {}) = 0;
    virtual void ProceedRemoveCurrency(const std::vector<int64_t>& definitionIds, const Session& session) = 0;

    /// 0 for a currency that the player never had.
    virtual int32_t GetBalance(const Session& session, int64_t definitionId) const = 0;
};

}  // namespace Tarnwick
