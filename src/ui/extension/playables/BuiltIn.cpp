/*
 * Plays the ready-made interface animations. APlayable::Play activates the object and awaits
 * OnPlay, which starts the tweens and passes them the run's token. Tweens described by a
 * TweenConfig go through TweenStarter; the others are made with Tweens and awaited through
 * Extensions::ToTask. A killed tween makes that wait throw, and Play takes this as a cancelled
 * run.
 */
#include "ui/extension/playables/BuiltIn.h"

#include "framework/logging/Log.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

// Reads the config before it returns and is no coroutine, so a caller may pass a temporary and
// hand back the task while the tween still runs.
Task<> TweenOwnObject(const Component& playable, const TweenConfig& config, const CancellationToken& token) {
    return TweenStarter::StartTween(playable.GetTransform(), config, token, playable.GetSceneObject());
}

TweenConfig ScaleTo(Vector3 scale, float seconds, Ease ease) {
    return {.duration = seconds, .ease = ease, .tweenType = TweenType::Scale, .toValue = scale};
}

}  // namespace

void BumpInOutPlayable::Describe(TypeBuilder<BumpInOutPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(bumpSize), FIELD(duration), FIELD(targetTransform));
}

Task<> BumpInOutPlayable::OnPlay(Boxed, CancellationToken token) {
    // A duration of 0.4 gives 0.2 s out and 0.2 s back. The target is checked before each half,
    // because it can be hidden while the first is awaited.
    for (const Vector3 scale : std::array{bumpSize, Vector3::One}) {
        if (!targetTransform || !targetTransform->GetSceneObject()->IsActiveInHierarchy()) break;
        // Kept in a member for OnDisabled, whose kill makes the wait below throw.
        activeTween = Tweens::Scale(targetTransform, scale, duration / 2);
        co_await Extensions::ToTask(activeTween, token);
    }
}

void BumpInPlayable::Describe(TypeBuilder<BumpInPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(duration), FIELD(targetScale), FIELD(useTargetScale));
}

Task<> BumpInPlayable::OnPlay(Boxed, CancellationToken token) {
    // OnAwake reads initialScale once, so a replay still grows to full size after a
    // BumpOutPlayable has left the object at zero.
    TweenConfig config = ScaleTo(useTargetScale ? targetScale : initialScale, duration, Ease::OutBack);
    config.useFromValue = true;
    return TweenOwnObject(*this, config, token);
}

void BumpOutPlayable::Describe(TypeBuilder<BumpOutPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(duration));
}

Task<> BumpOutPlayable::OnPlay(Boxed, CancellationToken token) {
    if (GetTransform()->GetLocalScale().Length() < 1e-5f) return CompletedTask();
    return TweenOwnObject(*this, ScaleTo(Vector3::Zero, duration, Ease::InBack), token);
}

void FadeInOut::Describe(TypeBuilder<FadeInOut> type) {
    type.Base<APlayable>().Fields(FIELD(Loops), FIELD(cycleDuration));
}

Task<> FadeInOut::OnPlay(Boxed, CancellationToken token) {
    TweenConfig fade{.duration = cycleDuration / 2, .tweenType = TweenType::Fade};
    // A positive count drops only after both halves, so a cancelled cycle is not used up. Once
    // Loops has reached 0, a further play ends at once. With -1 the object's activity is not
    // checked.
    while (Loops == -1 || (Loops > 0 && GetSceneObject()->IsActiveSelf())) {
        fade.toValue = Vector3::One;
        const Task<> fadeIn = TweenOwnObject(*this, fade, token);
        // With nothing to fade it has logged why and ended at once, and an endless loop would never yield.
        if (fadeIn.IsCompletedSuccessfully()) co_return;
        co_await fadeIn;
        fade.toValue = Vector3::Zero;
        co_await TweenOwnObject(*this, fade, token);
        if (Loops > 0) --Loops;
    }
}

