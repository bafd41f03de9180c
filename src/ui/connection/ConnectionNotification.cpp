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
    if (!IsRoutineRunning(connectingRun) && TryShow("Connecting", useLocalizedTexts))
        connectingRun = StartRoutine(Pulse());
}

void ConnectionNotification::ShowConnectionOk(bool useLocalizedTexts) {
    if (!IsRoutineRunning(fadeoutRun) && TryShow("Connected", useLocalizedTexts)) fadeoutRun = StartRoutine(FadeOut());
}

void ConnectionNotification::Hide() {
    GetSceneObject()->SetActive(false);
}

bool ConnectionNotification::TryShow(const std::string& word, bool useLocalizedTexts) {
    const auto texts = CommonLocator::TryGet<ITextsGetter>();
    if (useLocalizedTexts && !texts) return false;

    StopAllRoutines();
    GetSceneObject()->SetActive(true);
    const std::string id = "ConnectionState/Notification/" + word;
    ConnectionText->SetText(useLocalizedTexts && texts->HasText(id) ? texts->GetText(id) : word);
    ConnectionText->SetAlpha(1);
    return true;
}

Routine ConnectionNotification::Pulse() {
    const std::string baseText = ConnectionText->GetText();
    int32_t dots = 0;
    float direction = 1;
    while (true) {
        const float alpha = ConnectionText->GetAlpha() + FrameTime::Delta() * AnimationSpeed * direction;
        if (alpha < 0 || alpha > 1) {
            direction = -direction;
            ConnectionText->SetText(baseText + std::string(dots, '.'));
            if (++dots > DotCount) dots = 0;
        }
        ConnectionText->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        co_yield Wait::Frame();
    }
}

Routine ConnectionNotification::FadeOut() {
    co_yield Wait::Seconds(FadeoutDelay);
    while (ConnectionText->GetAlpha() > 0) {
        ConnectionText->SetAlpha(std::max(0.0f, ConnectionText->GetAlpha() - FrameTime::Delta() * AnimationSpeed));
        co_yield Wait::Frame();
    }
    Hide();
}

}  // namespace Quorvel
