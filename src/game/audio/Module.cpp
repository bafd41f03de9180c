/*
 * Passes the sound mixer to the runtime's type registration.
 */
#include "game/audio/Module.h"

#include "game/audio/SoundMixer.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterGameAudio() {
    RegisterTypes<SoundMixer>();
}

}  // namespace Tarnwick
