/*
 * Combines playables into groups and sequences, and turns tween settings into running tweens. A
 * group or sequence looks up its members by reference or name and calls their Play, awaiting the
 * runs that its settings ask for. TweenStarter chooses the tween by type, and RunTween applies the
 * common settings and returns a task that ends with the tween. A tween that cannot be started is
 * logged and counts as finished, so its awaiters go on. Animator and particle playables instead
 * poll until the effect has ended.
 */
#include "ui/extension/playables/Playables.h"

#include "framework/logging/Log.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/Recycler.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

using SceneObjectExtensions::GetHierarchyPath;

// T is deduced from the tween alone; type_identity_t keeps `from` out of it, so a caller can pass
// a braced pair for a two-dimensional tween. All of the config is used before the return, and
// nothing in the task refers to it later.
template <class T>
Task<> RunTween(const ValueTween<T>& tween, std::type_identity_t<T> from, const TweenConfig& config,
                CancellationToken token) {
    if (config.useFromValue) tween.From(from);
    tween.Delayed(config.delay).Eased(config.ease);
    if (config.isLooping) tween.Looped(config.loops, config.loopType);
    if (config.unscaled) tween.Unscaled();
    return Extensions::ToTask(tween, std::move(token));
}

// The default site is evaluated at each call, so it belongs to the caller and not to this helper.
// The task comes back already completed, which is how FadeInOut notices that there is nothing to
// fade.
Task<> Refuse(const std::string& error, LogSite site = LogSite::Current()) {
    Log::Error(error, {}, {}, site);
    return CompletedTask();
}

}  // namespace

void PlayableGroup::PlayableConfig::Describe(TypeBuilder<PlayableConfig> type) {
    type.Fields(FIELD(Playable), FIELD(PlayableName), FIELD(DelayAfter), FIELD(WaitForCompletition), FIELD(IsDisabled));
}

void PlayableGroup::Describe(TypeBuilder<PlayableGroup> type) {
    type.Base<APlayable>().Fields(FIELD(playables), FIELD(playAtOnce));
}

// The direct reference wins over the name. A name is searched among all registered playables, on
// any object, and the one registered first is taken. The caller skips an entry that yields null.
Ref<APlayable> PlayableGroup::GetPlayable(const PlayableConfig& entry) const {
    const Ref<APlayable> playable = entry.Playable ? entry.Playable : GetFirst(entry.PlayableName);
    if (!playable) Log::Error("No such playable name found " + entry.PlayableName + " on playableGroup " + Id());
    return playable;
}

Task<> PlayableGroup::OnPlay(Boxed parameter, CancellationToken) {
    // A window's show and hide play a group: the list of its runs is short-lived, as the tasks' own memory is.
    std::vector<Task<>, Recycler::Allocator<Task<>>> awaited;
    // One at a time, each run is awaited and DelayAfter follows it: a 0.3 s member with a delay of
    // 0.1 lets the next start at 0.4 s. At once, DelayAfter is not used, and a member without
    // WaitForCompletition may still be playing when the group ends. A disabled entry is not looked
    // up, so it logs no error.
    for (const PlayableConfig& entry : playables) {
        const Ref<APlayable> member = entry.IsDisabled ? nullptr : GetPlayable(entry);
        if (!member) continue;
        const Task<> run = member->Play(parameter);
        if (!playAtOnce) {
            co_await run;
            co_await ScaledDelaySeconds(entry.DelayAfter);
        } else if (entry.WaitForCompletition) {
            awaited.push_back(run);
        }
    }
    co_await Detail::WhenAllOf(awaited);
}

void PlayableSequence::PlayableStep::Describe(TypeBuilder<PlayableStep> type) {
    type.Fields(FIELD(Playable), FIELD(Delay), FIELD(IsEnabled), FIELD(WaitForCompletition));
}

void PlayableSequence::Describe(TypeBuilder<PlayableSequence> type) {
    type.Base<APlayable>().Fields(FIELD(playables));
}

