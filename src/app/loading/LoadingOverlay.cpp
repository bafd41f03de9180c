/*
 * Turns finished start-up tasks into the movement of a progress bar. A tracked task adds to
 * tasksDone when it ends, and SetPercentage then aims a tween at tasksDone divided by totalTasks.
 * Callers therefore add their units to totalTasks before the first tracked task ends, or the
 * fraction has no proper divisor. SetProgress writes the bar directly and leaves both the counts
 * and the target alone. Show and Hide also lend the connection line to the cover and give it back.
 */
#include "app/loading/LoadingOverlay.h"

#include "communication/client/ProfileFactory.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Principal.h"
#include "framework/logging/Log.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Assets.h"
#include "platform/device/Device.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "runtime/Json.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

void LoadingOverlayComponent::Describe(TypeBuilder<LoadingOverlayComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(progressBar), FIELD(loadingInfoText), FIELD(cg), FIELD(fadeTime),
                                  FIELD(gameVersionComponent), FIELD(connectionLine), FIELD(connectionPlace));
}

Task<> LoadingOverlayComponent::Initialize() {
    CommonLocator::Register<ILoadingOverlayComponent>(this);
    if (GetSceneObject()->IsActiveSelf()) PlaceConnectionLine(true);
    if (gameVersionComponent) gameVersionComponent->SetVersionText();
    return CompletedTask();
}

void LoadingOverlayComponent::SetVariant() {
    if (gameVersionComponent) gameVersionComponent->SetVariant();
}

Task<Ref<ILoadingOverlayComponent>> LoadingOverlayComponent::Show(bool useFade) {
    const Ref<ILoadingOverlayComponent> self(this);
    GetSceneObject()->SetActive(true);
    PlaceConnectionLine(true);
    if (!useFade || !cg) {
        if (cg) cg->SetAlpha(1);
        co_return self;
    }
    cg->SetAlpha(0);
    co_await Tweens::Fade(cg, 1.0f, fadeTime).ToTask();
    co_return self;
}

void LoadingOverlayComponent::Hide() {
    GetSceneObject()->SetActive(false);
    PlaceConnectionLine(false);
    totalTasks = 0;
    tasksDone = 0;
}

// Covering may be asked for twice, by Initialize and then by Show. The first call alone records
// lineHome; otherwise the cover's own place would be saved as home and Hide could not put the line
// back.
void LoadingOverlayComponent::PlaceConnectionLine(bool covered) {
    if (!connectionLine || !connectionPlace) return;
    const auto place = [&](const Placement& at) {
        connectionLine->SetAnchors(at.AnchorMin, at.AnchorMax);
        connectionLine->SetPivot(at.Pivot);
        connectionLine->SetSizeDelta(at.SizeDelta);
        connectionLine->SetAnchoredPosition(at.Position);
    };
    if (!covered) {
        if (lineHome) place(*lineHome);
        lineHome.reset();
        return;
    }
    if (!lineHome) {
        lineHome = Placement{connectionLine->GetAnchorMin(), connectionLine->GetAnchorMax(), connectionLine->GetPivot(),
                             connectionLine->GetAnchoredPosition(), connectionLine->GetSizeDelta()};
    }
    place({connectionPlace->GetAnchorMin(), connectionPlace->GetAnchorMax(), connectionPlace->GetPivot(),
           connectionPlace->GetAnchoredPosition(), connectionPlace->GetSizeDelta()});
}

void LoadingOverlayComponent::SetText(std::string text) {
    if (loadingInfoText) SetLocalized(loadingInfoText, text);
}

void LoadingOverlayComponent::ShowOnBar(float value) {
    if (progressBar) progressBar->SetFillAmount(value);
}

