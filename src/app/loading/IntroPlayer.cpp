/*
 * Plays an intro clip over the loading scene and lets the player leave it early. TryPlay tests the
 * saved mark, puts the clip under this object and then waits frame by frame until isFinished is
 * set, by the clock or by a second tap on the skip area. The clock's way out runs through
 * OnVideoIntroFinished, which starts FadeOff unless the caller asked to do that itself. Instance
 * can find the player even after DisableIntro has deactivated its object.
 */
#include "app/loading/IntroPlayer.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/device/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

void IntroPlayer::Describe(TypeBuilder<IntroPlayer> type) {
    type.Base<Behaviour>().Fields(FIELD(playOnAwake), FIELD(canvasGroup), FIELD(introFilename), FIELD(clipSeconds),
                                  FIELD(fadeInTime), FIELD(fadeOutTime), FIELD(skipAreaButton), FIELD(skipIndicator),
                                  FIELD(skipConfirmationInterval), FIELD(introCanvas));
}

Ref<IntroPlayer> IntroPlayer::Instance() {
    if (const auto registered = instance.Lock()) return registered;
    const auto found = SceneNode::FindAnywhere<IntroPlayer>(Inactive::Include);
    instance = found;
    return found;
}

void IntroPlayer::OnCreated() {
    instance = Ref<IntroPlayer>(this);
    if (!playOnAwake) return;
    if (canvasGroup) canvasGroup->SetAlpha(0);
    TryPlay(false).Forget();
}

bool IntroPlayer::WasAlreadyPlayed() {
    // The key's presence decides, whatever its value.
    return Preferences::Has(SaveKey);
}

void IntroPlayer::MarkAsPlayed() {
    Preferences::SetInt(SaveKey, 1);
    Preferences::Save();
}

void IntroPlayer::DisableIntro() {
    if (clip) Destroy(clip);
    clip = nullptr;
    GetSceneObject()->SetActive(false);
}

Task<bool> IntroPlayer::TryPlay(bool useManualFadeOff) {
    // Holds the object for the whole coroutine, which goes on using its fields after each
    // suspended frame.
    const Ref<IntroPlayer> self(this);
    if (WasAlreadyPlayed()) {
        if (canvasGroup) canvasGroup->SetAlpha(1);
        DisableIntro();
        co_return false;
    }
    IsActive = true;
    if (introFilename.empty() || !Assets::Exists(introFilename)) {
        if (!introFilename.empty()) Log::Error("Cannot load file with intro " + introFilename);
        if (canvasGroup) canvasGroup->SetAlpha(1);
        IsActive = false;
        DisableIntro();
        co_return false;
    }
    // Marked before the clip starts, so a game closed halfway through does not show the intro
    // again. The missing-file branch above leaves no mark, so a later start tries once more.
    MarkAsPlayed();
    manualFadeOff = useManualFadeOff;
    GetSceneObject()->SetActive(true);
    clip = Assets::Instantiate(introFilename, GetTransform());
    if (canvasGroup && canvasGroup->GetAlpha() > 0) Tweens::Fade(canvasGroup, 0.0f, fadeInTime);
    isFinished = false;
    InitializeSkipOverlay();
    if (introCanvas) introCanvas->SetActive(true);

    // Unscaled time keeps the length at clipSeconds even when the game's time scale is changed.
    const float end = FrameTime::UnscaledNow() + clipSeconds;
    while (!isFinished) {
        if (FrameTime::UnscaledNow() >= end) OnVideoIntroFinished();
        co_await NextFrame();
    }
    if (clip) Destroy(clip);
    clip = nullptr;
    if (introCanvas) introCanvas->SetActive(false);
    // A play that has ended leaves the player idle, so that nobody waits for it.
    IsActive = false;
    co_return true;
}

void IntroPlayer::OnVideoIntroFinished() {
    isFinished = true;
    if (!manualFadeOff) FadeOff().Forget();
}

Task<> IntroPlayer::FadeOff() {
    const Ref<IntroPlayer> self(this);
    if (canvasGroup && canvasGroup->GetAlpha() < 1) co_await Tweens::Fade(canvasGroup, 1.0f, fadeOutTime).ToTask();
    DisableIntro();
}

void IntroPlayer::InitializeSkipOverlay() {
    if (!skipAreaButton) return;
    // Earlier handlers are dropped first, so a second play does not run two of them on one tap.
    skipAreaButton->Clicked.Clear();
    skipAreaButton->Clicked.Add(this, [this] {
        const float now = FrameTime::UnscaledNow();
        // With the default 1.8 s, taps at 10.0 and 11.5 skip the intro, while taps at 10.0 and
        // 12.0 show the indicator twice and 12.0 becomes the tap to follow.
        if (now - previousTap <= skipConfirmationInterval) {
            isFinished = true;
        } else {
            AnimateSkipIndicator(skipConfirmationInterval);
        }
        previousTap = now;
    });
}

void IntroPlayer::AnimateSkipIndicator(float animationTime) {
    if (!skipIndicator) return;
    const auto rect = skipIndicator->GetSceneObject()->GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 start = rect->GetAnchoredPosition();
    // The three parts fill animationTime: 1.8 s gives a rise of 0.1, a hold of 1.2 and a fall of
    // 0.5. Short times scale down instead, 0.5 s giving 0.05, 0.2 and 0.25.
    const float rise = std::min(0.1f * animationTime, 0.1f);
    const float fall = std::min(0.5f * animationTime, 0.5f);
    Tweens::NewSequence()
        .Append(Tweens::AnchoredMove(rect, start + Vector2(0, 100), rise))
        .Join(Tweens::Fade(skipIndicator, 1.0f, rise))
        .AppendInterval(std::max(animationTime - rise - fall, 0.0f))
        .Append(Tweens::AnchoredMove(rect, start, fall))
        .Join(Tweens::Fade(skipIndicator, 0.0f, fall))
        .Eased(Ease::InOutCubic);
}

}  // namespace Tarnwick
