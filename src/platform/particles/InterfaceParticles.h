// Particles in the interface: the graphic that shows an emitter, and the attractor that collects its particles.
#pragma once

#include "platform/particles/ParticleEmitter.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Sprite.h"

namespace Quorvel {

/// Shows the emitter on its own object, whose distances are then units of the canvas.
class InterfaceParticles final : public Graphic {
public:
    static void Describe(TypeBuilder<InterfaceParticles> type);

    Ref<ParticleEmitter> GetEmitter() const { return GetComponent<ParticleEmitter>(); }
    void Draw(DrawList& list, const Brush& brush, Rect rect) const override;

    /// An icon to draw in place of the emitter's own sprite.
    Ref<Sprite> Icon;
};

/// Draws the particles of one emitter to its object, ever faster, and removes each as it arrives. None expires on the
/// way, so there is exactly one arrival for each.
class ParticleAttractor : public Behaviour {
public:
    static void Describe(TypeBuilder<ParticleAttractor> type);

    Ref<ParticleEmitter> Emitter;
    /// The shares of a particle's life at which the pull begins, and by which it has arrived.
    float Delay = 0.35f;
    float Arrival = 0.9f;

    Event<> Arrived;

protected:
    void OnLateUpdate() override;
};

}  // namespace Quorvel
