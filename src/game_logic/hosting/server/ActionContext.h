// Whom a running action works for, and the side effects that will ride back on its result.
#pragma once

#include "communication/Result.h"
#include "game_logic/session/shared/Session.h"

namespace Tarnwick {

using ActionContext = Ref<SessionContext>;

}  // namespace Tarnwick
