// Registers the performance tracker, its modules and its report hooks.
#pragma once

namespace Quorvel {

void RegisterPerformanceTracking();

}  // namespace Quorvel
