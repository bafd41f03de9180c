// The analytics hub's types that templates use.
#pragma once

namespace Tarnwick {

void RegisterGameAnalytics();

}  // namespace Tarnwick
