// The home screen's two animators: one slides the central content off an edge of the screen and back with an elastic
// bounce when the player changes chapter or mode, the other recolours the background between the graveyard's and
// hell's looks. The chapter visualization drives both.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"
#include "runtime/Task.h"

namespace Quorvel {
class Image;
class ParticleEmitter;
}  // namespace Quorvel

namespace Tarnwick {

struct AnimatorSettings {
    float duration = 0.35f;  // Seconds.
    float amplitude = 1;
    float elasticityPeriod = 0.6f;

    static void Describe(TypeBuilder<AnimatorSettings> type);
};

class MainViewMoveAnimator final : public Behaviour {
public:
    static void Describe(TypeBuilder<MainViewMoveAnimator> type);

    /// The content stands exactly at its home position.
    bool InPlace() const;
    Task<> GoToLeft();
    Task<> GoToRight();
    Task<> GoToTop();
    Task<> GoToBottom();
    Task<> GoFromLeft();
    Task<> GoFromRight();
    Task<> GoFromTop();
    Task<> GoFromBottom();
    /// Stops the running move where it stands and puts the content a screen to the right of home.
    void KillProcess();

    Ref<Transform> gameButton;
    AnimatorSettings horizontalSettings;
    AnimatorSettings verticalSettings;

private:
    /// Home and screen size are taken once, when the first move is asked for, so that the layout has placed them.
    void CaptureHome();
    Task<> Move(int axis, std::optional<Vector3> start, float to, AnimatorSettings settings, bool in);

    float shiftx = 0;
    float startx = 0;
    float shifty = 0;
    float starty = 0;
    bool captured = false;
    Tween process;
};

struct ColorImageSettings {
    Ref<Image> target;
    Color baseColor = Color::White;
    Color changedColor = Color::White;

    static void Describe(TypeBuilder<ColorImageSettings> type);
};

struct ColorParticleSettings {
    Ref<ParticleEmitter> target;
    /// Over each particle's life.
    Gradient baseColor;
    Gradient changedColor;

    static void Describe(TypeBuilder<ColorParticleSettings> type);
};

struct VisibleSettings {
    Ref<SceneObject> target;
    bool baseVisible = true;
    bool hellVisible = false;

    static void Describe(TypeBuilder<VisibleSettings> type);
};

class BackgroundColorAnimator final : public Behaviour {
public:
    static void Describe(TypeBuilder<BackgroundColorAnimator> type);

    /// Tweens the colours to the base look or to hell's; the particles' colours and the parts that belong to one look
    /// change at once.
    void Fade(bool toBase);
    /// The same at once.
    void Switch(bool toBase);

    std::vector<ColorImageSettings> targets;
    std::vector<ColorParticleSettings> particles;
    std::vector<VisibleSettings> turningOffParts;
    float duration = 1;  // Seconds.

private:
    void Apply(bool toBase, bool tween);
};

}  // namespace Tarnwick
