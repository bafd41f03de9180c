// What the energy window's buttons ask of it.
#pragma once

#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

/// Buy the deal on show with its currency.
struct BuyEnergyEvent : AbstractEvent {};
/// The refill's advertisement has been watched.
struct BuyWithAdEnergyEvent : AbstractEvent {};

}  // namespace Tarnwick
