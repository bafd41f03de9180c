// Behaviours that decorate interface elements from their templates: particles fitted to the element they frame, a
// frame of edge particles played as a named animation, and a spinner. No code creates them.
#pragma once

#include "platform/particles/ParticleEmitter.h"
#include "platform/toolkit/RectTransform.h"
#include "ui/extension/playables/APlayable.h"

namespace Quorvel {

enum class Orientation : int32_t { Horizontal, Vertical };
ENUM_NAMES(Orientation, Horizontal, Vertical);

/// Fits a particle system's emitter radius, and on request its rate, to the width or height of `parent`, once when it
/// starts (after `resizeCheckDelay` seconds of game time) and whenever Resize is called. The interface already draws
/// particles in its own units, so that they scale with the canvas; `setupScale` only makes them grow with the room
/// that a display has beyond the reference proportions on the chosen axis.
class UIParticleScaler final : public Behaviour {
public:
    static void Describe(TypeBuilder<UIParticleScaler> type);

    Task<> Resize(float delaySec);

    /// In the particle system's units; 0 until measured.
    float ParentSize() const { return parentSize; }

    Ref<ParticleEmitter> particle;
    /// True measures the width of `parent`, false its height.
    bool horizontalSide = true;
    Ref<RectTransform> parent;
    bool setupEmission = false;
    /// Particles a second for every ten units of size.
    float particlesPerUnit = 1;
    bool setupScale = false;
    Orientation scaleOrientationFit = Orientation::Horizontal;
    /// Seconds.
    float resizeCheckDelay = 0;

protected:
    void OnStart() override;

private:
    Task<> Measure();
    void Fit(float size);
    /// Display over reference for each axis, beyond the scale that the canvas applies itself.
    Vector2 ScreenScale() const;
    void ScaleStartSize();

    float parentSize = 0;
    /// The template's start size, so that a second fit does not compound the first.
    std::optional<FloatRange> templateSize;
};

/// Plays particles along each edge of a frame until the play is cancelled, which stops them. It never ends by
/// itself, so whoever awaits it cancels it.
class FrameParticles final : public APlayable {
public:
    struct EdgeParticleSystem {
        static void Describe(TypeBuilder<EdgeParticleSystem> type);

        Ref<ParticleEmitter> Ps;
    };

    static void Describe(TypeBuilder<FrameParticles> type);

    std::vector<EdgeParticleSystem> particlesSystems;

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    bool AnyAlive() const;
    void StopAll();
};

/// Turns `target`, or its own rectangle, about its forward axis in game time.
class UIRotator final : public Behaviour {
public:
    static void Describe(TypeBuilder<UIRotator> type);

    Ref<RectTransform> target;
    /// Degrees a second, counter-clockwise.
    float rotationSpeed = 0;

protected:
    void OnCreated() override;
    void OnUpdate() override;
};

}  // namespace Quorvel
