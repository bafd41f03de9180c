/*
 * Shows how many of a minion's group are alive, or whether a hex is ready, with an icon and a
 * countdown. An Init method picks the visual and sets the counts; Knockout and Resurrect then move
 * the count and decide whether the countdown shows. While it does, each update takes the frame's
 * time off and passes the rest to UpdateTimer, which others may also call with a time of their
 * own. The flag that keeps the slider running ties these together: Knockout and Resurrect set it,
 * and OnUpdate obeys it.
 */
#include "battle/hud/MinionCounterWidget.h"

#include <algorithm>
#include <cmath>

#include "framework/logging/Log.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Visibility.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

void MinionCounterWidget::Describe(TypeBuilder<MinionCounterWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(image), FIELD(counter), FIELD(timer), FIELD(timerSlider), FIELD(flash),
                                  FIELD(flashIn), FIELD(flashOut));
}

void MinionCounterWidget::OnCreated() {
    if (flash) flash->SetAlpha(0);
}

void MinionCounterWidget::UpdateCount() {
    if (counter) SetLocalized(counter, Format("{0}/{1}", count, maxCount));
}

void MinionCounterWidget::ShowCounter(bool visible) {
    SetActive(counter, visible);
}

namespace {

// Queued icon changes may run after the widget is gone; they hold the image only while they run.
Task<> SetImageWhileShown(Weak<UIAddressableImage> target, std::string iconKey) {
    // An image that is gone by its turn is skipped, and the queue goes on.
    if (const auto live = target.Lock()) co_await live->SetImage(std::move(iconKey));
}

}  // namespace

// Reads maxCount for the counter, so InitFromMinion sets the counts before it calls this.
void MinionCounterWidget::PrepareVisual(VisualType type) {
    currentVisual = type;
    ShowCounter(type == VisualType::Horde && maxCount > 0);
    SetActive(timerSlider, false);
    SetActive(timer, false);
}

void MinionCounterWidget::SetTimerActive(bool active) {
    SetActive(timerSlider, active);
    // A hex shows its slider without the seconds.
    if (currentVisual != VisualType::Hex) SetActive(timer, active);
}

void MinionCounterWidget::UpdateIcon(std::string iconKey) {
    const Weak<UIAddressableImage> target = image;
    // The queue runs each change once, so the key moves along rather than being copied at each step.
    imageSettingQueue.Enqueue(
        [target, iconKey = std::move(iconKey)]() mutable { return SetImageWhileShown(target, std::move(iconKey)); });
}

bool MinionCounterWidget::InitFromMinion(std::string iconKey, int64_t minionId, int32_t owned) {
    MinionId = minionId;
    HexId = 0;
    count = owned;
    maxCount = owned;
    // Without an icon the whole widget is hidden and the caller is told so by false; the id and
    // the counts are already set by then.
    if (iconKey.empty()) {
        GetSceneObject()->SetActive(false);
        return false;
    }
    UpdateIcon(std::move(iconKey));
    PrepareVisual(VisualType::Horde);
    UpdateCount();
    ShowCounter(owned > 0);
    if (owned == 0 && timer) timer->SetText("");
    Paused = false;
    return true;
}

bool MinionCounterWidget::InitFromHex(std::string iconKey, int64_t hexId) {
    PrepareVisual(VisualType::Hex);
    if (iconKey.empty()) {
        GetSceneObject()->SetActive(false);
        return false;
    }
    UpdateIcon(std::move(iconKey));
    MinionId = 0;
    HexId = hexId;
    count = 1;
    maxCount = 1;
    UpdateCount();
    // A hex counts as a group of one, so that Knockout and Resurrect work on it too, but "1/1" is
    // not shown.
    ShowCounter(false);
    if (timer) timer->SetText("");
    Paused = false;
    return true;
}

