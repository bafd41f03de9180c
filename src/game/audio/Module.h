#pragma once

namespace Tarnwick {

void RegisterGameAudio();

}  // namespace Tarnwick
