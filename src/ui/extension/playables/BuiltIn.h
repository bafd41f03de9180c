// Ready-made playables. Times are in seconds of game time.
#pragma once

#include "platform/math/Color.h"
#include "ui/extension/playables/Playables.h"

namespace Quorvel {

/// Scales a target to `bumpSize` and back to 1. Disabling it ends the run where it is.
class BumpInOutPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<BumpInOutPlayable> type);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;
    void OnDisabled() override { std::exchange(activeTween, {}).Kill(); }

private:
    Vector3 bumpSize;
    float duration = 0;
    Ref<Transform> targetTransform;
    Tween activeTween;
};

/// Pops its object up from nothing, to the scale that it was created with.
class BumpInPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<BumpInPlayable> type);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;
    void OnAwake() override { initialScale = GetTransform()->GetLocalScale(); }

private:
    float duration = 0.2f;
    Vector3 targetScale = Vector3::One;
    bool useTargetScale = false;
    Vector3 initialScale = Vector3::One;
};

class BumpOutPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<BumpOutPlayable> type);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    float duration = 0.2f;
};

class FadeInOut final : public APlayable {
public:
    static void Describe(TypeBuilder<FadeInOut> type);

    /// Playing uses them up; -1 for no end.
    int Loops = 0;

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    float cycleDuration = 0;
};

class SlideTweenPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<SlideTweenPlayable> type);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    TweenConfig slideInTween;
    TweenConfig slideOutTween;
    float waitDuration = 0;
    Ref<Transform> targetTransform;
};

/// Pops and flashes a label, and at the height of it shows the text that it is played with.
class TextChangedPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<TextChangedPlayable> type);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    void Pop(float scale, Color color, float seconds, const CancellationToken& token);

    Ref<Label> label;
    float durationIn = 0.3f;
    float durationMiddlePhase = 0.2f;
    float durationOut = 0.2f;
};

/// One reel: in each turn its object leaves downwards and comes back from above.
class WheelPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<WheelPlayable> type);

    /// The parameter of a play.
    struct Config final : Object {
        int Rounds = 5;
        /// Called while the item is out of sight.
        std::function<void(int turn, bool isLast)> OnChangeItem;
        /// Starts at full speed, in this play and all later ones.
        bool SkipStartEase = false;
    };

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    Task<> MoveTo(float y, float seconds, Ease ease, const CancellationToken& token);

    float oneRoundDuration = 0.5f;
    Ease startEase = Ease::InSine;
    Ease endEase = Ease::OutBack;
    float distance = 262;
    float accelerationDuration = 1;
    float deccelerationDuration = 1;
};

}  // namespace Quorvel
