// Emits, moves and draws particles. Its object's scale sizes the whole effect. Play, Stop, Pause and Clear reach the
// emitters under it too.
#pragma once

#include <optional>

#include "platform/math/Curve.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/render/paint/Patterns.h"
#include "runtime/Event.h"

namespace Quorvel {

/// One value, or any between two: `2` or `[1, 3]` in content.
struct FloatRange {
    static void Describe(TypeBuilder<FloatRange> type);

    float Largest() const { return Max.value_or(Min); }
    FloatRange Scaled(float factor) const { return {Min * factor, Largest() * factor}; }
    float Pick() const;

    float Min = 0;
    std::optional<float> Max;
};

struct ParticleBurst {
    static void Describe(TypeBuilder<ParticleBurst> type);

    int Count = 0;
    /// Seconds into each pass.
    float Time = 0;
    int Cycles = 1;
    float Interval = 0.1f;
};

/// Where particles appear, and which way they set off.
enum class EmitterShape {
    Sphere,  // Inside it, outwards.
    Dome,    // Its upper half.
    Disc,    // On the level, outwards.
    Ring,    // On the disc's edge.
    Cone,    // From the disc, up, spread over Angle.
    Jet,     // The same, forwards.
    Box,     // Inside it, up.
    Line,    // Along x, up.
};
ENUM_NAMES(EmitterShape, Sphere, Dome, Disc, Ring, Cone, Jet, Box, Line);

enum class ParticleFacing { Camera, Ground, Motion };
ENUM_NAMES(ParticleFacing, Camera, Ground, Motion);

struct Particle {
    /// In the world, or in the emitter's space; see WorldSpace.
    Vector3 Position;
    Vector3 Velocity;
    float Size = 1;
    /// Degrees, and degrees a second.
    float Angle = 0;
    float Spin = 0;
    float Age = 0;
    float Lifetime = 1;
    Color StartColor;
};

class ParticleEmitter final : public Renderer {
public:
    static void Describe(TypeBuilder<ParticleEmitter> type);

    /// The frame loop calls it once everything has moved.
    static void UpdateAll();

    /// Starts a pass, or goes on after a pause. One that is emitting does not start over.
    void Play();
    /// Play for this emitter alone and not those below it: for an owner that keeps the family's emitters at hand.
    void PlayAlone() { PlayOwn(); }
    /// Ends the emission; live particles go on to their end.
    void Stop();
    void Pause();
    void Clear();
    /// Adds particles now, playing or not, as far as MaxParticles allows. A size replaces the usual one.
    void Emit(int count, std::optional<float> size = {});

    /// From Play until it is paused or stopped, or its one pass and its particles are over.
    bool IsPlaying() const { return started && !paused; }
    bool IsPaused() const { return paused; }
    /// It, or an emitter under it, is emitting or has particles.
    bool IsAlive() const;
    int GetParticleCount() const { return static_cast<int>(particles.size()); }
    std::vector<Particle>& Particles() { return particles; }
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    void Draw(WorldPicture& picture) override;
    bool OnMessage(std::string_view name, std::string_view argument) override;

    // When. Times are seconds.
    float Duration = 1;
    float Delay = 0;
    bool Looping = false;
    bool PlayOnEnable = true;
    /// Off, it plays on without emitting by itself.
    bool Emitting = true;
    float SimulationSpeed = 1;
    bool Unscaled = false;
    /// Particles a second, and for each metre that the emitter moves.
    float Rate = 0;
    float RateOverDistance = 0;
    ParticleBurst Burst;
    int MaxParticles = 200;

    // Where.
    EmitterShape Shape = EmitterShape::Sphere;
    float Radius = 0.1f;
    float Angle = 25;
    Vector3 ShapePosition;
    Vector3 ShapeScale = Vector3::One;
    /// Particles stay behind when the emitter moves.
    bool WorldSpace = true;

    // How they move.
    FloatRange Lifetime{0.6f};
    FloatRange Speed{2};
    Vector3 Drift;
    /// Downwards, in metres a second squared.
    float Gravity = 0;
    /// The share of its speed that a particle loses in a second, compounded.
    float Drag = 0;
    /// Degrees a second round the emitter's upright axis.
    float Orbit = 0;
    FloatRange Rotation;
    FloatRange Spin;

    // How they look.
    EffectSprite Sprite = EffectSprite::Soft;
    /// Drawn in place of the sprite.
    Ref<Quorvel::Model> Model;
    ParticleFacing Facing = ParticleFacing::Camera;
    FloatRange Size{0.3f};
    /// Multiplies the size by the end of a life, unless there is a curve.
    float EndSize = 1;
    Curve SizeOverLife;
    Color StartColor = Color::White;
    /// Each particle gets a colour between the two.
    std::optional<Color> OtherColor;
    /// Multiplies the colour. Without keys, a sprite fades out late in its life.
    Gradient ColorOverLife;
    /// 0 covers what is behind, 1 adds light.
    float Glow = 0.5f;

    /// The emission has ended and the last particle is gone.
    Event<> Stopped;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// On this emitter and those of its active children.
    void ForEachInFamily(void (ParticleEmitter::*action)());
    static void ForEachBelow(SceneObject& object, void (ParticleEmitter::*action)());
    void PlayOwn();
    void StopOwn() { started = emitting = paused = false; }
    void PauseOwn() { paused = alive; }
    void ClearOwn() { particles.clear(); }
    /// The particles alive at once in one pass of its bursts and its rate, at most MaxParticles.
    int ExpectedPeak() const;
    void Wake();
    void Update(float seconds);
    void EmitOverTime(float seconds);
    void Move(float seconds);
    template <typename Step>
    void MoveAndDrop(float seconds, const Step& step);
    /// What the particles of one emission share.
    struct Emission {
        float ConeSpread = 0;
        /// False when the particles live in the emitter's space.
        bool InWorld = false;
        Affine ToWorld;
        float Scale = 1;
        /// Degrees taken off a ground-facing particle's angle, so that it turns with the emitter.
        float GroundTurn = 0;
    };
    Emission StartEmission() const;
    Particle NewParticle(const Emission& emission) const;

    std::vector<Particle> particles;
    /// Where the emitter stood at its last update, known only while it emits over distance.
    Vector3 lastPosition;
    bool positionKnown = false;
    float time = 0;
    /// The part of a particle that the rates have earned but not yet emitted.
    float owed = 0;
    bool started = false;
    bool emitting = false;
    bool paused = false;
    /// Stopped has yet to be raised.
    bool alive = false;
    bool isQueued = false;
};

}  // namespace Quorvel
