// Records a battle's frame rate with the number of enemies at each sample, and writes a short report when the tracking
// stops. The session starts and stops it; the application's frame-rate tracker owns it in between.
#pragma once

#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "services/performance/PerformanceTracker.h"

namespace Tarnwick {

class BattleFpsPerformanceListener final : public IFpsListener {
public:
    struct FpsRecord {
        std::string ToString() const;

        float time = 0;  // Seconds since the listener was made.
        float fps = 0;
        int32_t enemies = 0;
    };

    /// With `averageOnly` the report leaves out the samples.
    BattleFpsPerformanceListener(std::string name, IEntityManager& entityManager,
                                 const IBattleConfiguration& battleConfiguration, bool averageOnly);

    void OnFpsCounterUpdate(FpsCounterUpdateData fpsCounterUpdateData) override;
    void OnTrackingFinished() override;
    std::string GetResult() const override;

    const std::string Name;

private:
    IEntityManager& entityManager;
    const IBattleConfiguration& battleConfiguration;
    std::vector<FpsRecord> fpsOverTime;
    float startTime = 0;
    bool averageOnly = true;
};

}  // namespace Tarnwick
