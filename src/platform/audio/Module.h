// Registers sound sources and the clips under content/sounds. Opens no device; see AudioOutput.h.
#pragma once

namespace Quorvel {

void RegisterAudio();

}  // namespace Quorvel
