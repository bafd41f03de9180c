#include "game_logic/store/Module.h"

#include "game_logic/store/shared/StoreCatalogue.h"

namespace Tarnwick {

void RegisterStoreTypes() {
    RegisterStoreCatalogue();
}

}  // namespace Tarnwick
