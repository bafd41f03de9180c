/*
 * Drives a level bar whose percentage, main slider and second slider follow one stored value,
 * sliderValue. Without the special fill, SetValue goes straight to Fill, which either sets the
 * value or starts a tween. With it, an animated value waits in targetValue until OnUpdate has let
 * the batch time run out and passes it to Fill. Both the tween's steps and immediate sets end in
 * SetImmediately, which keeps sliders and counter in agreement.
 */
#include "game/widgets/IconProgressBarVisual.h"

#include <cmath>

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Clock.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

// Name of the animator's bool parameter that OnUpdate sets to whether the bar is full.
const NameHash PlayingParameter{"playing"};

}  // namespace

void IconProgressBarVisual::Describe(TypeBuilder<IconProgressBarVisual> type) {
    type.Base<Behaviour>().Fields(FIELD(iconText), FIELD(counterText), FIELD(slider), FIELD(secondarySlider),
                                  FIELD(valueBumpPlayable), FIELD(usesSpecialFillEffect), FIELD(glowImage),
                                  FIELD(glowFill), FIELD(specialFullGlow), FIELD(specialAnimator),
                                  FIELD(smallEffectChangeTreshold), FIELD(largeEffectChangeTreshold),
                                  FIELD(delayTimeTime), FIELD(lerpTime), FIELD(cumulativeTime));
}

void IconProgressBarVisual::OnCreated() {
    if (secondarySlider) secondarySlider->SetValue(0, Notify::No);
}

void IconProgressBarVisual::SetLevel(int32_t value) {
    level = value;
    if (iconText) iconText->SetText(std::to_string(value));
}

// The stored value stays as it is, so the percentage shifts with the maximum: 5 of 10 reads 50%,
// and after a maximum of 20 it reads 25%.
void IconProgressBarVisual::SetMaxValue(float value) {
    sliderMaxValue = value;
    if (slider) slider->SetMaxValue(value);
    if (secondarySlider) secondarySlider->SetMaxValue(value);
    RefreshCounter();
}

void IconProgressBarVisual::SetValue(float value, bool animate) {
    // With the default maximum of 10, a value of 12 is dropped here, and a target that already
    // waits stays in place.
    if (value > sliderMaxValue) return;
    if (usesSpecialFillEffect) {
        // A newer value replaces the waiting one. For an immediate set this also keeps OnUpdate
        // from applying the old target afterwards.
        targetValue.reset();
        if (animate) {
            targetValue = value;
            // A value that fills the bar skips the wait: the next update with a positive frame
            // time passes the limit.
            if (value >= sliderMaxValue) cumulativeTimer = cumulativeTime;
            return;
        }
    }
    Fill(value, animate);
}

void IconProgressBarVisual::OnUpdate() {
    if (!usesSpecialFillEffect) return;
    if (targetValue) {
        // The timer runs on when SetValue replaces the target, so gains in quick succession share
        // one window counted from the first, and only the last value is filled.
        cumulativeTimer += FrameTime::Delta();
        if (cumulativeTimer > cumulativeTime) {
            const float value = *targetValue;
            targetValue.reset();
            cumulativeTimer = 0;
            Fill(value, true);
        }
    } else {
        cumulativeTimer = 0;
    }
    // Reads the slider and not the target, so the full state begins when the fill has arrived
    // there.
    const bool full = slider && slider->GetNormalizedValue() >= 1;
    if (specialAnimator) specialAnimator->SetBool(PlayingParameter, full);
    if (specialFullGlow) specialFullGlow->GetSceneObject()->SetActive(full);
}

