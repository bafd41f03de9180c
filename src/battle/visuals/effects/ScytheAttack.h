// The slash of the hero's blade: a crescent of particles, and a collider that sweeps through the same angle and does
// the hitting.
#pragma once

#include "battle/visuals/Fwd.h"
#include "platform/math/Curve.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IAttackVisual : public virtual Object {
public:
    /// Swings `count` times, to each side in turn.
    virtual Task<> Attack(bool right, int32_t count) = 0;
    virtual void SetEvolved(bool evolved) = 0;
};

/// Turns from minus to plus half its angle, holds the end for a frame, and deactivates its object.
class ScytheRotator final : public Behaviour {
public:
    void Play();
    void SetDuration(float seconds) { duration = seconds; }
    void SetAngle(int32_t degrees) { angle = static_cast<float>(degrees); }

private:
    void OnCreated() override { GetSceneObject()->SetActive(running); }
    void OnUpdate() override;
    void TurnTo(float degrees);

    float angle = 0;
    float duration = 0;
    float speedPerSecond = 0;
    float currentAngle = 0;
    bool running = false;
    bool killNextFrame = false;
};

struct SlashStyle {
    static void Describe(TypeBuilder<SlashStyle> type);

    int32_t angle = 0;
    Ref<Model> mesh;
};

struct ColorChanger {
    static void Describe(TypeBuilder<ColorChanger> type);

    Ref<ParticleEmitter> ColoredParticleSystem;
    Color BaseColor = Color::White;
    Color EvolvedColor = Color::White;
    Gradient BaseColorOverLifeTime;
    Gradient EvolvedColorOverLifeTime;
};

/// It faces along its own -x, and a swing to the left mirrors its z.
class ScytheAttack final : public Component, public IAttackVisual {
public:
    static void Describe(TypeBuilder<ScytheAttack> type);

    Task<> Attack(bool right, int32_t count) override;
    void SetEvolved(bool evolved) override;
    /// From the next swing on.
    void SetDuration(float seconds) { duration = seconds; }
    /// There must be a style for it.
    void SetAngle(int32_t degrees);
    void SetScale(float factor);
    void Refresh();

private:
    void OnCreated() override { Refresh(); }
    void Swing(bool right);
    /// The swings after the first, each `duration` after the one before.
    Task<> SwingOn(bool right, int32_t count);

    /// What an attack of one swing returns: made once, as a swing comes with nearly every blow.
    Task<> finished;
    int32_t slashAngle = 180;
    float duration = 0.2f;
    float scale = 1;
    float baseScale = 2;
    Emitters slashParticles;
    Ref<ParticleEmitter> slashRenderer;
    Ref<ScytheRotator> scytheCollider;
    std::vector<SlashStyle> slashes;
    std::vector<ColorChanger> systemsToChange;
    bool swingBack = false;
};

/// Lets the clip events "SwingLeft" and "SwingRight" swing a slash, each with the next scale of a list.
class AttackHelper final : public Component {
public:
    static void Describe(TypeBuilder<AttackHelper> type);

    void SwingLeft() { Swing(false); }
    void SwingRight() { Swing(true); }
    bool OnMessage(std::string_view name, std::string_view argument) override;

    Ref<ScytheAttack> AttackVisual;

private:
    void OnEnabled() override;
    void Swing(bool right);

    std::vector<float> scales;
    float duration = 0;
    size_t index = 0;
};

/// Swings a slash at the space bar, for tuning it.
class SwooshOnSpace final : public Behaviour {
public:
    static void Describe(TypeBuilder<SwooshOnSpace> type);

private:
    void OnUpdate() override;

    Ref<ScytheAttack> attack;
};

}  // namespace Tarnwick