Task<> PlayableSequence::OnPlay(Boxed parameter, CancellationToken token) {
    if (playables.empty()) Log::Warning("No playables configured in PlayableSequence " + GetName());
    // The index and the copied step stay valid across the waits below, even if the list changes
    // meanwhile.
    for (size_t index = 0; index < playables.size(); ++index) {
        const PlayableStep step = playables[index];
        if (!step.IsEnabled) continue;
        const Ref<APlayable> member = step.Playable.GetPlayable();
        if (!member) {
            Log::Error(Format("No playable found o index {0} in PlayableSequence {1}", index, GetName()));
            continue;
        }
        // The delay comes before the step, unlike a group's. Three steps of 0.2 s delay that are
        // not waited for start at 0.2, 0.4 and 0.6 s.
        if (step.Delay > 0) co_await ScaledDelaySeconds(step.Delay, token);
        // The member takes up the token only if it has supportCancel; otherwise its Play ignores
        // it.
        const Task<> run = member->Play(parameter, token);
        if (step.WaitForCompletition) co_await run;
    }
}

void TweenConfig::Describe(TypeBuilder<TweenConfig> type) {
    type.Fields(FIELD(delay), FIELD(duration), FIELD(ease), FIELD(tweenType), FIELD(toValue), FIELD(useFromValue),
                FIELD(fromValue), FIELD(isLooping), FIELD(loopType), FIELD(loops), FIELD(unscaled));
}

void TweenConfigPreset::Describe(TypeBuilder<TweenConfigPreset> type) {
    type.Base<Asset>().Fields(FIELD(Config));
}

Task<> TweenStarter::StartTween(const Ref<Transform>& target, const TweenConfig& config, CancellationToken token,
                                const Ref<SceneObject>& owner) {
    if (target) target->GetSceneObject()->SetActive(true);
    // A null target goes to StartTransformTween even for a fade, because the null check is there
    // and StartFadeTween uses the target unchecked.
    return (target && config.tweenType == TweenType::Fade ? StartFadeTween : StartTransformTween)(target, config, token,
                                                                                                  owner);
}

Task<> TweenStarter::StartFadeTween(const Ref<Transform>& target, const TweenConfig& config, CancellationToken token,
                                    const Ref<SceneObject>& owner) {
    // Only x of the two vectors counts, as the opacity. An object with both a CanvasGroup and an
    // Image fades the group alone.
    const auto fade = [&](const auto& faded) {
        return RunTween(Tweens::Fade(faded, config.toValue.x, config.duration), config.fromValue.x, config, token);
    };
    if (const auto group = target->GetComponent<CanvasGroup>()) return fade(group);
    if (const auto image = target->GetComponent<Image>()) return fade(image);
    return Refuse(
        Format("Could not create tweener for type {0} from object {1}", config.tweenType, GetHierarchyPath(owner)));
}

Task<> TweenStarter::StartTransformTween(const Ref<Transform>& target, const TweenConfig& config,
                                         CancellationToken token, const Ref<SceneObject>& owner) {
    if (!target)
        return Refuse(
            Format("Target transform is null on obj: {0} tween: {1}", GetHierarchyPath(owner), config.tweenType));
    const Vector3 from = config.fromValue;
    const Vector3 to = config.toValue;
    switch (config.tweenType) {
        case TweenType::LocalTranslate:
            return RunTween(Tweens::LocalMove(target, to, config.duration), from, config, token);
        case TweenType::AnchoredPosition:
            return RunTween(Tweens::AnchoredMove(Cast<RectTransform>(target), {to.x, to.y}, config.duration),
                            {from.x, from.y}, config, token);
        case TweenType::Translate: return RunTween(Tweens::Move(target, to, config.duration), from, config, token);
        case TweenType::Scale: return RunTween(Tweens::Scale(target, to, config.duration), from, config, token);
        case TweenType::Rotation:
            return RunTween(Tweens::LocalRotate(target, to, config.duration), from, config, token);
        default: return Refuse(Format("{0} is not supported", config.tweenType));
    }
}