void IconProgressBarVisual::Fill(float value, bool animate) {
    const float old = sliderValue;
    const float max = sliderMaxValue;
    // An immediate set ends the running fill, which would otherwise overwrite it with its own target.
    tweener.Kill();
    // Returning here also skips the bump and both glows, which belong to animated gains alone.
    if (value <= old || !animate) {
        SetImmediately(value);
        return;
    }
    tweener = Tweens::Value<float>(this, old, value, lerpTime, [this](float step) { SetImmediately(step); })
                  .Eased(Ease::OutSine)
                  .Delayed(delayTimeTime);
    if (valueBumpPlayable && usesSpecialFillEffect) {
        tweener.OnComplete([bump = valueBumpPlayable] {
            if (bump) bump->PlayAndForget();
        });
    }
    // The thresholds are shares of the maximum: from 5 to 7 of 10 is a change of 0.2. A maximum of
    // zero counts as no change.
    const float change = max > 0 ? (value - old) / max : 0;
    if (glowImage && usesSpecialFillEffect && change >= smallEffectChangeTreshold) Flash(glowImage);
    if (glowFill && usesSpecialFillEffect && (change > largeEffectChangeTreshold || value >= max)) {
        PlaceGlowFill(value);
        Flash(glowFill);
    }
    if (secondarySlider) secondarySlider->SetValue(usesSpecialFillEffect ? value : 0, Notify::No);
}

void IconProgressBarVisual::SetImmediately(float value) {
    sliderValue = value;
    if (slider) slider->SetValue(value, Notify::No);
    RefreshCounter();
    if (secondarySlider) secondarySlider->SetValue(value, Notify::No);
}

// Truncated so that 100% appears only when the maximum is reached: 9.96 of 10 gives 99.6 and reads
// 99%.
void IconProgressBarVisual::RefreshCounter() {
    if (!counterText) return;
    const float share = sliderMaxValue > 0 ? std::trunc(sliderValue / sliderMaxValue * 100) : 0;
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    const std::string text = formatting ? formatting->FormatPercentageLocalized(share, false)
                                        : std::to_string(static_cast<int>(share)) + "%";
    SetLocalized(counterText, text);
}

// Stretches the glow over the gain, from the old value to the new one. It takes sliderValue as the
// old value, so it must run before the fill advances. With both bars from x 100 to 300, a maximum
// of 10 and a gain from 5 to 7, start is 200, end 240, width 40 and the centre 220.
void IconProgressBarVisual::PlaceGlowFill(float value) {
    if (!slider || !secondarySlider || sliderMaxValue <= 0) return;
    const auto primaryRect = slider->GetComponent<RectTransform>();
    const auto secondaryRect = secondarySlider->GetComponent<RectTransform>();
    const auto glowRect = glowFill->GetComponent<RectTransform>();
    if (!primaryRect || !secondaryRect || !glowRect) return;
    cornersPrimarySlider = primaryRect->GetWorldCorners();
    cornersSecondarySlider = secondaryRect->GetWorldCorners();
    // Corners run bottom left, top left, top right, bottom right.
    const float start = cornersPrimarySlider[0].x +
                        (cornersPrimarySlider[3].x - cornersPrimarySlider[0].x) * sliderValue / sliderMaxValue;
    const float end = cornersSecondarySlider[0].x +
                      (cornersSecondarySlider[3].x - cornersSecondarySlider[0].x) * value / sliderMaxValue;
    const float width = end - start;
    glowRect->SetWidth(width);
    const Vector3 position = glowRect->GetPosition();
    glowRect->SetPosition({start + width / 2, position.y, 0});
}

// Fades in during the fill's delay and out during the fill itself, as it uses the same two
// durations. The callback holds its own copies and does not need the widget.
void IconProgressBarVisual::Flash(const Ref<Image>& image) {
    const float fadeOut = lerpTime;
    Tweens::Fade(image, 1.0f, delayTimeTime).OnComplete([image, fadeOut] {
        if (image) Tweens::Fade(image, 0.0f, fadeOut);
    });
}

void RadialImageSlider::Describe(TypeBuilder<RadialImageSlider> type) {
    type.Base<Behaviour>().Fields(FIELD(image));
}

void RadialImageSlider::SetValue(float value) {
    if (image) image->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

}  // namespace Tarnwick
