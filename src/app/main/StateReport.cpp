/*
 * Watches the running game once per late update and prints what has changed as JSON lines. Most
 * reports compare the present state with a copy kept from an earlier frame, print only on a
 * difference and then store the new state, while the clock line depends on the frame number alone.
 * All lines go through one print method, which puts the frame number and the elapsed milliseconds
 * in front of the given members. The draw call peak is gathered before the reports run, so a
 * battle line includes its own frame.
 */
#include "app/main/StateReport.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdio>

#include "app/WalletReport.h"
#include "battle/model/components/BattleStateComponents.h"
#include "battle/model/components/MovementComponents.h"
#include "battle/model/components/UnitComponents.h"
#include "battle/screen/BattleState.h"
#include "battle/session/BattleSession.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "framework/core/CommonLocator.h"
#include "platform/input/Input.h"
#include "platform/render/gpu/Gpu.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Inspector.h"
#include "runtime/JsonValue.h"
#include "ui/navigation/Displayable.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Tarnwick {
namespace {

Ref<ViewVortexManager> Navigation() {
    // Null when no manager is registered or the registered one is of another class; ReportView
    // then skips the frame.
    return As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
}

/// Where a click in the window lands on each tappable object, by name; the window counts from its top left. `names`
/// gets every object's name, those that share one included, so that one of them ceasing to take taps is news too.
JsonValue TapPoints(std::string& names) {
    JsonValue points = JsonValue::NewObject();
    const float height = static_cast<float>(Display::Height());
    for (const auto& target : Inspector::TapTargets()) {
        if (!target.Target) continue;
        JsonValue point = JsonValue::NewArray();
        point.Add(static_cast<int>(std::lround(target.Point.x)));
        // Tap targets measure y from the bottom, so it is flipped: with a height of 1080, a target
        // at y 1000 is written as 80.
        point.Add(static_cast<int>(std::lround(height - target.Point.y)));
        names += target.Target->GetName() + '\n';
        points.Set(target.Target->GetName(), std::move(point));
    }
    return points;
}

template <class T>
int CountOf(IEntityManager& entities) {
    // The list is asked for only once the world is known to contain the type; otherwise the count
    // is 0.
    return entities.Contains<T>() ? static_cast<int>(entities.GetListFor<T>().Count()) : 0;
}

}  // namespace

void StateReport::Print(const std::string& fields) const {
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    // The fields are pasted in unchecked, so callers pass finished JSON members without outer
    // braces. The doubled braces print as single ones.
    fmt::print("{{\"frame\":{},\"ms\":{:.1f},{}}}\n", FrameTime::FrameCount(), elapsed.count(), fields);
    // Standard output to a pipe is buffered in blocks; without the flush a waiting reader would
    // get the lines late.
    std::fflush(stdout);
}

void StateReport::OnLateUpdate() {
    // Updated on every frame but reset only by a battle line, so the peak covers all frames since
    // the previous one, including those before the battle began.
    mostDrawCalls = std::max(mostDrawCalls, Gpu::FrameCounters().DrawCalls);
    ReportView();
    ReportBattle();
    ReportClock();
}

void StateReport::ReportDrag() {
    // A drag's press and its first move can reach the game in different steps when the machine is slow: what the
    // hero answers is the move.
    if (!Input::IsPointerHeld()) {
        // Letting go arms the report again; until then one press gives at most one "dragged" line.
        pressedAt.reset();
        dragged = false;
        return;
    }
    if (dragged) return;
    for (const auto& event : Input::PointerEvents()) {
        if (event.Finger == 0 && event.Type == PointerEvent::Kind::Down) pressedAt = event.Position;
    }
    // When this frame holds no press event for a pointer already down, its present position
    // becomes the start, and only a later move counts.
    if (!pressedAt) pressedAt = Input::PointerPosition();
    if (Input::PointerPosition() == *pressedAt) return;
    dragged = true;
    Print("\"input\":\"dragged\"");
}

