/*
 * Books currency changes on the server and answers the client's request for its balances. Adding
 * and subtracting both end in Book, which changes the record, then derives the statistic, the
 * client's context data and the analytics event from the same transaction, and saves after the
 * last one. Book checks no balance, so spending has to pass FirstUncoveredCost before it. Teller
 * and service work on the same repository, which RegisterCurrencyServer adds.
 */
#include <algorithm>

#include "game_logic/currency/Module.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/currency/shared/CurrencyMessages.h"
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"

namespace Tarnwick {

namespace {

class CurrencyTeller final : public ICurrencyTeller, ServerPart {
public:
    using ServerPart::ServerPart;

    void ProceedAddTransaction(const ActionContext& context, const Transactions& incomes,
                               const TransactionCauseAnalyticData& cause, std::optional<Guid> transactionId) override {
        // A caller's id is kept, so several calls can be given the same one; otherwise a new id is
        // made for this call.
        Book(context, incomes, {true, cause, transactionId ? *transactionId : Guid::NewGuid()});
    }

    Ref<Result> ProceedSubtractTransaction(const ActionContext& context, const Transactions& costs,
                                           const TransactionCauseAnalyticData& cause,
                                           std::optional<Guid> transactionId) override {
        const auto balanceOf = [&](int64_t id) { return GetBalance(*context->Session, id); };
        // The whole list is checked before anything is booked. Checking inside Book instead would
        // leave the earlier costs taken when a later one fails.
        if (const auto cost = FirstUncoveredCost(costs, balanceOf)) {
            logger.Error(
                "User does not have: {TransactionAmount} currency with definition id: "
                "{TransactionCurrencyDefinitionId}",
                cost->Amount, cost->DefinitionId());
            return Result::Failure(CurrencySharedConstants::NOT_ENOUGH_CURRENCY);
        }
        Book(context, costs, {false, cause, transactionId ? *transactionId : Guid::NewGuid()});
        return Make<Result>();
    }

    // Deletes the records instead of setting them to 0, and sends no statistic, context data or
    // analytics event. The save is needed here because the repository's removal leaves it to the
    // caller.
    void ProceedRemoveCurrency(const std::vector<int64_t>& definitionIds, const Session& session) override {
        currencies->RemoveByDefinitionId(session.UserId, definitionIds);
        currencies->Save();
    }

    int32_t GetBalance(const Session& session, int64_t definitionId) const override {
        const auto currency = Find(session, definitionId);
        return currency ? currency->Amount : 0;
    }

private:
    /// What the transactions of one call have in common.
    struct Booking {
        bool IsIncome;
        TransactionCauseAnalyticData Cause;
        Guid TransactionId;
    };

    Ref<Currency> Find(const Session& session, int64_t definitionId) const {
        return currencies->GetCurrencyByDefinition(session.UserId, definitionId);
    }

    // Spending can add a record too: a cost of 0 for a currency that the player never had passes
    // the balance check and ends here.
    Ref<Currency> FindOrAdd(const Session& session, int64_t definitionId) {
        if (const auto currency = Find(session, definitionId)) return currency;
        const auto currency = currencies->AddNew(session.UserId);
        // AddNew is told only the user. Without this id the next Find would miss the record, and
        // another would be added.
        currency->CurrencyDefinitionId = definitionId;
        return currency;
    }

    void Book(const ActionContext& context, const Transactions& transactions, const Booking& booking) {
        for (const auto& transaction : transactions) {
            // The record is looked up for each transaction, so a second one for the same currency
            // builds on the first: 100 with costs of 30 and 20 reports balances of 70 and 50.
            const auto currency = FindOrAdd(*context->Session, transaction->DefinitionId());
            if (booking.IsIncome) {
                currency->Add(transaction->Amount);
            } else {
                currency->Subtract(transaction->Amount);
            }

            // A missing definition does not stop the booking. The amount has changed already and
            // analytics still gets its event, without a name; only the statistic and the context
            // data are left out.
            const auto definition = Content().Find(transaction->CurrencyDefinitionId);
            if (definition) {
                const auto& statistic = booking.IsIncome ? definition->ReceivedStatistic : definition->SpendStatistic;
                if (!statistic.IsEmpty()) statistics->UpdateStatistic(context, statistic, transaction->Amount);
                if (definition->ForwardUsageToClient) context->Add(ChangeForClient(*transaction, *currency, booking));
            }
            // A transaction of 0 sends no event, though it has passed through the statistic and
            // context steps above. Analytics is the one part that is tested for presence before
            // use.
            if (transaction->Amount != 0 && analytics) {
                analytics->SendEvent(ChangeForAnalytics(*transaction, *currency, definition, booking));
            }
        }
        // One save covers the whole list, and an empty list saves as well.
        currencies->Save();
    }

