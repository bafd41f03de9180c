/*
 * Registers the shared advertisement types, first the activity types, then the messages.
 */
#include "game_logic/ads/Module.h"

#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/ads/shared/AdMessages.h"

namespace Tarnwick {

void RegisterAdsTypes() {
    RegisterAdActivity();
    RegisterAdMessages();
}

}  // namespace Tarnwick
