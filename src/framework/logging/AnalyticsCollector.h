// The pipeline from AnalyticsLog to the analytics processors, and its options.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "framework/core/Configuration.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/threading/PubSub.h"

namespace Quorvel {

class AnalyticsOptions : public PubSubOptions, public virtual IConfig {
public:
    static constexpr std::string_view Name = "analytics";

    explicit AnalyticsOptions(TimeSpan interval = TimeSpan::FromMilliseconds(200), int32_t batchSize = 100,
                              PubSubFlags flags = PubSubFlags::None, std::vector<std::string> excludedActions = {})
        : PubSubOptions(interval, batchSize, flags), excludedActions(std::move(excludedActions)) {}

    // These two are safe on any thread. Actions match exactly.
    bool IsEnabled(std::string_view action) const;
    void Update(std::vector<std::string> excluded);

    void FillFrom(const CustomTable& table) override;
    static void Describe(TypeBuilder<AnalyticsOptions> type);

private:
    mutable std::mutex mutex;
    std::vector<std::string> excludedActions;
};

class AnalyticsCollector : public PubSub<AnalyticsEvent, AnalyticsOptions> {
public:
    using PubSub::PubSub;
};

}  // namespace Quorvel