    static Ref<IContextData> ChangeForClient(const CurrencyTransactionDefinition& transaction, const Currency& currency,
                                             const Booking& booking) {
        const auto change = Make<CurrencyTransactionContextData>();
        change->CurrencyDefinitionId = currency.CurrencyDefinitionId;
        change->Amount = booking.IsIncome ? transaction.Amount : -transaction.Amount;
        // The balance after this transaction, not after the whole call: spending 30 of 100 gives
        // an Amount of -30 and a total of 70.
        change->TotalAmount = currency.Amount;
        change->TransactionId = booking.TransactionId;
        change->AnalyticData = booking.Cause;
        return change;
    }

    static Ref<AAnalyticsEvent> ChangeForAnalytics(const CurrencyTransactionDefinition& transaction,
                                                   const Currency& currency, const Ref<CurrencyDefinition>& definition,
                                                   const Booking& booking) {
        const auto& [cause, subcategory] = booking.Cause;
        const auto event = Make<CurrencyChangedAnalyticEvent>();
        // Cause and subcategory are chosen separately, so a call that sets only the cause still
        // reports the subcategory of the transaction.
        event->Cause = cause.empty() ? transaction.Cause.Cause : cause;
        event->CauseSubcategory = subcategory.empty() ? transaction.Cause.CauseSubcategory : subcategory;
        if (definition) event->Type = definition->Name;
        event->Source = booking.IsIncome;
        event->Amount = transaction.Amount;
        event->Balance = currency.Amount;
        return event;
    }

    const Logger logger = LogManager::GetLogger("CurrencyTeller");
    Part<ICurrencyRepository> currencies{server};
    Part<IStatisticsCollector> statistics{server};
    Part<IAnalyticsService> analytics{server};
};

class CurrencyService final : public GameService {
public:
    explicit CurrencyService(ServerRegistry& server) : GameService(server, CurrencyServiceConstants::SERVICE_ID) {
        RegisterAction(CurrencyServiceConstants::LOAD_CURRENCIES, &CurrencyService::LoadCurrencies);
    }

private:
    // The action carries no request, so the player is taken from the session alone.
    Ref<LoadCurrenciesResult> LoadCurrencies(const Ref<Session>& session) {
        const auto result = Make<LoadCurrenciesResult>();
        result->Currencies = currencies->GetCurrenciesByUserId(session->UserId);
        return result;
    }

    Part<ICurrencyRepository> currencies{server};
};

}  // namespace

CurrencyDataRepository::Records CurrencyDataRepository::GetCurrenciesByDefinition(
    int64_t userId, const std::vector<int64_t>& definitionIds) const {
    Records currencies;
    for (const int64_t definitionId : definitionIds)
        currencies.push_back(GetCurrencyByDefinition(userId, definitionId));
    return currencies;
}

void CurrencyDataRepository::RemoveByDefinitionId(int64_t userId, const std::vector<int64_t>& definitionIds) {
    // All records are looked up before the first is removed, so what this list holds can be out of
    // date by the time its turn comes.
    for (const auto& currency : GetCurrenciesByDefinition(userId, definitionIds)) {
        // A definition listed twice finds the record that is gone already.
        if (currency && Get(currency->Id)) Remove(currency->Id);
    }
}

void RegisterCurrencyServer(ServerRegistry& server) {
    server.AddTable<CurrencyDataRepository>();
    server.AddDefinitions<CurrencyDefinitionsRepository>();
    // The class is local to this source, so other features reach the teller through the interface
    // named here.
    server.Add<CurrencyTeller, ICurrencyTeller>();
    server.AddService<CurrencyService>();
}

}  // namespace Tarnwick
