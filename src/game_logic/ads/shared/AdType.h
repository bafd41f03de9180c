// The formats of advertisement.
#pragma once

#include "runtime/Enum.h"

namespace Tarnwick {

enum class AdType { RewardedVideo, Interstitial, Banner };
ENUM_NAMES(AdType, RewardedVideo, Interstitial, Banner);

}  // namespace Tarnwick
