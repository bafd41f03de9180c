/*
 * Shows wave messages in two forms: a panel with a countdown in its text, and a stage message that
 * plays an animation once. PrepareCountdowns can fetch the countdown texts ahead, ShowAnnouncement
 * sets the time and writes the first text, and OnUpdate rewrites it when the displayed second
 * changes and hides the widget at the end. StageWaveMessage picks the view that fits a message
 * type, animates the root and then hides the view's container.
 */
#include "battle/hud/AnnouncementWidget.h"

#include <cmath>

#include "battle/session/IBattleSession.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "platform/scene/Clock.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

void MessagePanel::Describe(TypeBuilder<MessagePanel> type) {
    type.Base<Behaviour>().Fields(FIELD(TextDescription));
}

void AnnouncementWidget::Describe(TypeBuilder<AnnouncementWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(bigWavePanel), FIELD(eliteWavePanel), FIELD(objectiveGuardianWavePanel),
                                  FIELD(durationVisibility));
}

// Hides the panel only; the remaining time and the current announcement stay as they were.
void AnnouncementWidget::Clear() {
    if (currentPanel) currentPanel->GetSceneObject()->SetActive(false);
}

// Uses whichever panel is current and does not choose one. The services are looked up until found,
// so a showing that comes before they are registered does not rule them out for later ones.
void AnnouncementWidget::ShowAnnouncement(const Ref<AAnnouncement>& announcement) {
    currentAnnouncement = announcement;
    if (!textApi) textApi = CommonLocator::TryGet<ITextsApi>();
    if (!localizationManager) localizationManager = CommonLocator::TryGet<ILocalizationComponentsManager>();
    remainingDuration = durationVisibility;
    WriteText(Format("{0}", durationVisibility));
    if (currentPanel) currentPanel->GetSceneObject()->SetActive(true);
}

void AnnouncementWidget::PrepareCountdowns(const std::vector<std::string>& keys) {
    preparedTexts.clear();
    if (!textApi) textApi = CommonLocator::TryGet<ITextsApi>();
    if (!localizationManager) localizationManager = CommonLocator::TryGet<ILocalizationComponentsManager>();
    if (!textApi) return;
    // WriteText compares this with the current language and leaves the prepared texts unused after
    // a switch.
    preparedLanguage = textApi->CurrentLanguageId();
    // A showing writes its full duration first, then each whole second down to 0.
    std::vector<std::string> timers{Format("{0}", durationVisibility)};
    // A duration of 2.5 gives the timers 2.5, 3, 2, 1 and 0.
    for (int32_t seconds = static_cast<int32_t>(std::ceil(durationVisibility)); seconds >= 0; --seconds)
        timers.push_back(std::to_string(seconds));
    for (const std::string& key : keys) {
        // A key that already has the first timer has been prepared in full, so a repeated key is
        // skipped.
        if (key.empty() || FindPrepared(key, timers.front())) continue;
        for (const std::string& timer : timers) {
            // Avoids a duplicate when the formatted duration equals one of the whole seconds.
            if (FindPrepared(key, timer)) continue;
            const std::string text = textApi->GetText(key, {{"timer", timer}});
            preparedTexts.push_back({.Key = key, .Timer = timer, .Text = Localized(text, textApi)});
        }
    }
}

// The returned pointer leads into preparedTexts and is valid only until PrepareCountdowns refills
// it. The timer must match as text, so 3 and 3.0 would differ.
const AnnouncementWidget::PreparedText* AnnouncementWidget::FindPrepared(std::string_view key,
                                                                         std::string_view timer) const {
    for (const PreparedText& prepared : preparedTexts) {
        if (prepared.Timer == timer && prepared.Key == key) return &prepared;
    }
    return nullptr;
}

void AnnouncementWidget::ActivateWidget(bool active) {
    GetSceneObject()->SetActive(active);
}

void AnnouncementWidget::WriteText(std::string_view timer) {
    if (!currentPanel || !currentPanel->TextDescription || !currentAnnouncement) return;
    const std::string& key = currentAnnouncement->GetDescriptionText();
    const PreparedText* prepared =
        textApi && textApi->CurrentLanguageId() == preparedLanguage ? FindPrepared(key, timer) : nullptr;
    if (prepared) return SetLocalized(currentPanel->TextDescription, prepared->Text, localizationManager);
    // Without a text service the raw key is shown.
    const std::string text = textApi ? textApi->GetText(key, {{"timer", std::string(timer)}}) : key;
    SetLocalized(currentPanel->TextDescription, text, textApi, localizationManager);
}

void AnnouncementWidget::OnUpdate() {
    // Returning before the subtraction freezes the countdown while the battle is paused.
    if (battleSession && battleSession->IsPaused()) return;
    if (remainingDuration <= 0) return;
    remainingDuration -= FrameTime::Delta();
    // Rounding up shows 3 at 2.01 seconds left and 1 at 0.21. From 0.2 down the text is 0, so the
    // zero is seen before the panel goes.
    const int32_t seconds = remainingDuration <= 0.2f ? 0 : static_cast<int32_t>(std::ceil(remainingDuration));
    if (seconds != lastDisplayedSeconds) {
        lastDisplayedSeconds = seconds;
        if (currentPanel) WriteText(std::to_string(seconds));
    }
    // Checked after the text is written. From then on the early return above holds until
    // ShowAnnouncement sets a new duration.
    if (remainingDuration <= 0) {
        if (currentPanel) currentPanel->GetSceneObject()->SetActive(false);
        GetSceneObject()->SetActive(false);
    }
}

void StageWaveMessage::MessageView::Describe(TypeBuilder<MessageView> type) {
    type.Base<SerializableObject>().Fields(FIELD(Type), FIELD(Container), FIELD(OptionalLabel));
}

void StageWaveMessage::Describe(TypeBuilder<StageWaveMessage> type) {
    type.Base<Behaviour>().Fields(FIELD(messageViews), FIELD(root));
}

void StageWaveMessage::OnCreated() {
    // Saved once so that Show can put the root back before each animation.
    if (root) rootDefaultPosition = root->GetLocalPosition();
    Hide();
    GetSceneObject()->SetActive(false);
}

void StageWaveMessage::Hide() {
    for (const auto& view : messageViews) {
        if (view && view->Container) view->Container->SetActive(false);
    }
}

// The text is taken by value, so it outlives the caller's string while the coroutine waits.
Task<> StageWaveMessage::Show(MessageType type, std::optional<std::string> text, float delay) {
    if (root) {
        // Zero scale keeps the root out of sight during the delay, until the animation plays.
        root->SetLocalScale(Vector3::Zero);
        root->SetLocalPosition(rootDefaultPosition);
    }
    if (delay > 0) co_await ScaledDelaySeconds(delay);
    GetSceneObject()->SetActive(true);
    Ref<MessageView> chosen;
    for (const auto& view : messageViews) {
        if (!view) continue;
        // The first view of the type wins. Views of other types are hidden, while a further view
        // of the same type is left untouched.
        if (!chosen && view->Type == type) {
            chosen = view;
        } else if (view->Type != type && view->Container) {
            view->Container->SetActive(false);
        }
    }
    if (!chosen) throw InvalidOperationException(Format("The wave message has no view for {0}.", type));
    if (chosen->Container) chosen->Container->SetActive(true);
    if (text && chosen->OptionalLabel) SetLocalized(chosen->OptionalLabel, *text);
    if (root) co_await APlayable::PlayFirst("show", root->GetSceneObject());
    // Reached only after the animation has finished; the message's own object stays active.
    if (chosen->Container) chosen->Container->SetActive(false);
}

}  // namespace Tarnwick
