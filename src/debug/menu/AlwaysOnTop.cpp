/*
 * Measures the frame rate for an overlay, and builds the section's toggle buttons from the
 * options. The overlay adds up frames in Measure and writes its label when a window ends. The
 * section loads its buttons one after another in a coroutine. That coroutine shares a Showing with
 * the view, which marks it ended when the buttons are no longer wanted.
 */
#include "debug/menu/AlwaysOnTop.h"

#include "debug/menu/DebugMenuController.h"
#include "debug/menu/DebugMenuResources.h"
#include "framework/logging/Log.h"
#include "platform/scene/Clock.h"
#include "runtime/Format.h"

namespace Quorvel {

void BaseAOTView::Describe(TypeBuilder<BaseAOTView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(key));
}

void AOTFpsView::Describe(TypeBuilder<AOTFpsView> type) {
    type.Base<BaseAOTView>().Fields(FIELD(labelView), FIELD(goodFpsColor), FIELD(warningFpsColor), FIELD(badFpsColor),
                                    FIELD(updateInterval), FIELD(goodFpsThreshold), FIELD(warningFpsThreshold));
}

void AOTFpsView::OnShow() {
    timeLeft = updateInterval;
    Activate();
}

void AOTFpsView::OnHide() {
    // The label stays empty after the next Show until a window ends, half a second of game time by
    // default.
    if (labelView) labelView->SetText("");
    Deactivate();
}

void AOTFpsView::OnUpdate() {
    BaseAOTView::OnUpdate();
    Measure(FrameTime::Delta(), FrameTime::UnscaledDelta());
}

// Game time decides when a window ends, real time what it reads: 20 frames over 0.5 real seconds
// give 40 fps, the warning colour by default. Frames with no game time still add to both sums, so
// the next reading includes them.
void AOTFpsView::Measure(float gameSeconds, float realSeconds) {
    timeLeft -= gameSeconds;
    accumulatedFrameTime += realSeconds;
    ++framesAccumulated;
    if (timeLeft > 0) return;
    const float rate = accumulatedFrameTime > 0 ? static_cast<float>(framesAccumulated) / accumulatedFrameTime : 0;
    if (labelView) {
        labelView->SetColor(rate >= static_cast<float>(goodFpsThreshold)      ? goodFpsColor
                            : rate >= static_cast<float>(warningFpsThreshold) ? warningFpsColor
                                                                              : badFpsColor);
        labelView->SetText(Format("{0} fps", rate));
    }
    accumulatedFrameTime = 0;
    framesAccumulated = 0;
    // An overrun is dropped, not carried over: ending at -0.02 still starts a full window.
    timeLeft = updateInterval;
}

void DebugAOTView::Describe(TypeBuilder<DebugAOTView> type) {
    type.Base<BaseDebugSectionView>().Fields(FIELD(parent));
}

void DebugAOTView::OnShow() {
    const auto options = DebugMenuModule::GetOptions();
    // Stops the loop of an earlier showing, so that its late buttons do not join the new ones.
    if (showing) showing->ended = true;
    showing = std::make_shared<Showing>();
    TryCreateAOTAction(options->AOT().value_or(std::vector<DebugAOTElementModel>{}), showing);
    Activate();
}

void DebugAOTView::OnClear() {
    if (showing) showing->ended = true;
    showing = nullptr;
    // The exchange empties the member before any button is destroyed.
    for (const auto& button : std::exchange(views, {})) {
        if (button) DebugMenuResources::DestroyLater(Ref(button->GetButtonObject()));
    }
}

// Both parameters are taken by value because the coroutine outlives the caller's temporary list,
// and must watch its own showing even after the view has started another.
Task<> DebugAOTView::TryCreateAOTAction(std::vector<DebugAOTElementModel> elements, std::shared_ptr<Showing> own) {
    try {
        for (const DebugAOTElementModel& element : elements) {
            if (own->ended) co_return;
            const Weak<DebugAOTView> weak = this;
            const std::string key = element.Key;
            const LogSite creating{"CreateObjectAsync", "DebugAOTView"};
            Log::Debug("try load " + std::string(DebugMenuKeys::BUTTON_PATH), {}, {}, creating);
            co_await DebugMenuResources::CreateObject<IDebugSectionButton>(
                std::string(DebugMenuKeys::BUTTON_PATH), parent ? parent : Ref(GetTransform()),
                [weak, own, key](Ref<IDebugSectionButton> button) {
                    const auto self = weak.Lock();
                    if (!button) return;
                    // The load may finish after the view is gone or the showing has ended; the
                    // button would then be in no list that OnClear empties, so it is destroyed
                    // here.
                    if (!self || own->ended) {
                        DebugMenuResources::DestroyLater(Ref(button->GetButtonObject()));
                        return;
                    }
                    button->Init(key, [](const std::string& pressed) {
                        InstanceProvider::Get<IDebugMenuAlwaysOnTopView>()->ShowOrHide(pressed);
                    });
                    self->views.push_back(button);
                },
                creating);
        }
    } catch (const OperationCanceledException&) {
        // Cancellation passes on to the awaiting side unlogged; another error is logged and ends
        // the loop, leaving the buttons made so far.
        throw;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"TryCreateAOTAction", "DebugAOTView"});
    }
}

}  // namespace Quorvel
