// The event "InitializedApp" that every start posts straight to the start-up events service, before the framework
// and its analytics run. It never fails: errors are logged and the start goes on. With no address configured nothing
// is sent.
#pragma once

#include <string>

#include "runtime/Guid.h"
#include "runtime/Task.h"
#include "runtime/network/Http.h"

namespace Tarnwick {

using namespace Quorvel;

struct StartupEvent {
    static constexpr std::string_view SentKey = "InitializedAppSent";
    static constexpr int Attempts = 3;
    static constexpr int AttemptSeconds = 3;

    /// The body for this device and start; `previouslySent` is what the preference held before.
    static std::string Body(const Guid& runId, int32_t previouslySent);
    static Task<> SendAppInitializedEventAsync(Guid runId);
    /// True when the POST got any answer, false when it failed (which is logged).
    static Task<bool> SendInitializedEvent(HttpRequest request);
};

}  // namespace Tarnwick