void StateReport::ReportClock() {
    // The steps follow the wall clock only as far as the machine keeps up: under load the game's second is longer.
    const int frame = FrameTime::FrameCount();
    // With 50 steps a second, frame 100 prints clock 2, and the frames from 101 to 149 print
    // nothing.
    if (frame % FrameTime::StepsPerSecond == 0) Print(fmt::format("\"clock\":{}", frame / FrameTime::StepsPerSecond));
}

void StateReport::ReportView() {
    const auto navigation = Navigation();
    if (!navigation) return;
    JsonValue shown = JsonValue::NewObject();
    const auto screen = navigation->GetDisplayedScreen();
    shown.Set("screen", screen ? screen->Name() : std::string());
    JsonValue windows = JsonValue::NewArray();
    for (const auto& window : navigation->GetDisplayedWindowNames()) windows.Add(window);
    shown.Set("windows", std::move(windows));
    shown.Set("navigation", std::string(ToString(navigation->State())));
    // The tap points follow every animation: only a change of the objects themselves is news. So is a payment.
    std::string names;
    const JsonValue taps = TapPoints(names);
    JsonValue wallet = WalletAsJson();
    // The compared text is built before the tap points are added to the object; adding them
    // earlier would print a line on each frame of an animation.
    const std::string now = shown.ToString() + wallet.ToString() + names;
    if (now == view) return;
    view = now;
    shown.Set("taps", taps);
    shown.Set("currencies", std::move(wallet));
    const std::string text = shown.ToString();
    // Cuts off the outer braces, as Print supplies its own: {"screen":"A"} becomes "screen":"A".
    Print(text.substr(1, text.size() - 2));
}

void StateReport::ReportBattle() {
    const bool held = Input::MoveAxis() != Vector2{} || Input::IsPointerHeld();
    if (held != moveHeld) {
        moveHeld = held;
        Print(fmt::format("\"input\":\"{}\"", held ? "held" : "released"));
    }
    ReportDrag();

    const auto screen = BattleState::Displayed();
    IEntityManager* entities = screen ? screen->RunningWorld() : nullptr;
    if (!entities) {
        // Forgets the last battle, so that the next one's first hero position is not taken for a
        // step and its second 0 is reported. heroWalking stays, so a hero who was walking is then
        // reported as standing.
        heroKnown = false;
        lastBattleSecond = -1;
        return;
    }
    if (entities->Contains<PlayerBehaviourComponent>() && entities->Contains<PlacementComponent>()) {
        auto& heroes = entities->GetListFor<PlayerBehaviourComponent>();
        auto& placements = entities->GetListFor<PlacementComponent>();
        if (heroes.Count() > 0 && placements.Contains(heroes.EntityIds()[0])) {
            const Vector3 at = placements[heroes.EntityIds()[0]].position;
            // Any difference from the previous frame's position is walking; the first known
            // position never is.
            const bool walking = heroKnown && at != heroAt;
            if (walking != heroWalking) {
                heroWalking = walking;
                Print(fmt::format("\"hero\":\"{}\"", walking ? "walks" : "stands"));
            }
            heroAt = at;
            heroKnown = true;
        }
    }

    const auto& session = screen->Controller()->BattleSession;
    // Cut to whole seconds: times from 12.0 to 12.9 all give 12, and only the first frame among
    // them prints.
    const int second = static_cast<int>(session->GetBattleTotalTime());
    if (second == lastBattleSecond) return;
    lastBattleSecond = second;
    int kills = 0;
    if (entities->Contains<ProgressionStateComponent>()) {
        auto& progressions = entities->GetListFor<ProgressionStateComponent>();
        // Kills still waiting to be added count at once: 3 kills with 2 to add are reported as 5.
        if (progressions.Count() > 0) kills = progressions.Values()[0].kills + progressions.Values()[0].killsToAdd;
    }
    Print(fmt::format(R"("battle":{{"time":{},"kills":{},"enemies":{},"minions":{},"bosses":{},"drawCalls":{}}})",
                      second, kills, CountOf<EnemyBehaviourComponent>(*entities),
                      CountOf<MinionBehaviourComponent>(*entities), CountOf<BossFightComponent>(*entities),
                      std::exchange(mostDrawCalls, 0)));
}

}  // namespace Tarnwick
