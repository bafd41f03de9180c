/*
 * Turns a reward's flags into one state and paints that state on the parts a widget has, either at
 * once or through short tweens. UpdateWidget is the path for data: it derives the state, repaints
 * when it changed, then writes the amount and the picture, while SetToState moves the state alone.
 * Both go through currentState, which the glowing kind reads after the base has run to choose
 * between showing and hiding its sparkles. A tap leaves through SetupButton as a claim event, and
 * the button answers taps only in the Claimable state.
 */
#include "screens/battle_pass/BattlePassWidgets.h"

#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/playables/Playables.h"

namespace Tarnwick {
namespace {

using State = BattlePassRewardWidgetState;

constexpr float FadeSeconds = 0.3f;

void SetAlpha(const Ref<Graphic>& graphic, float alpha) {
    if (!graphic) return;
    Color color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
}

// The tween's target is the colour of this moment with another alpha, so the fade leaves the hue
// as it is.
void FadeGraphic(const Ref<Graphic>& graphic, float alpha) {
    if (!graphic) return;
    Color color = graphic->GetColor();
    color.a = alpha;
    Tweens::Tint(graphic, color, FadeSeconds);
}

void SetGroup(const Ref<CanvasGroup>& group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

void Play(const Ref<PlayableTween>& tween) {
    if (tween) tween->PlayAndForget();
}

// The order of the tests settles flags that overlap: a lock hides everything else, and a claimed
// reward no longer counts as claimable. Flags of false, true, true give Claimed. None is never
// returned, so the first update of a new widget always counts as a change and paints it.
State Derive(bool lockEnable, bool isClaimed, bool isClaimable) {
    if (lockEnable) return State::Locked;
    if (isClaimed) return State::Claimed;
    return isClaimable ? State::Claimable : State::NotReached;
}

}  // namespace

// Both states are passed in because currentState already holds the new one when this runs.
// fromUpdate tells the two callers apart: SetToState plays the unlock itself, so the test below
// keeps it from playing twice.
void RewardWidgetLook::Apply(State old, State state, bool animate, bool fromUpdate) {
    if (animate) {
        if (old == State::Locked && fromUpdate) Play(lockTween);
        if (state == State::Claimed) {
            if (backgroundButton) Tweens::Fade(backgroundButton, 0.0f, FadeSeconds);
            if (checkmark) Tweens::Fade(checkmark, 1.0f, FadeSeconds).Eased(Ease::OutBounce);
            FadeGraphic(image, 0.5f);
            FadeGraphic(amount, 0.5f);
        }
        if (state == State::Claimable) {
            // Matters for a live event's widget, whose background stands at 0 until the reward is
            // reached. The other kinds keep theirs at 1 and need no fade here.
            if (fromUpdate && FadesInOnClaimable() && backgroundButton)
                Tweens::Fade(backgroundButton, 1.0f, FadeSeconds);
            Play(bumpTween);
        }
    } else {
        const bool claimed = state == State::Claimed;
        if (state == State::Locked) SetAlpha(locked, 1);
        SetAlpha(image, claimed ? 0.5f : 1.0f);
        SetAlpha(amount, claimed ? 0.5f : 1.0f);
        // Claimed gives 0 and NotReached the kind's own value, 1 by default and 0 for a live
        // event; Locked and Claimable give 1.
        SetGroup(backgroundButton, claimed ? 0.0f : state == State::NotReached ? NotReachedBackgroundAlpha() : 1.0f);
        SetGroup(checkmark, claimed ? 1.0f : 0.0f);
    }
    // Stands outside both branches, so an animated and an immediate change both open or close the
    // button.
    if (button) button->SetInteractable(state == State::Claimable);
}

Task<> RewardWidgetLook::UpdateWidget(std::string amountText, std::string assetKey, bool lockEnable, bool isClaimed,
                                      bool isClaimable, bool /*hasVideo*/, bool /*isEpicSparkles*/, bool animate) {
    const State state = Derive(lockEnable, isClaimed, isClaimable);
    previousState = currentState;
    // Holds the widget until the picture has loaded, even if its last outside reference goes
    // during the wait.
    const Ref<RewardWidgetLook> self(this);
    // Only a change of state changes the look; the amount and the picture are written every time, since a pooled
    // widget may come back for another pass's reward in the same state.
    if (state != currentState) {
        const State old = currentState;
        currentState = state;
        Apply(old, state, animate, true);
    }
    if (amount) SetLocalized(amount, amountText);
    if (image) co_await image->SetImage(std::move(assetKey));
}

// Leaves the amount and the picture alone, and does nothing at all when the state is already the
// current one.
void RewardWidgetLook::SetToState(State state, bool /*isSimpleSparkles*/, bool animate) {
    if (state == currentState) return;
    previousState = currentState;
    currentState = state;
    // Plays even when animate is false; the false passed to Apply as fromUpdate stops a second
    // play.
    if (previousState == State::Locked) Play(lockTween);
    Apply(previousState, state, animate, false);
}

void RewardWidgetLook::SetupButton(int32_t index, bool isFree, bool isAdvanced, bool isPremium,
                                   Ref<EventBuilder> eventBuilder, const BattlePassStageReward& /*stageReward*/) {
    if (!button || !eventBuilder) return;
    // The button is a part of the widget, so a strong reference in its action would make the two
    // keep each other alive. The index and the track flags are fixed at binding: a widget reused
    // for another stage has to be bound again.
    const Weak<RewardWidgetLook> weak(this);
    button->AddEventTrigger([weak, eventBuilder, index, isFree, isAdvanced, isPremium] {
        const auto widget = weak.Lock();
        if (!widget) return;
        eventBuilder->FireEvent(
            BattlePassClaimEvent(Ref<Transform>(widget->GetTransform()), index, isFree, isAdvanced, isPremium, false));
    });
}

void BattlePassRewardWidget::Describe(TypeBuilder<BattlePassRewardWidget> type) {
    type.Base<Poolable>().Fields(FIELD(backgroundButton), FIELD(image), FIELD(amount), FIELD(checkmark), FIELD(locked),
                                 FIELD(button), FIELD(bumpTween), FIELD(lockTween));
}

void BattlePassRewardWidgetGlow::Describe(TypeBuilder<BattlePassRewardWidgetGlow> type) {
    type.Base<BattlePassRewardWidget>().Fields(FIELD(glowGroup), FIELD(simpleSparkles), FIELD(epicSparkles),
                                               FIELD(shineEffect));
}

// Reads currentState, so it has to run after the base class has stored the new state. The shine is
// enabled before it plays and stopped before it is disabled.
void BattlePassRewardWidgetGlow::ShowSparkles(const Ref<SceneObject>& sparkles) {
    const bool claimable = currentState == State::Claimable;
    if (sparkles) sparkles->SetActive(claimable);
    if (!shineEffect) return;
    if (claimable) {
        shineEffect->SetEnabled(true);
        shineEffect->Play();
    } else {
        shineEffect->Stop();
        shineEffect->SetEnabled(false);
    }
}

Task<> BattlePassRewardWidgetGlow::UpdateWidget(std::string amountText, std::string assetKey, bool lockEnable,
                                                bool isClaimed, bool isClaimable, bool /*hasVideo*/,
                                                bool isEpicSparkles, bool animate) {
    const Ref<BattlePassRewardWidgetGlow> self(this);
    co_await BattlePassRewardWidget::UpdateWidget(std::move(amountText), std::move(assetKey), lockEnable, isClaimed,
                                                  isClaimable, false, false, animate);
    // The same condition under which the state becomes Claimable: a reward both claimable and
    // claimed gets no glow. It is set only once the base's wait for the picture is over.
    if (glowGroup) glowGroup->SetActive(isClaimable && !isClaimed && !lockEnable);
    ShowSparkles(isEpicSparkles ? epicSparkles : simpleSparkles);
}

void BattlePassRewardWidgetGlow::SetToState(State state, bool isSimpleSparkles, bool animate) {
    BattlePassRewardWidget::SetToState(state, isSimpleSparkles, animate);
    if (glowGroup) glowGroup->SetActive(state == State::Claimable);
    // The flag has the opposite sense of UpdateWidget's: true picks the simple sparkles here, the
    // epic ones there.
    ShowSparkles(isSimpleSparkles ? simpleSparkles : epicSparkles);
}

void FinalRewardWidget::Describe(TypeBuilder<FinalRewardWidget> type) {
    type.Base<BattlePassRewardWidgetGlow>().Fields(FIELD(leftText), FIELD(rightText));
}

void FinalRewardWidget::SetTexts(const std::string& left, const std::string& right) {
    if (leftText) SetLocalized(leftText, left);
    if (rightText) SetLocalized(rightText, right);
}

void LiveOpsRewardWidget::Describe(TypeBuilder<LiveOpsRewardWidget> type) {
    type.Base<Poolable>().Fields(FIELD(backgroundButton), FIELD(image), FIELD(amount), FIELD(checkmark), FIELD(locked),
                                 FIELD(button), FIELD(bumpTween), FIELD(lockTween));
}

void BattlePassStageWidget::Describe(TypeBuilder<BattlePassStageWidget> type) {
    type.Base<Poolable>().Fields(FIELD(stageText));
}

void BattlePassStageWidget::UpdateWidget(const std::string& stageNumber) {
    if (stageText) SetLocalized(stageText, stageNumber);
}

void BattlePassDialogRewardWidget::Describe(TypeBuilder<BattlePassDialogRewardWidget> type) {
    type.Base<Poolable>().Fields(FIELD(image), FIELD(amountText));
}

// Without a picture the task is already complete, so a caller can await the result either way.
Task<> BattlePassDialogRewardWidget::SetImage(std::string assetKey) {
    return image ? image->SetImage(std::move(assetKey)) : CompletedTask();
}

// Goes through SetValue to keep the sum and the label in step: 30 shown and 20 added writes 50.
void BattlePassDialogRewardWidget::AddValue(int32_t value) {
    SetValue(currentAmount + value);
}

void BattlePassDialogRewardWidget::SetValue(int32_t value) {
    currentAmount = value;
    if (amountText) amountText->SetText(std::to_string(currentAmount));
}

void BattlePassDialogRewardWidget::Clear() {
    // A reused widget's AddValue then counts from zero again.
    currentAmount = 0;
    if (image) image->Clear();
}

}  // namespace Tarnwick
