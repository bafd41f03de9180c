// With --report, the game tells a test what it shows: one line of JSON on standard output at each change of screen,
// windows or tappable objects, of the move input, of the hero's walking, and once a second in a battle. A player
// never sees it.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Behaviour.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

class StateReport final : public Behaviour {
public:
    static void Describe(TypeBuilder<StateReport> type) { type.Base<Behaviour>(); }

private:
    // Late, so that it tells what the picture of this frame shows.
    void OnLateUpdate() override;
    void ReportView();
    void ReportBattle();
    void Print(const std::string& fields) const;

    std::string view;
    bool moveHeld = false;
    bool heroWalking = false;
    bool heroKnown = false;
    Vector3 heroAt;
    int lastBattleSecond = -1;
    int mostDrawCalls = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace Tarnwick
