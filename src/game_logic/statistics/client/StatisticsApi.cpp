/*
 * Keeps the client's copy of the player's statistics and passes changes to listeners. Both the
 * full list from the server and the change data that arrives with other answers go through
 * UpdateStatistic, which updates the cache first and then calls the listeners of that one
 * statistic.
 */
#include "game_logic/statistics/client/StatisticsApi.h"

#include <algorithm>

#include "communication/AApi.h"

namespace Tarnwick {

namespace {

class StatisticsServiceFacade final : public AServiceFacade {};

class StatisticsApi final : public AApi<StatisticsServiceFacade>, public IStatisticsApi {
public:
    Task<Ref<Result>> GetStatistics() override {
        const auto result = co_await serviceFacade->SendMessageAsync(StatisticConstants::LOAD_STATISTICS,
                                                                     Make<LoadStatisticsRequest>());
        // On an error the cache is left as it was.
        if (result->HasError()) co_return result;

        // Listeners are not told of the clearing, so one whose statistic is missing from the new
        // list keeps the last value it was given.
        statistics.clear();
        for (const auto& statistic : result->Statistics) UpdateStatistic(statistic);
        co_return result;
    }

    void UpdateStatistics(const Ref<StatisticChangeData>& change) override {
        if (!change) return;
        for (const auto& [id, statistic] : change->Data) UpdateStatistic(statistic);
    }

    void RegisterListener(Ref<ClientStatisticListener> listener) override {
        listeners[listener->StatisticDefinitionId].push_back(listener);
        if (const auto cached = statistics.GetOr(listener->StatisticDefinitionId)) listener->Update(*cached);
    }

    void RemoveListener(const Ref<ClientStatisticListener>& listener) override {
        // Erases every entry equal to this listener, so one registered twice is gone after a
        // single call.
        if (auto* registered = listeners.Find(listener->StatisticDefinitionId)) std::erase(*registered, listener);
    }

    bool DoesStatisticExist(int64_t definitionId) const override {
        const auto cached = statistics.GetOr(definitionId);
        // A cached record of value 0 counts as absent; the server can make such records.
        return cached && cached->Value > 0;
    }

    void Clear() override {
        listeners.clear();
        statistics.clear();
    }

private:
    using Listeners = std::vector<Ref<ClientStatisticListener>>;

    void OnRegisterContextDataActions(StatisticsServiceFacade& facade) override {
        // Has the facade call UpdateStatistics with the change data found in an answer's context,
        // whichever action caused it.
        facade.RegisterContextDataAction(this, &StatisticsApi::UpdateStatistics);
    }

    void UpdateStatistic(const Ref<Statistic>& statistic) {
        const int64_t id = statistic->StatisticDefinitionId;
        // A statistic already cached is updated in place, so its object stays the same; otherwise
        // the incoming object becomes the cached one.
        if (!statistics.TryAdd(id, statistic)) statistics.at(id)->Update(*statistic);

        // The newest first. A listener may add and remove listeners.
        const Listeners toCall = listeners.GetOr(id);
        for (auto listener = toCall.rbegin(); listener != toCall.rend(); ++listener) {
            // The round runs over a copy, and the live list is looked up again before each call.
            // With A, B and C registered, C is called first; if it removes A, only B follows. One
            // added meanwhile is not in the copy, but RegisterListener has already given it the
            // new value from the cache.
            if (std::ranges::count(listeners[id], *listener) > 0) (*listener)->Update(*statistic);
        }
    }

    OrderedMap<int64_t, Ref<Statistic>> statistics;
    OrderedMap<int64_t, Listeners> listeners;
};

}  // namespace

Ref<IStatisticsApi> MakeStatisticsApi() {
    return Make<StatisticsApi>();
}

}  // namespace Tarnwick