// A normal call starts from the last target and records the new one. With previouslyFake the
// target was already recorded by the early move in TrackTimed, so the glide goes on from what the
// bar shows and the target stays as it is.
void LoadingOverlayComponent::SetPercentage(float percentage, float duration, bool previouslyFake) {
    float from = totalProgressbarPercentage;
    if (previouslyFake) {
        from = progressBar ? progressBar->GetFillAmount() : from;
    } else {
        totalProgressbarPercentage = percentage;
    }
    // Two live tweens would both write the fill, so the old one ends first.
    if (currentTween.IsAlive()) currentTween.Kill();
    const Weak<LoadingOverlayComponent> weak(this);
    currentTween = Tweens::Value<float>(this, from, percentage, duration, [weak](float value) {
                       if (const auto self = weak.Lock()) self->ShowOnBar(value);
                   }).Eased(Ease::Linear);
}

void LoadingOverlayComponent::SetProgress(int64_t bytesDownloaded, int64_t bytesTotal, std::string text) {
    SetText(std::move(text));
    const float fraction = static_cast<float>(bytesDownloaded) / static_cast<float>(bytesTotal);
    ShowOnBar(std::isnan(fraction) ? fraction : std::clamp(fraction, 0.0f, 1.0f));
}

Task<> LoadingOverlayComponent::TrackOnCompleted(Task<> task, std::string text) {
    SetText(std::move(text));
    // A task that throws leaves here with its exception, and its unit is not counted.
    co_await task;
    tasksDone += 1;
    SetPercentage(Fraction(), 1, false);
}

Task<> LoadingOverlayComponent::TrackTimed(Task<> task, std::string text, float duration) {
    bool preFilled = false;
    // A long task moves the bar ahead of time: with 2 of 34 units done and a duration of 4, the
    // bar glides to 3/34, about 0.09, over 4 s. When the task ends, the rest of the way takes 1 s
    // from wherever the bar is.
    if (duration > 1) {
        SetPercentage(static_cast<float>(tasksDone + 1) / static_cast<float>(totalTasks), duration, false);
        duration = 1;
        preFilled = true;
    }
    SetText(std::move(text));
    co_await task;
    tasksDone += 1;
    SetPercentage(Fraction(), duration, preFilled);
}

void LoadingOverlayComponent::TrackOnCompleted(const std::vector<Task<>>& preload,
                                               const std::vector<std::string>& texts) {
    // The counter and the texts are shared with the watchers, which can outlive this call.
    const auto counter = std::make_shared<int32_t>(0);
    const auto shared = std::make_shared<const std::vector<std::string>>(texts);
    for (const Task<>& task : std::vector<Task<>>(preload)) {
        try {
            WatchPreload(task, counter, preload.size(), shared);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
}

Task<> LoadingOverlayComponent::WatchPreload(Task<> task, std::shared_ptr<int32_t> counter, size_t count,
                                             std::shared_ptr<const std::vector<std::string>> texts) {
    // A failed preload counts as finished: the start goes on without that feature's data.
    const auto outcome = co_await Try(task);
    if (outcome.IsFaulted()) Log::Error(LoggedError(outcome.Error), "A preload failed", "TrackOnCompleted");
    *counter += 1;
    tasksDone += 1;
    if (!texts->empty()) {
        // With 4 preloads and 3 texts, the finished shares 0.25, 0.5, 0.75 and 1 pick texts 0, 1,
        // 2 and 2; the last would be index 3, hence the cap.
        const float progressPerSegment = 1.0f / static_cast<float>(texts->size());
        const float share = static_cast<float>(*counter) / static_cast<float>(count);
        const size_t index = std::min(static_cast<size_t>(share / progressPerSegment), texts->size() - 1);
        SetText((*texts)[index]);
    }
    SetPercentage(Fraction(), 1, false);
}

// Looks at the target, not at the fill on screen, so it can end while the last glide is still
// running. The tolerance absorbs float rounding.
Task<> LoadingOverlayComponent::IsProgressBarDone() {
    while (std::abs(totalProgressbarPercentage - 1) > 0.001f) co_await NextFrame();
}

}  // namespace Tarnwick
