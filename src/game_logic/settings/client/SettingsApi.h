// Gives the client the game settings.
#pragma once

#include "communication/IApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"

namespace Tarnwick {

class ISettingsApi : public virtual IApi {
public:
    /// Read once, at the first call that succeeds; throws while there are no settings.
    virtual Ref<GameSettingsDefinition> Game() = 0;
};

Ref<ISettingsApi> MakeSettingsApi();

}  // namespace Tarnwick
