// The device's channels, each playing one clip. Private to this module. All of it is harmless with no device.
#pragma once

#include "platform/audio/AudioClip.h"

namespace Quorvel::Channels {

/// One use of a channel; it goes stale when the channel is taken for another sound.
struct Ticket {
    int Channel = -1;
    uint64_t Serial = 0;
};

/// With every channel busy, the oldest sound that is not `isLasting` gives way.
Ticket Start(const Ref<AudioClip>& clip, float pitch, float gain, bool loops, bool isLasting);
void SetGain(Ticket ticket, float gain);
void Stop(Ticket ticket);

}  // namespace Quorvel::Channels
