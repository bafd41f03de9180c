// The general playables: groups and sequences of others, and those that run a tween, an animator or particles.
#pragma once

#include "platform/animation/Animator.h"
#include "platform/assets/Asset.h"
#include "platform/toolkit/Fwd.h"
#include "ui/extension/playables/APlayable.h"

namespace Quorvel {

class ParticleEmitter;

/// Plays its members together, or one after another. Cancelling it does not stop them.
class PlayableGroup final : public APlayable {
public:
    static void Describe(TypeBuilder<PlayableGroup> type);

    struct PlayableConfig {
        static void Describe(TypeBuilder<PlayableConfig> type);

        Ref<APlayable> Playable;
        /// Looked for anywhere, when there is no `Playable`.
        std::string PlayableName;
        /// Seconds; only one after another.
        float DelayAfter = 0;
        /// Only together.
        bool WaitForCompletition = true;
        bool IsDisabled = false;
    };

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    Ref<APlayable> GetPlayable(const PlayableConfig& entry) const;

    std::vector<PlayableConfig> playables;
    bool playAtOnce = false;
};

/// Starts its steps in order, and hands them its token.
class PlayableSequence final : public APlayable {
public:
    static void Describe(TypeBuilder<PlayableSequence> type);

    struct PlayableStep {
        static void Describe(TypeBuilder<PlayableStep> type);

        PlayableRef Playable;
        /// Seconds before the step.
        float Delay = 0;
        bool IsEnabled = true;
        bool WaitForCompletition = true;
    };

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    std::vector<PlayableStep> playables;
};

enum class TweenType { LocalTranslate, AnchoredPosition, Translate, Scale, Fade, Rotation };
ENUM_NAMES(TweenType, LocalTranslate, AnchoredPosition, Translate, Scale, Fade, Rotation);

/// Times are in seconds, and a fade uses only x of the values.
struct TweenConfig {
    static void Describe(TypeBuilder<TweenConfig> type);

    float delay = 0;
    float duration = 0;
    Ease ease = Ease::Default;
    TweenType tweenType = TweenType::LocalTranslate;
    Vector3 toValue;
    bool useFromValue = false;
    Vector3 fromValue;
    bool isLooping = false;
    LoopStyle loopType = LoopStyle::Restart;
    /// -1 for no end.
    int loops = 0;
    /// Goes on while the game's time stands still.
    bool unscaled = false;
};

class TweenConfigPreset final : public Asset {
public:
    static void Describe(TypeBuilder<TweenConfigPreset> type);

    TweenConfig Config;
};

/// `owner` only names the culprit when the tween cannot be made, which is logged.
namespace TweenStarter {
/// Activates the target's object first.
Task<> StartTween(const Ref<Transform>& target, const TweenConfig& config, CancellationToken token,
                  const Ref<SceneObject>& owner);
/// Of the target's canvas group, or else of its image.
Task<> StartFadeTween(const Ref<Transform>& target, const TweenConfig& config, CancellationToken token,
                      const Ref<SceneObject>& owner);
Task<> StartTransformTween(const Ref<Transform>& target, const TweenConfig& config, CancellationToken token,
                           const Ref<SceneObject>& owner);
}  // namespace TweenStarter

class PlayableTween final : public APlayable {
public:
    static void Describe(TypeBuilder<PlayableTween> type);

    /// Its own, unless the template names another object.
    Ref<Transform> TargetTransform() const {
        return targetSceneObject ? targetSceneObject->GetTransform() : GetTransform();
    }

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    TweenConfig config;
    /// Replaces `config`.
    Ref<TweenConfigPreset> preset;
    Ref<SceneObject> targetSceneObject;
};

namespace AnimatorUtils {
/// Of the layer's current state; logs an error and gives 0 when the animator has no `state`.
float GetNormalizedTime(const Animator& animator, NameHash state, int layer = 0);
}  // namespace AnimatorUtils

/// Enables an animator for one pass of a state; with no name, of whichever is current.
class AnimatorPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<AnimatorPlayable> type);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    Ref<Animator> animator;
    std::string stateName;
};

class ParticleSystemPlayable final : public APlayable {
public:
    static void Describe(TypeBuilder<ParticleSystemPlayable> type);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    Ref<ParticleEmitter> particleSystem;
};

/// Plays a playable in its first frame, and in each frame in which a label's text has changed.
class RichTextChangedPlayable final : public Behaviour {
public:
    static void Describe(TypeBuilder<RichTextChangedPlayable> type);

protected:
    void OnUpdate() override;

private:
    Ref<APlayable> playable;
    Ref<Label> richText;
    std::optional<std::string> lastText;
};

class DisableSceneObjectOnAwake final : public Component {
protected:
    void OnCreated() override { GetSceneObject()->SetActive(false); }
};

class HideCanvasOnAwake final : public Component {
protected:
    void OnCreated() override;
};

enum class EnableActions { None, Scale, LocalPosition, Position, Alpha };
ENUM_NAMES(EnableActions, None, Scale, LocalPosition, Position, Alpha);

/// Resets something of its object when it is enabled or disabled. Alpha uses only x.
class BehaviourEnableActions final : public Component {
public:
    static void Describe(TypeBuilder<BehaviourEnableActions> type);

protected:
    void OnEnabled() override { ApplyAction(enableAction, enableTargetValue); }
    void OnDisabled() override { ApplyAction(disableAction, disableTargetValue); }

private:
    void ApplyAction(EnableActions action, Vector3 value);

    EnableActions enableAction = EnableActions::None;
    Vector3 enableTargetValue;
    EnableActions disableAction = EnableActions::None;
    Vector3 disableTargetValue;
};

}  // namespace Quorvel
