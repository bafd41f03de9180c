// A line of text that pulses while the hub connects, and fades away once it has.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"

namespace Quorvel {

class ConnectionNotification final : public Behaviour {
public:
    static void Describe(TypeBuilder<ConnectionNotification> type);

    // With localised texts these do nothing until there are texts.
    void ShowConnecting(bool useLocalizedTexts);
    void ShowConnectionOk(bool useLocalizedTexts);
    void Hide();

    Ref<Label> ConnectionText;
    /// Alpha per second.
    float AnimationSpeed = 1;
    int32_t DotCount = 4;
    /// Seconds.
    float FadeoutDelay = 0.6f;

private:
    bool TryShow(const std::string& word, bool useLocalizedTexts);
    Routine Pulse();
    Routine FadeOut();

    RoutineId connectingRun{};
    RoutineId fadeoutRun{};
};

}  // namespace Quorvel
