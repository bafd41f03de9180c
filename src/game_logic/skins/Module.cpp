/*
 * Passes the skins' type registration on to the shared skin messages.
 */
#include "game_logic/skins/Module.h"

#include "game_logic/skins/shared/SkinMessages.h"

namespace Tarnwick {

void RegisterSkinsTypes() {
    RegisterSkinMessages();
}

}  // namespace Tarnwick
