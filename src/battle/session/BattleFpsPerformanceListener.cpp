/*
 * Gathers one record per frame-rate update in memory and turns them into text only when the report
 * is asked for. Building the report changes nothing, so it can be read in mid-battle or
 * repeatedly; the end of tracking just logs it.
 */
#include "battle/session/BattleFpsPerformanceListener.h"

#include "battle/model/BattleConfiguration.h"
#include "battle/model/Components.h"
#include "ecs/IEntityManager.h"
#include "framework/logging/Log.h"
#include "platform/scene/Clock.h"
#include "runtime/Format.h"

namespace Tarnwick {

std::string BattleFpsPerformanceListener::FpsRecord::ToString() const {
    return Format("Time: {0} FPS: {1} Enemies: {2}", time, fps, enemies);
}

// The entity manager and the configuration are kept by reference, so both must outlive the
// listener.
BattleFpsPerformanceListener::BattleFpsPerformanceListener(std::string name, IEntityManager& entityManager,
                                                           const IBattleConfiguration& battleConfiguration,
                                                           bool averageOnly)
    : Name(std::move(name)),
      entityManager(entityManager),
      battleConfiguration(battleConfiguration),
      startTime(FrameTime::Now()),
      averageOnly(averageOnly) {}

void BattleFpsPerformanceListener::OnFpsCounterUpdate(FpsCounterUpdateData fpsCounterUpdateData) {
    // The enemy count is the number of EnemyBehaviourComponent entries at the moment of the
    // update.
    fpsOverTime.push_back({
        .time = fpsCounterUpdateData.time - startTime,
        .fps = fpsCounterUpdateData.fps,
        .enemies = entityManager.GetListFor<EnemyBehaviourComponent>().Count(),
    });
}

void BattleFpsPerformanceListener::OnTrackingFinished() {
    Log::Debug("Tracking result \n " + GetResult());
}

std::string BattleFpsPerformanceListener::GetResult() const {
    std::string report = "FPS measure\n";
    report += Format("Stage: {0}\n", battleConfiguration.StageDefinitionId);
    float sum = 0;
    for (const auto& record : fpsOverTime) {
        if (!averageOnly) report += record.ToString() + "\n";
        // Samples count equally, whatever time lies between them: 60, 60 and 30 average 50. The
        // sum includes samples that averageOnly keeps out of the text.
        sum += record.fps;
    }
    // A battle that ends before the first sample reports an average of 0.
    const float average = fpsOverTime.empty() ? 0 : sum / static_cast<float>(fpsOverTime.size());
    report += Format("Average FPS: {0}\n", average);
    return report;
}

}  // namespace Tarnwick
