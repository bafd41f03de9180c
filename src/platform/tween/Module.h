// Makes the frame loop advance tweens.
#pragma once

namespace Quorvel {

void RegisterTweens();

}  // namespace Quorvel
