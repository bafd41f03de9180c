// What the idle windows' buttons ask of them.
#pragma once

#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

/// Open the quick-earnings popup.
struct OpenEarningsEvent : AbstractEvent {};
/// Claim what the patrol has earned.
struct ClaimEvent : AbstractEvent {};
/// A quick earning's advertisement has been watched.
struct AdClaimEvent : AbstractEvent {};
/// A quick earning for energy.
struct EnergyClaimEvent : AbstractEvent {};

}  // namespace Tarnwick
