/*
 * Passes the module's type registration on to RegisterArtifactRecords.
 */
#include "game_logic/artifacts/Module.h"

#include "game_logic/artifacts/shared/ArtifactRecords.h"

namespace Tarnwick {

void RegisterArtifactsTypes() {
    RegisterArtifactRecords();
}

}  // namespace Tarnwick