void SlideTweenPlayable::Describe(TypeBuilder<SlideTweenPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(slideInTween), FIELD(slideOutTween), FIELD(waitDuration),
                                  FIELD(targetTransform));
}

Task<> SlideTweenPlayable::OnPlay(Boxed, CancellationToken token) {
    co_await TweenStarter::StartTween(targetTransform, slideInTween, token, GetSceneObject());
    co_await ScaledDelaySeconds(waitDuration, token);
    co_await TweenStarter::StartTween(targetTransform, slideOutTween, token, GetSceneObject());
}

void TextChangedPlayable::Describe(TypeBuilder<TextChangedPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(label), FIELD(durationIn), FIELD(durationMiddlePhase), FIELD(durationOut));
}

void TextChangedPlayable::Pop(float scale, Color color, float seconds, const CancellationToken& token) {
    // Both tasks are dropped: scale and tint run side by side, and OnPlay keeps time with delays
    // of the same length.
    TweenOwnObject(*this, ScaleTo(Vector3::One * scale, seconds, Ease::InBack), token);
    Extensions::ToTask(Tweens::Tint(label, color, seconds), token);
}

Task<> TextChangedPlayable::OnPlay(Boxed parameter, CancellationToken token) {
    // Read before the first Pop tints the label, for the last Pop to return to. With the default
    // times the text changes at 0.3 + 0.1 = 0.4 s and the run ends at 0.7 s.
    const Color restColor = label->GetColor();
    Pop(1.5f, Color::White, durationIn, token);
    co_await ScaledDelaySeconds(durationIn + durationMiddlePhase / 2, token);
    if (const auto* text = parameter.TryGet<std::string>()) {
        label->SetText(*text);
    } else {
        Log::Error("Parameter is not a string");
    }
    co_await ScaledDelaySeconds(durationMiddlePhase / 2, token);
    Pop(1, restColor, durationOut, token);
    co_await ScaledDelaySeconds(durationOut, token);
}

void WheelPlayable::Describe(TypeBuilder<WheelPlayable> type) {
    type.Base<APlayable>().Fields(FIELD(oneRoundDuration), FIELD(startEase), FIELD(endEase), FIELD(distance),
                                  FIELD(accelerationDuration), FIELD(deccelerationDuration));
}

Task<> WheelPlayable::MoveTo(float y, float seconds, Ease ease, const CancellationToken& token) {
    return Extensions::ToTask(Tweens::LocalMove(this, Axis::Y, y, seconds).Eased(ease), token);
}

Task<> WheelPlayable::OnPlay(Boxed parameter, CancellationToken token) {
    const Ref<Config> config = parameter.IsNull() ? Make<Config>() : As<Config>(parameter.AsObject());
    if (!config) throw InvalidCastException("A wheel is played with a WheelPlayable::Config.");
    if (config->SkipStartEase) {
        startEase = Ease::Linear;
        accelerationDuration = oneRoundDuration;
    }
    const float halfRound = oneRoundDuration / 2;
    // With the defaults, turn 0 takes 1 s down and 0.25 s back, turns 1 to 3 take 0.25 s each way,
    // and turn 4 takes 0.25 s down and 1 s back: 4 s in all. A single round uses both eases.
    for (int turn = 0; turn < config->Rounds; ++turn) {
        const bool isFirst = turn == 0;
        const bool isLast = turn == config->Rounds - 1;
        co_await MoveTo(-distance, isFirst ? accelerationDuration : halfRound, isFirst ? startEase : Ease::Linear,
                        token);
        // Called at the bottom, before the jump to the top, so that the new item is the one that
        // comes down.
        if (config->OnChangeItem) config->OnChangeItem(turn, isLast);
        GetTransform()->SetLocalPosition(GetTransform()->GetLocalPosition().WithY(distance));
        co_await MoveTo(0, isLast ? deccelerationDuration : halfRound, isLast ? endEase : Ease::Linear, token);
    }
}

}  // namespace Quorvel