void MinionCounterWidget::Add(int32_t extra) {
    // Both grow alike, so those knocked out stay counted as missing: 2/5 with 3 more becomes 5/8.
    count += extra;
    maxCount += extra;
    if (currentVisual != VisualType::Horde) PrepareVisual(VisualType::Horde);
    SetActive(timerSlider, false);
    SetActive(timer, false);
    UpdateCount();
}

void MinionCounterWidget::Knockout(float duration) {
    if (maxCount == 0) {
        SetActive(timerSlider, true);
        return;
    }
    maxDuration = duration;
    // Taken before the count drops. A horde of three shows 2/3 and then 1/3, and the fall of the
    // last one replaces the counter with the countdown.
    const bool lastOne = count == 1;
    --count;
    if (currentVisual == VisualType::Horde) {
        keepUpdatingSlider = lastOne;
        SetActive(timerSlider, lastOne);
        SetActive(timer, lastOne);
        ShowCounter(!lastOne && maxCount > 0);
    } else {
        SetActive(timerSlider, true);
        keepUpdatingSlider = true;
    }
    if (count < 0) {
        count = 0;
        // A hex has a minion id of 0, so its count is corrected without a warning.
        if (MinionId != 0)
            Log::Warning(Format("The amount of living minions (id: {0}) should never go below zero.", MinionId));
    }
    UpdateCount();
}

void MinionCounterWidget::Resurrect() {
    if (maxCount == 0) {
        SetActive(timerSlider, false);
        return;
    }
    ++count;
    if (currentVisual == VisualType::Horde) {
        // One living member is enough to end a horde's countdown and bring the counter back.
        keepUpdatingSlider = false;
        SetActive(timerSlider, false);
        SetActive(timer, false);
        ShowCounter(maxCount > 0);
    } else {
        keepUpdatingSlider = count != maxCount;
        SetActive(timerSlider, keepUpdatingSlider);
    }
    if (count > maxCount) {
        count = maxCount;
        if (MinionId != 0)
            Log::Error(Format("The amount of living minions (id: {0})  should never go above maximum.", MinionId));
    }
    UpdateCount();
    Shine();
}

void MinionCounterWidget::UpdateTimer(float duration) {
    // A running countdown accepts only shorter times, so it does not jump back: with 4.2 seconds
    // left, a call with 5 changes nothing. Once it has reached zero, the next time of any length
    // starts a new one.
    if (duration < lastDuration || lastDuration <= 0) {
        lastDuration = duration;
        currentDuration = duration;
    }
    // The share of the time given at the knockout: 4.2 left of 6 seconds puts the slider at 0.7.
    if (timerSlider) timerSlider->SetValue(maxDuration > 0 ? lastDuration / maxDuration : 0);
    // A minion that rises later than its countdown said shows none left, never a time below nought.
    const auto seconds = std::max(static_cast<int32_t>(std::trunc(lastDuration)), 0);
    // From 4.9 down to 4.0 the text stays "4s", so it is formatted and set once a second, not in
    // every frame.
    if (seconds == lastDisplayedSecond) return;
    lastDisplayedSecond = seconds;
    if (timer) timer->SetText(Format("{0}s", seconds));
}

void MinionCounterWidget::OnUpdate() {
    // A pause holds the time left as it is, and the countdown goes on from there.
    if (!keepUpdatingSlider || Paused) return;
    currentDuration -= FrameTime::Delta();
    UpdateTimer(currentDuration);
}

void MinionCounterWidget::Shine() {
    if (!flash) return;
    // A tween calls back only while its target lives: the flash is held plainly, so that the callback fits in place and
    // a shine, which every hex's cast and every minion's return plays, takes nothing from the heap.
    CanvasGroup* group = flash.Get();
    // Copied so that the callback reads nothing of the widget when it starts the fade back to 0.
    const float out = flashOut;
    Tweens::Field(flash, &CanvasGroup::Alpha, 1.0f, flashIn).OnComplete([group, out] {
        Tweens::Field(Ref<CanvasGroup>(group), &CanvasGroup::Alpha, 0.0f, out);
    });
}

}  // namespace Tarnwick
