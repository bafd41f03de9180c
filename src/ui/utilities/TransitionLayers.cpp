/*
 * Covers the screen during transitions and shows or hides blocking content. TransitionLayer drives
 * the one TransitionLayerContainer in the scene, either by fading its canvas group or by an
 * animated cover, and both ways share the same state. isFading makes a new fade wait for the
 * running one, active tells that the cover is up or coming, and batsOn that the animated one is.
 * BlockingLayer is separate: it switches its content around a show and a hide animation.
 */
#include "ui/utilities/TransitionLayers.h"

#include "framework/logging/Log.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/extension/playables/APlayable.h"

namespace Quorvel {

namespace {

constexpr float PlainFadeSeconds = 0.1f;
constexpr std::string_view TransitionOn = "Transition_On";
constexpr std::string_view TurnOff = "TurnOff";

}  // namespace

void BlockingLayer::Describe(TypeBuilder<BlockingLayer> type) {
    type.Base<Behaviour>().Fields(FIELD(showPlayable), FIELD(hidePlayable), FIELD(content));
}

Task<> BlockingLayer::Show() {
    const Ref<BlockingLayer> self(this);
    // Content that is already active is reported, but the show goes on and plays again.
    if (content && content->IsActiveSelf()) {
        Log::Error("BlockingLayer is already active, make sure it is accessed once per a time");
    }
    if (content) content->SetActive(true);
    if (showPlayable) co_await showPlayable->Play();
}

Task<> BlockingLayer::Hide() {
    const Ref<BlockingLayer> self(this);
    // The content stays visible until the animation is over, so hidePlayable must be one that ends
    // by itself.
    if (hidePlayable) co_await hidePlayable->Play();
    if (content) content->SetActive(false);
}

void TransitionLayerContainer::Describe(TypeBuilder<TransitionLayerContainer> type) {
    type.Base<Behaviour>().Fields(FIELD(fadeInDuration), FIELD(fadeOutDuration), FIELD(batsContainer),
                                  FIELD(eyesContainer), FIELD(canvasGroup), FIELD(animator), FIELD(backgroundImage),
                                  FIELD(loadingTipBubble), FIELD(loadingTipText),
                                  FIELD(loadingTipAddressableImageKeys));
}

// The container must be in the scene before this is constructed. CleanupFade then hides the cover,
// however the template left it.
TransitionLayer::TransitionLayer() {
    const auto object = SceneObject::Find("TransitionLayer");
    layer = object ? object->GetComponent<TransitionLayerContainer>() : nullptr;
    if (!layer) throw InvalidOperationException("There is no active \"TransitionLayer\".");
    CleanupFade();
}

Task<> TransitionLayer::WhileFading() {
    while (isFading) co_await NextFrame();
}

Task<> TransitionLayer::FadeIn(std::optional<std::string> tip, std::optional<std::string> imageKey) {
    if (active) co_return;
    // Set before the wait, so that a second FadeIn during it returns at once.
    active = true;
    co_await WhileFading();
    isFading = true;
    if (const auto& group = layer->CanvasGroup()) {
        // Taps are blocked from the start of the fade, not just once the cover is opaque.
        group->BlocksRaycasts = true;
        co_await Tweens::Fade(group, 1.0f, PlainFadeSeconds).ToTask();
    }
    // Released before the tip, so a FadeOut need not wait for the picture to be set.
    isFading = false;
    co_await ShowTip(std::move(tip), std::move(imageKey));
}

Task<> TransitionLayer::FadeOut() {
    if (!active) co_return;
    co_await WhileFading();
    active = false;
    isFading = true;
    const auto& group = layer->CanvasGroup();
    // A cover that is already transparent needs no tween.
    if (group && group->GetAlpha() > 0) co_await Tweens::Fade(group, 0.0f, PlainFadeSeconds).ToTask();
    // An invisible cover must not swallow the taps meant for the screen under it.
    if (group) group->BlocksRaycasts = false;
    isFading = false;
}

Task<> TransitionLayer::BatFadeIn(std::optional<std::string> tip, std::optional<std::string> imageKey) {
    // Tests batsOn and not active, so the animated cover can also follow a plain FadeIn.
    if (batsOn) co_return;
    co_await WhileFading();
    if (const auto& group = layer->CanvasGroup()) {
        // Opaque at once, as the animator and not the group's alpha brings this cover in.
        group->SetAlpha(1);
        group->BlocksRaycasts = true;
    }
    if (const auto& animator = layer->Animator()) animator->SetEnabled(true);
    isFading = true;
    active = true;
    batsOn = true;
    // The duration is in milliseconds, less any fraction. This is a plain timer that does not
    // watch the animator, so the duration has to match the animation.
    co_await ScaledDelayMs(static_cast<int>(layer->FadeInDuration()));
    isFading = false;
    co_await ShowTip(std::move(tip), std::move(imageKey));
}

Task<> TransitionLayer::BatFadeOut() {
    if (!batsOn) co_return;
    co_await WhileFading();
    isFading = true;
    active = false;
    batsOn = false;
    if (const auto& animator = layer->Animator()) animator->SetTrigger(NameHash(TurnOff));
    co_await ScaledDelayMs(static_cast<int>(layer->FadeOutDuration()));
    // Must come before isFading is cleared, or a fade waiting for its turn could start and then
    // have its cover wiped.
    CleanupFade();
    isFading = false;
}

void TransitionLayer::CleanupFade() {
    if (const auto& group = layer->CanvasGroup()) {
        group->SetAlpha(0);
        group->BlocksRaycasts = false;
    }
    if (const auto& animator = layer->Animator()) {
        animator->SetEnabled(false);
        // BatFadeIn enables the animator without a trigger, so it relies on this state having been
        // chosen here.
        animator->Play(NameHash(TransitionOn), 0);
    }
    if (const auto& bats = layer->BatsContainer()) bats->SetActive(false);
    if (const auto& eyes = layer->EyesContainer()) eyes->SetActive(false);
    if (const auto& background = layer->BackgroundImage()) background->SetColor(Color(0, 0, 0, 1));
}

// A missing tip or key hides its element. An empty tip still counts as one and shows the bubble.
Task<> TransitionLayer::ShowTip(std::optional<std::string> tip, std::optional<std::string> imageKey) {
    if (const auto& bubble = layer->LoadingTipBubble()) bubble->SetActive(tip.has_value());
    if (tip && layer->LoadingTipText()) layer->LoadingTipText()->SetText(*tip);
    const auto& picture = layer->LoadingTipAddressableImageKeys();
    if (!picture) co_return;
    picture->GetSceneObject()->SetActive(imageKey.has_value());
    // Awaited, so the fade-in that asked for the tip completes only after this call does.
    if (imageKey) co_await picture->SetImage(*imageKey);
}

// TransitionLayer is not listed: it is a plain object that finds its container by name.
void RegisterTransitionLayers() {
    RegisterTypes<BlockingLayer, TransitionLayerContainer>();
}

}  // namespace Quorvel
