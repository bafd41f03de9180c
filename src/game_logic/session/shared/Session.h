// The player's session on the game server, and the context that each of the game's actions and server rules is given.
#pragma once

#include "communication/dispatch/ServiceSession.h"

namespace Tarnwick {

struct Session final : IServiceSession {};

using SessionContext = ServiceContext<Session>;

}  // namespace Tarnwick
