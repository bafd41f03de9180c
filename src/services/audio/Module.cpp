/*
 * Enters the manager, playlist, triggers and toggles in the type registry with one call; the
 * abstract trigger bases are not listed.
 */
#include "services/audio/Module.h"

#include "runtime/TypeInfo.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioToggles.h"
#include "services/audio/Triggers.h"

namespace Quorvel {

void RegisterAudioServices() {
    RegisterTypes<AudioManager, Playlist, SfxTrigger, SfxRandomTrigger, MusicTrigger, MusicStopper, AudioToggle,
                  ToggleImageDeactivator>();
}

}  // namespace Quorvel