void PlayableTween::Describe(TypeBuilder<PlayableTween> type) {
    type.Base<APlayable>().Fields(FIELD(config), FIELD(preset), FIELD(targetSceneObject));
}

Task<> PlayableTween::OnPlay(Boxed, CancellationToken token) {
    return TweenStarter::StartTween(TargetTransform(), preset ? preset->Config : config, token, GetSceneObject());
}

// The hash is only checked for existence; the time is that of whichever state the layer is in now.
// An unknown state gives 0, which AnimatorPlayable reads as not yet played.
float AnimatorUtils::GetNormalizedTime(const Animator& animator, NameHash state, int layer) {
    if (animator.HasState(state)) return animator.GetCurrentState(layer).NormalizedTime;
    Log::Error(Format("State with hash {0} not found.", state.Value));
    return 0;
}

void AnimatorPlayable::Describe(TypeBuilder<AnimatorPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(animator), FIELD(stateName));
}

Task<> AnimatorPlayable::OnPlay(Boxed, CancellationToken token) {
    animator->SetEnabled(true);
    if (!stateName.empty()) animator->Play(stateName, 0);
    const auto hasPlayed = [this] {
        return AnimatorUtils::GetNormalizedTime(*animator, animator->GetCurrentState().Name) >= 1;
    };
    // Try holds back a cancellation or failure so that the animator is switched off on those ways
    // out too; ThrowIfFailed then passes it on. The animator can be gone after the wait, so it is
    // tested again.
    const auto outcome = co_await Try(WaitUntil(hasPlayed, token));
    if (animator) animator->SetEnabled(false);
    outcome.ThrowIfFailed();
}

void ParticleSystemPlayable::Describe(TypeBuilder<ParticleSystemPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(particleSystem));
}

Task<> ParticleSystemPlayable::OnPlay(Boxed, CancellationToken token) {
    particleSystem->Play();
    const auto outcome = co_await Try(WaitWhile([this] { return particleSystem->IsPlaying(); }, token));
    // Particles that ran out need no Stop; only a cancelled run leaves them playing.
    if (outcome.IsCanceled() && particleSystem) particleSystem->Stop();
    outcome.ThrowIfFailed();
}

void RichTextChangedPlayable::Describe(TypeBuilder<RichTextChangedPlayable> type) {
    type.Base<Behaviour>().Fields(FIELD(playable), FIELD(richText));
}

void RichTextChangedPlayable::OnUpdate() {
    // Compared once an update, so several changes between two updates bring one play. lastText is
    // read after the play has started: a change that the playable makes at once does not set off
    // another.
    if (!richText || !playable || lastText == richText->GetText()) return;
    playable->PlayAndForget();
    lastText = richText->GetText();
}

void HideCanvasOnAwake::OnCreated() {
    if (const auto group = GetComponent<CanvasGroup>()) group->Alpha = 0;
}

void BehaviourEnableActions::Describe(TypeBuilder<BehaviourEnableActions> type) {
    type.Base<Component>().Fields(FIELD(enableAction), FIELD(enableTargetValue), FIELD(disableAction),
                                  FIELD(disableTargetValue));
}

void BehaviourEnableActions::ApplyAction(EnableActions action, Vector3 value) {
    // Every listed action returns, so the error below is reached only by a value outside the list.
    // For Alpha only x is used, and it goes to both the Image and the CanvasGroup where the object
    // has both.
    switch (action) {
        case EnableActions::None: return;
        case EnableActions::Scale: return GetTransform()->SetLocalScale(value);
        case EnableActions::LocalPosition: return GetTransform()->SetLocalPosition(value);
        case EnableActions::Position: return GetTransform()->SetPosition(value);
        case EnableActions::Alpha:
            if (const auto image = GetComponent<Image>()) image->SetAlpha(value.x);
            if (const auto group = GetComponent<CanvasGroup>()) group->Alpha = value.x;
            return;
    }
    Log::Error(Format("Unsupported action {0}", action));
}

}  // namespace Quorvel
