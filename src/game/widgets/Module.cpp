#include "game/widgets/Module.h"

#include "game/widgets/TopBarController.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterGameWidgets() {
    RegisterTypes<TopBarController>();
}

}  // namespace Tarnwick
