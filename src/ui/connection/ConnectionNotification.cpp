/*
 * Drives one line of text with two coroutines, of which only one is meant to run at a time.
 * ShowConnecting and ShowConnectionOk each stop the other's run, activate the object, set the text
 * and start Pulse or FadeOut. Both coroutines keep their progress in the label's own alpha, which
 * is why stopping a run also restores that alpha. FadeOut finishes by calling Hide, so a
 * successful connection clears itself away.
 */
#include "ui/connection/ConnectionNotification.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "platform/scene/Routine.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeInfo.h"
#include "services/texts/TextsGetter.h"

namespace Quorvel {

void ConnectionNotification::Describe(TypeBuilder<ConnectionNotification> type) {
    type.Base<Behaviour>().Fields(FIELD(ConnectionText), FIELD(AnimationSpeed), FIELD(DotCount), FIELD(FadeoutDelay));
}

void ConnectionNotification::ShowConnecting(bool useLocalizedTexts) {
    // A repeated call leaves the running pulse and its dots alone. HasTexts asks only for the
    // getter, so an unknown text id still passes and shows as an empty text.
    if (IsRoutineRunning(connectingRun) || !HasTexts(useLocalizedTexts)) return;
    StopFadeoutAnim();
    Show("ConnectionState/Notification/Connecting", "Connecting", useLocalizedTexts);
    // Pulse takes its base text from the label when it starts, so Show has to come first.
    connectingRun = StartRoutine(Pulse());
}

void ConnectionNotification::ShowConnectionOk(bool useLocalizedTexts) {
    if (IsRoutineRunning(fadeoutRun) || !HasTexts(useLocalizedTexts)) return;
    StopConnectingAnim();
    StopFadeoutAnim();
    Show("ConnectionState/Notification/Connected", "Connected", useLocalizedTexts);
    fadeoutRun = StartRoutine(FadeOut());
}

void ConnectionNotification::Hide() {
    StopConnectingAnim();
    StopFadeoutAnim();
    GetSceneObject()->SetActive(false);
}

void ConnectionNotification::StopConnectingAnim() {
    StopRoutine(connectingRun);
    connectingRun = {};
    DefaultTextState();
}

void ConnectionNotification::StopFadeoutAnim() {
    StopRoutine(fadeoutRun);
    fadeoutRun = {};
    DefaultTextState();
}

void ConnectionNotification::DefaultTextState() {
    animationDirection = PLUS;
    if (ConnectionText) ConnectionText->SetAlpha(1);
}

std::string ConnectionNotification::GetLocalizedText(const std::string& textId) {
    const auto texts = CommonLocator::TryGet<ITextsGetter>();
    return texts && texts->HasText(textId) ? texts->GetText(textId) : std::string();
}

bool ConnectionNotification::HasTexts(bool useLocalizedTexts) {
    return !useLocalizedTexts || CommonLocator::TryGet<ITextsGetter>();
}

void ConnectionNotification::Show(const std::string& textId, const std::string& word, bool useLocalizedTexts) {
    GetSceneObject()->SetActive(true);
    ConnectionText->SetText(useLocalizedTexts ? GetLocalizedText(textId) : word);
}

Routine ConnectionNotification::Pulse() {
    const std::string baseText = ConnectionText->GetText();
    int32_t dots = 0;
    while (true) {
        const float alpha = ConnectionText->GetAlpha() + FrameTime::Delta() * AnimationSpeed * animationDirection;
        if (alpha < 0 || alpha > 1) {
            // The first frame from alpha 1 overshoots, say to 1.02, and turns the direction to
            // falling. The clamp below stores 1, so the next step moves inwards and does not turn
            // again.
            animationDirection = animationDirection == PLUS ? MINUS : PLUS;
            ConnectionText->SetText(baseText + std::string(dots, '.'));
            // The text changes at both ends of the sweep. With a DotCount of 4 it carries 0, 1, 2,
            // 3, 4 dots and then 0 again.
            if (++dots > DotCount) dots = 0;
        }
        ConnectionText->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        co_yield Wait::Frame();
    }
}

Routine ConnectionNotification::FadeOut() {
    co_yield Wait::Seconds(FadeoutDelay);
    while (ConnectionText->GetAlpha() > 0) {
        // At a speed of 1 the fade takes about a second after the delay. The floor at 0 is what
        // ends the loop.
        ConnectionText->SetAlpha(std::max(0.0f, ConnectionText->GetAlpha() - FrameTime::Delta() * AnimationSpeed));
        co_yield Wait::Frame();
    }
    co_yield Wait::Frame();
    Hide();
}

}  // namespace Quorvel
