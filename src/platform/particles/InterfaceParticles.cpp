/*
 * Draws an emitter's particles as turned, tinted squares or icons, and pulls particles to a
 * target, raising an event for each that gets there. Both work on the emitter's own list: drawing
 * only reads it, while the attractor moves and erases entries in place.
 */
#include "platform/particles/InterfaceParticles.h"

#include "platform/toolkit/drawing/DrawList.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void InterfaceParticles::Describe(TypeBuilder<InterfaceParticles> type) {
    type.Base<Graphic>().Fields(FIELD(Icon));
}

void InterfaceParticles::Draw(DrawList& list, const Brush& brush, Rect) const {
    const auto emitter = GetEmitter();
    if (!emitter) return;
    // Centred on the origin, so that scaling and turning keep the particle's Position in the
    // middle.
    constexpr Rect Unit{-0.5f, -0.5f, 1, 1};
    for (const Particle& particle : emitter->Particles()) {
        const float size = emitter->SizeOf(particle);
        if (size <= 0) continue;
        const float angle = emitter->Facing == ParticleFacing::Motion
                                ? Vector2::SignedAngle(Vector2::Up, particle.Velocity.XY())
                                : particle.Angle;
        Brush own = brush;
        own.ToScreen =
            brush.ToScreen * Affine::From(particle.Position, Quaternion::Euler(0, 0, angle), {size, size, 1});
        own.Tint = brush.Tint * emitter->Tint * emitter->ColorOf(particle);
        if (Icon) {
            Icon->Draw(list, own, Unit);
            continue;
        }
        own.Additive |= emitter->Glow > 0.5f;
        list.AddPicture(own, Unit, {.Shading = DrawSource::Kind::Picture, .Texture = &EffectAtlas()},
                        EffectSpriteUv(emitter->Sprite));
    }
}

void ParticleAttractor::Describe(TypeBuilder<ParticleAttractor> type) {
    type.Base<Behaviour>().Fields(FIELD(Emitter), FIELD(Delay), FIELD(Arrival));
}

void ParticleAttractor::OnLateUpdate() {
    if (!Emitter || Emitter->IsPaused()) return;
    const float step = Emitter->SimulationSpeed * (Emitter->Unscaled ? FrameTime::UnscaledDelta() : FrameTime::Delta());
    const Vector3 place = GetTransform()->GetPosition();
    const Vector3 target = Emitter->WorldSpace ? place : Emitter->GetTransform()->InverseTransformPoint(place);
    const auto progressAt = [&](const Particle& particle, float age) {
        const float share = Math::InverseLerp(Delay, Arrival, age / particle.Lifetime);
        // The cap lets an Arrival above 1 still land by the end of life. With the defaults, 0.625
        // of life gives share 0.5 and progress 0.125.
        return age >= particle.Lifetime * std::min(Arrival, 1.0f) ? 1 : share * share * share;
    };

    // Judged one step ahead, before ageing to Lifetime lets the emitter drop the particle
    // uncounted.
    const auto hasArrived = [&](const Particle& particle) { return progressAt(particle, particle.Age + step) >= 1; };
    const size_t arrivals = std::erase_if(Emitter->Particles(), hasArrived);
    for (Particle& particle : Emitter->Particles()) {
        // The part of the way still left: from progress 0.125 to 0.3 it is 0.175 / 0.875 = 0.2.
        const float share =
            Math::InverseLerp(progressAt(particle, particle.Age), 1, progressAt(particle, particle.Age + step));
        particle.Position = Vector3::Lerp(particle.Position, target, share);
        particle.Velocity *= 1 - share;
    }
    // Raised after the loop, so that a handler may change the particle list.
    for (size_t i = 0; i < arrivals; ++i) Arrived();
}

}  // namespace Quorvel
