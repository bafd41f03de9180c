/*
 * Looks up a part under the exact type it was offered as, giving null when there is none, and
 * supplies the default uptime and Get's exception.
 */
#include "game_logic/hosting/server/ServerRegistry.h"

#include "runtime/Errors.h"
#include "runtime/Scheduler.h"

namespace Tarnwick {

TimeSpan ServerRegistry::ProcessUptime() {
    return Clock::Elapsed();
}

Object* ServerRegistry::Find(std::type_index type) const {
    const auto found = parts.find(type);
    return found == parts.end() ? nullptr : found->second.Get();
}

void ServerRegistry::ThrowMissing(const std::string& name) {
    throw InvalidOperationException("No feature of the server provides " + name);
}

}  // namespace Tarnwick
