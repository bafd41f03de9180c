/*
 * Registers the particle types and hooks ParticleEmitter::UpdateAll into the frame loop, where one
 * call steps the queued emitters.
 */
#include "platform/particles/Module.h"

#include "platform/particles/InterfaceParticles.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterParticles() {
    RegisterTypes<ParticleEmitter, InterfaceParticles, ParticleAttractor>();
    FrameLoop::SetHook(FramePhase::Particles, "particles", ParticleEmitter::UpdateAll);
}

}  // namespace Quorvel
