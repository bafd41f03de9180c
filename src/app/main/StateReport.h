// With --report, the game tells a test what it shows: one line of JSON on standard output at each change of screen,
// windows or tappable objects, of the move input and a drag's first move, of the hero's walking, once a second in a
// battle, and the frame once every second of the game's own clock, so that a test can wait in the game's time whatever
// the machine's load makes of the wall's. A player never sees it.
#pragma once

#include <chrono>
#include <map>
#include <optional>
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
    void ReportDrag();
    void ReportClock();
    void Print(const std::string& fields) const;

    std::string view;
    bool moveHeld = false;
    // Where the mouse went down, while it is held and has not yet moved from there.
    std::optional<Vector2> pressedAt;
    bool dragged = false;
    bool heroWalking = false;
    bool heroKnown = false;
    Vector3 heroAt;
    int lastBattleSecond = -1;
    int mostDrawCalls = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace Tarnwick
