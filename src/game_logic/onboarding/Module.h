// The record of finished tutorial steps.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterOnboardingTypes();
void RegisterOnboardingServer(ServerRegistry& server);

}  // namespace Tarnwick
