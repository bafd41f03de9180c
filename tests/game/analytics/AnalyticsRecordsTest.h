// A test on the running application whose analytics records it reads back as they reached the pipeline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/logging/AnalyticsEvent.h"
#include "framework/serialization/CustomTable.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {

class AnalyticsRecordsTest : public FrameworkTest {
protected:
    /// The records that reached the pipeline, with that action.
    std::vector<Ref<AnalyticsEvent>> Posted(std::string_view action) {
        return FrameworkTest::Posted(*application, action);
    }

    static std::string DataOf(const Ref<AnalyticsEvent>& event) {
        const auto table = As<CustomTable>(event->Data());
        return table ? table->ToString() : std::string();
    }

    Ref<TestApplication> application;
};

}  // namespace Tarnwick
