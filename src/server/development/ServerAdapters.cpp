/*
 * Provides the server's statistic trigger and analytics service, and moves the sending of
 * analytics off the caller's thread. SendEvent queues an event and posts one pool job for it; a
 * job sends whichever event is then oldest.
 */
#include "server/development/ServerAdapters.h"

#include "framework/core/CommonLocator.h"
#include "runtime/Scheduler.h"

namespace Tarnwick {

void PooledAnalyticsForwarder::SendEvent(Ref<AAnalyticsEvent> event) {
    if (!event) return;
    {
        const std::lock_guard lock(queueMutex);
        waiting.push_back(std::move(event));
    }
    ThreadPool::Post([self = Ref<PooledAnalyticsForwarder>(this)] { self->SendOldest(); });
}

void PooledAnalyticsForwarder::SendOldest() {
    // Held from taking an event until it is sent, so events reach the target one by one in queue
    // order. The queue's own lock is released before sending, so callers can go on adding.
    const std::lock_guard sending(sendMutex);
    Ref<AAnalyticsEvent> event;
    {
        const std::lock_guard lock(queueMutex);
        if (waiting.empty()) return;
        event = std::move(waiting.front());
        waiting.pop_front();
    }
    target->SendEvent(std::move(event));
}

void RegisterServerAdapters(ServerRegistry& server) {
    server.Provide<IStatisticTrigger>(Make<StatisticTrigger>());
    // The game's analytics service where it runs, which posts nothing unless an address is set.
    const auto shared = CommonLocator::TryGet<IAnalyticsService>();
    server.Provide<IAnalyticsService>(shared ? Ref<IAnalyticsService>(Make<PooledAnalyticsForwarder>(shared))
                                             : Ref<IAnalyticsService>(Make<TmpAnalyticsSendingLayer>()));
}

}  // namespace Tarnwick
