/*
 * Stores, raises and serves the players' statistics. Server code goes through the collector, which
 * finds or adds each record, raises it, saves the table and returns the changed records; the
 * service answers the client's request for the full list from the same repository.
 */
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"

namespace Tarnwick {

namespace {

class StatisticsCollector final : public IStatisticsCollector, ServerPart {
public:
    using IStatisticsCollector::UpdateStatistics;
    using ServerPart::ServerPart;

    Ref<Statistic> GetUserStatistic(const ActionContext& context, int64_t definitionId) override {
        const auto stored = Find(*context->Session, definitionId);
        // The made record is not in the table, so raising it directly would be lost; changes must
        // go through the update methods.
        return stored ? stored : Make<Statistic>(definitionId, 0, context->Session->UserId);
    }

    void UpdateStatistic(const ActionContext& context, int64_t definitionId, int64_t value) override {
        // A list of one, so that single and grouped updates share the same path. The save is done
        // before the client's data is added and the trigger runs.
        const auto change = UpdateStatistics(*context->Session, {{definitionId, value}});
        context->Add(change);
        // The trigger is optional, hence the test. Only this method runs it; the grouped updates
        // do not.
        if (trigger) trigger->Create(context, *change);
    }

    Ref<StatisticChangeData> UpdateStatistics(const Session& session,
                                              const std::vector<StatisticUpdate>& updates) override {
        const auto change = Make<StatisticChangeData>();
        for (const auto& [definitionId, value] : updates) {
            // An id that occurs twice in the list finds the same record the second time, so
            // updates of 2 and 3 to a new statistic leave it at 5.
            const auto statistic = GetOrAddStatistic(session, definitionId);
            statistic->Increase(value);
            change->Add(statistic);
        }
        // One save covers the whole list, including records just added. It is also made when the
        // list is empty.
        statistics->Save();
        return change;
    }

private:
    Ref<Statistic> Find(const Session& session, int64_t definitionId) const {
        return statistics->GetUserStatistic(session.UserId, definitionId);
    }

    /// Any id gets a record, of value 0 at first. Not saved.
    Ref<Statistic> GetOrAddStatistic(const Session& session, int64_t definitionId) {
        if (const auto statistic = Find(session, definitionId)) return statistic;
        // Added to the table at once, so the next Find for this id returns it; storing it is left
        // to the caller's Save.
        return statistics->Add(Make<Statistic>(definitionId, 0, session.UserId));
    }

    Part<IStatisticsRepository> statistics{server};
    Part<IStatisticTrigger> trigger{server};
};

class StatisticsService final : public GameService {
public:
    // Binds the load action to its handler; the request's content is not used, as the session
    // tells whose statistics to return.
    explicit StatisticsService(ServerRegistry& server) : GameService(server, StatisticConstants::SERVICE_ID) {
        RegisterAction(StatisticConstants::LOAD_STATISTICS, &StatisticsService::LoadStatistics);
    }

private:
    Ref<LoadStatisticsResult> LoadStatistics(const Ref<Session>& session, const Ref<LoadStatisticsRequest>&) {
        const auto result = Make<LoadStatisticsResult>();
        result->Statistics = statistics->GetAllUserStatistics(*session);
        return result;
    }

    Part<IStatisticsRepository> statistics{server};
};

}  // namespace

void IStatisticsCollector::UpdateStatistics(const ActionContext& context, const std::vector<int64_t>& definitionIds,
                                            int64_t value) {
    std::vector<StatisticUpdate> updates;
    // Ids 7 and 9 with value 1 become the updates {7, 1} and {9, 1}, which then share one save and
    // one entry in the context.
    for (const int64_t id : definitionIds) updates.push_back({id, value});
    UpdateStatistics(context, updates);
}

StatisticsRepository::Records StatisticsRepository::GetAllUserStatistics(const Session& session) const {
    OrderedMap<int64_t, Ref<Statistic>> byDefinition;
    // TryAdd does not overwrite, so the first record of a definition wins: values 4 and then 6 for
    // one id yield 4, not 10.
    for (const auto& statistic : AllOfUser(session.UserId))
        byDefinition.TryAdd(statistic->StatisticDefinitionId, statistic);
    return byDefinition.Values();
}

void RegisterStatisticsServer(ServerRegistry& server) {
    // The collector and the service both work on this table. The collector is registered under its
    // interface, which is how other server code asks for it.
    server.AddTable<StatisticsRepository>();
    server.Add<StatisticsCollector, IStatisticsCollector>();
    server.AddService<StatisticsService>();
}

}  // namespace Tarnwick
