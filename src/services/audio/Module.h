// Registers the audio manager, its players, and the triggers and toggles of templates.
#pragma once

namespace Quorvel {

void RegisterAudioServices();

}  // namespace Quorvel
