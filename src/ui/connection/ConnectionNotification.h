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
    /// Stops both runs and deactivates the line.
    void Hide();

    /// Each stops its run and restores the default text state.
    void StopConnectingAnim();
    void StopFadeoutAnim();
    /// Rising, at full alpha.
    void DefaultTextState();
    /// Empty when there is no text getter or no such text.
    static std::string GetLocalizedText(const std::string& textId);

    Ref<Label> ConnectionText;
    /// Alpha per second.
    float AnimationSpeed = 1;
    int32_t DotCount = 4;
    /// Seconds.
    float FadeoutDelay = 0.6f;

private:
    static constexpr float PLUS = 1;
    static constexpr float MINUS = -1;

    static bool HasTexts(bool useLocalizedTexts);
    void Show(const std::string& textId, const std::string& word, bool useLocalizedTexts);
    Routine Pulse();
    Routine FadeOut();

    float animationDirection = PLUS;
    RoutineId connectingRun{};
    RoutineId fadeoutRun{};
};

}  // namespace Quorvel
