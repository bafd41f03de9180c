#include "game_logic/ads/Module.h"

#include "game_logic/ads/shared/AdActivity.h"

namespace Tarnwick {

void RegisterAdsTypes() {
    RegisterAdActivity();
}

}  // namespace Tarnwick
