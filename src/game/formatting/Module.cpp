/*
 * Adds FormattingManager, the module's one registered type, to the runtime's type registry.
 */
#include "game/formatting/Module.h"

#include "game/formatting/FormattingManager.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterFormatting() {
    RegisterTypes<FormattingManager>();
}

}  // namespace Tarnwick
