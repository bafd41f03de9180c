/*
 * Derives a bombardment's schedule from one list of strike timings. Shells keep the timings as
 * given, the areas get them shifted by the telegraph, and one target slot is made for each timing.
 */
#include "battle/model/components/AttackComponents.h"

namespace Tarnwick {

BombardmentComponent::BombardmentComponent(Ref<AoeStats> stats, const std::vector<float>& timings, float duration,
                                           float minRange, float maxRange, float telegraphStartDuration,
                                           Ref<const std::string> bulletAddressable, bool destroyEntity,
                                           bool tryUseTargetComponent)
    : stats(stats),
      projectileTimings(timings.begin(), timings.end()),
      targets(timings.size()),
      bulletAddressable(std::move(bulletAddressable)),
      duration(duration),
      minRange(minRange),
      maxRange(maxRange),
      telegraphStartDuration(telegraphStartDuration),
      destroyEntity(destroyEntity),
      tryUseTargetComponent(tryUseTargetComponent) {
    // The area starts early by the time that its own indicator takes to appear.
    float strikeOffset = telegraphStartDuration;
    // The telegraph is never shorter than the indicator needs to appear. With a telegraph of 2 and
    // an AppearDuration of 0.5, the offset is 1.5 and a timing of 1 becomes 2.5; with 0.3 and 0.5,
    // the telegraph grows to 0.5 and the offset is 0.
    if (stats->Indicator) {
        this->telegraphStartDuration = std::max(telegraphStartDuration, stats->Indicator->AppearDuration);
        strikeOffset = this->telegraphStartDuration - stats->Indicator->AppearDuration;
    }
    for (const float timing : timings) attackTimings.push_back(strikeOffset + timing);
}

}  // namespace Tarnwick
