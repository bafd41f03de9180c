// The one place on the server where a player's currency amounts change.
#pragma once

#include <optional>
#include <vector>

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"
#include "runtime/Guid.h"

namespace Tarnwick {

using ICurrencyRepository = PlayerTable<Currency>;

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
