// The analytics package's event types, which its wire form reads through their descriptions.
#pragma once

namespace Quorvel {

void RegisterAnalytics();

}  // namespace Quorvel
