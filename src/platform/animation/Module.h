// Registers animators and their controllers, timelines and films.
#pragma once

namespace Quorvel {

void RegisterAnimation();

}  // namespace Quorvel
