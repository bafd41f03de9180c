// The bot of `autoplay`: it plays through the stick and taps, as a careful new player would.
#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ranges>

#include "Player.h"
#include "framework/core/CommonLocator.h"
#include "minigames/gates/GatesBattle.h"
#include "minigames/gates/GatesTriggers.h"
#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "platform/toolkit/Inspector.h"
#include "screens/main/MainState.h"
#include "ui/navigation/ViewVortexManager.h"
#include "ui/tutorial/ButtonsLocking.h"
#include "ui/tutorial/Logic.h"
#include "ui/tutorial/Narrative.h"
#include "ui/tutorial/PointerModule.h"

namespace Tarnwick {
namespace {

/// How long the bot holds one decision.
constexpr float ThinkSeconds = 0.2f;
/// Enemies nearer than this push the hero away: a little beyond its weapon's reach, so that a blade still meets them.
constexpr float EnemyWariness = 5.0f;
constexpr float ReachMargin = 1.2f;
constexpr float LeastWariness = 3.0f;
/// A drop further than this is not worth the walk.
constexpr float DropReach = 18.0f;
constexpr float UnderFoot = 0.5f;
/// On the way to an objective, a drop no further than this is worth the detour.
constexpr float DetourReach = 4.0f;
/// Within this of an objective's middle, the bot stands in it, for so long at a time and then as long not, so that an
/// objective that waits for something else, as a pit for bones, does not keep it there.
constexpr float HoldReach = 2.5f;
constexpr float HoldSeconds = 12.0f;
/// So few demons left are hunted; the bot walks up to this distance from the nearest.
constexpr size_t StragglerCount = 8;
constexpr float StragglerReach = 2.0f;
/// When no demon has come within the bot's wariness and this much for so long, the bot goes after the nearest.
constexpr float QuietMargin = 1.0f;
constexpr float QuietSeconds = 3.0f;
/// A hero that the stick pushes and that has moved less than this for so long stands against something, as a rock
/// between it and a drop; it then walks along it, to one side, for a while.
constexpr float StuckDistance = 0.3f;
constexpr float StuckSeconds = 1.0f;
constexpr float SidestepSeconds = 1.5f;
/// A wave whose time is up waits no longer than this for its last demons to come to a hero who stands still.
constexpr float MostOverdueSeconds = 20.0f;

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// What a tap on each kind of control is worth to the bot: more is better, none is never tapped.
std::optional<int> Worth(const std::string& path, bool declineRevive, bool overlaysOnly) {
    static constexpr std::pair<std::string_view, int> Declines[] = {{"giveup", 9}, {"nothanks", 9}, {"decline", 9},
                                                                    {"close", 8},  {"skip", 7},     {"no", 2}};
    static constexpr std::pair<std::string_view, int> Accepts[] = {
        {"card", 9},
        {"skill", 8},
        {"select", 8},
        {"claim", 7},
        {"collect", 7},
        {"confirm", 7},
        {"continue", 6},
        {"start", 6},
        {"accept", 6},
        {"ok", 5},
        {"yes", 5},
        {"next", 5},
        {"close", 3},
        {"passbutton", 2},
        // A request for a permission is declined, as the careful player does.
        {"disallow", 5},
        // A window with nothing left to do, as the idle earnings' after their tutorial, is left.
        {"back", 1}};
    const std::string lower = Lower(path);
    // Watching an advertisement or paying gems to go on is what the bot never does.
    if (lower.find("revive") != std::string::npos && !declineRevive) return std::nullopt;
    if (lower.find("reroll") != std::string::npos || lower.find("adbutton") != std::string::npos) return std::nullopt;
    // Asked to rate the game in the store, the bot says not now, as to a permission.
    if (lower.find("review") != std::string::npos) return lower.ends_with("/cancel") ? std::optional(5) : std::nullopt;
    // The yard's pick: one of the three bonuses of a woken grave.
    if (!declineRevive && lower.find("/reels/") != std::string::npos && lower.ends_with("/item")) return 8;
    // A feature's unlock scene on the home screen ends with its return button, as a player taps it away.
    if (!declineRevive && lower.find("unlockoverlay") != std::string::npos && lower.ends_with("/return")) return 4;
    // On the bare home screen only its unlock scenes are tapped away: its own buttons and bars lead elsewhere. A dialog
    // over it is answered.
    if (overlaysOnly && (lower.find("/screens/") != std::string::npos || lower.find("/panels/") != std::string::npos))
        return std::nullopt;
    const std::span<const std::pair<std::string_view, int>> words =
        declineRevive ? std::span<const std::pair<std::string_view, int>>(Declines) : std::span(Accepts);
    // The control's own name, else that of what holds it, as the face of a card.
    std::string_view rest = lower;
    for (int depth = 0; depth < 2 && !rest.empty(); ++depth) {
        const size_t slash = rest.rfind('/');
        const std::string_view leaf = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
        for (const auto& [word, worth] : words) {
            // A short word only begins a name, so that "ok" is no part of a "questbook".
            const bool found = word.size() <= 3 ? leaf.starts_with(word) : leaf.find(word) != std::string_view::npos;
            if (found) return worth;
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(0, slash);
    }
    return std::nullopt;
}

std::optional<Vector2> BestTap(bool declineRevive, bool overlaysOnly) {
    std::optional<Vector2> best;
    int bestWorth = 0;
    // Only the controls that the bot would tap are probed: probing every one takes most of a sanitized run's time.
    const auto worthTapping = [&](const RectTransform& rect) {
        return Worth(rect.GetTransform()->GetPath(), declineRevive, overlaysOnly).has_value();
    };
    for (const auto& target : Inspector::TapTargets(worthTapping)) {
        const auto worth = Worth(target.Target->GetTransform()->GetPath(), declineRevive, overlaysOnly);
        if (worth && *worth > bestWorth) {
            bestWorth = *worth;
            best = target.Point;
        }
    }
    return best;
}

/// In the upgrade yard's pick, the bonus that makes the hero and its army strongest in the battles to come, as a player
/// chooses it among the three offered: none outside the pick, or where none of them is worth more than another.
std::optional<Vector2> YardPickTap(const std::vector<std::string>& windows) {
    if (windows.empty() || windows.back() != "UpgradeyardPickWindow") return std::nullopt;
    static constexpr std::string_view Preferred[] = {"Hero attack", "Minion attack",
                                                     "Hero health", "Minion health",
                                                     "Armour",      "Damage to elites and bosses",
                                                     "Hex damage",  "Hex speed",
                                                     "Hero speed",  "Health regained a minute"};
    for (const std::string_view bonus : Preferred) {
        for (const auto& reel : Inspector::FindByText(bonus)) {
            if (reel->GetTransform()->GetPath().find("/Reels/") == std::string::npos) continue;
            if (const auto point = Inspector::TapPoint(*reel)) return point;
        }
    }
    return std::nullopt;
}

/// Where the tutorial's pointer shows, as a new player would follow it: on the copy that lies over a locked button,
/// else on the anchor itself. None while no pointer shows.
std::optional<Vector2> PointerTap() {
    const auto manager = CommonLocator::TryGet<Quorvel::Ftue::IFtueManager>();
    const auto pointers = manager ? As<Quorvel::Ftue::PointerModule>(manager->PointerModule()) : nullptr;
    if (!pointers) return std::nullopt;
    const auto locking = manager->ButtonsLockingModule();
    for (const auto& pointer : pointers->PointersInUse()) {
        if (!pointer->AnchorRef || !pointer->ActiveStyle()) continue;
        const auto button = pointer->AnchorRef->AssociatedButton();
        // A button locked twice has two copies, one over the other: the finger lands on the upper one.
        const auto copies = As<Quorvel::Ftue::RedirectLayerButtonsLockingModule>(locking);
        if (button && copies) {
            for (const auto& copy : copies->ActiveLinkedButtons() | std::views::reverse) {
                if (copy->Link() != button || !copy->IsLinkActive) continue;
                if (const auto point = Inspector::TapPoint(*copy)) return point;
            }
        }
        if (const auto container = pointer->AnchorRef->Container()) {
            if (const auto point = Inspector::TapPoint(*container)) return point;
        }
    }
    return std::nullopt;
}

/// The next line of the tutorial's dialogue, which may show during a transition too. The tutorial keeps one dialogue
/// panel, hidden between dialogues: it is looked for again only once the one found is gone, where a search of every
/// object on each decision took a millisecond of a crowded battle and left the frame after it to start cold.
std::optional<Vector2> NarrativeTap() {
    static Weak<Quorvel::Ftue::NarrativeLayer> known;
    auto narrative = known.Lock();
    if (!narrative) {
        narrative = SceneNode::FindAnywhere<Quorvel::Ftue::NarrativeLayer>(Inactive::Include);
        known = narrative;
    }
    if (!narrative || !narrative->GetSceneObject()->IsActiveInHierarchy()) return std::nullopt;
    const auto next = narrative->NextButton();
    return next ? Inspector::TapPoint(*next) : std::nullopt;
}

bool TutorialRuns() {
    const auto manager = CommonLocator::TryGet<Quorvel::Ftue::IFtueManager>();
    const auto logic = manager ? manager->GetModule<Quorvel::Ftue::ILogicModule>() : nullptr;
    return logic && logic->IsAnyBlockRunning();
}

bool OnHome() {
    const auto navigation = As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
    return navigation && As<MainState>(navigation->GetDisplayedScreen());
}

/// What keeps the home screen from having settled, or nothing once it is on top and takes a tap with nothing left to
/// come over it: no window, no launch, no part of its post-entry flow (the level-ups, rewards, unlock scenes and the
/// shop's popup) and no tutorial block.
std::string HomeUnsettled() {
    const auto navigation = As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
    const auto home = navigation ? As<MainState>(navigation->GetDisplayedScreen()) : nullptr;
    if (!home) return "the home screen is not shown";
    if (navigation->State() != ViewVortexState::Idle || !navigation->GetDisplayedWindowNames().empty())
        return "a window or a change of screen is under way";
    if (home->IsBlocked()) return "a launch is under way";
    if (!home->Controller() || home->Controller()->IsFlowUnderWay()) return "the home screen's flow is under way";
    if (TutorialRuns()) return "a tutorial block runs";
    if (NarrativeTap()) return "the tutorial's dialogue shows";
    if (!Inspector::TakesAnyTap()) return "nothing takes a tap";
    return {};
}

/// On a meta screen that the bottom bar serves, its middle button, which leads home: where a tutorial has left the
/// player, as in the shop after its gift, a player on the way home taps it. None on the home screen, where the same
/// button leads to the town, and in a battle.
std::optional<Vector2> HomeTap() {
    const auto navigation = As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
    const auto screen = navigation ? navigation->GetDisplayedScreen() : nullptr;
    if (!screen || As<MainState>(screen) || screen->Name() == "BattleState") return std::nullopt;
    return Inspector::TapPointFor("BottomBar/Battle");
}

const Vector3* Nearest(const BattleField& field) {
    const auto distance = [&](const Vector3& enemy) {
        return Vector2{enemy.x - field.Hero.x, enemy.z - field.Hero.z}.LengthSquared();
    };
    const Vector3* closest = nullptr;
    for (const Vector3& enemy : field.Enemies) {
        if (!closest || distance(enemy) < distance(*closest)) closest = &enemy;
    }
    return closest;
}

/// The reach within which demons keep the bot away.
float Wariness(const BattleField& field) {
    return std::clamp(field.Reach + ReachMargin, LeastWariness, EnemyWariness);
}

/// Away from enemies and danger, towards the nearest drop, else the nearest objective.
Vector2 Steer(const BattleField& field, bool hunt, bool hold) {
    const auto ground = [](Vector3 v) { return Vector2{v.x, v.z}; };
    const Vector2 hero = ground(field.Hero);
    Vector2 push{};
    const float wariness = Wariness(field);
    for (const Vector3& enemy : field.Enemies) {
        const Vector2 away = hero - ground(enemy);
        const float distance = std::max(away.Length(), 0.1f);
        if (distance < wariness) push += away / (distance * distance);
    }
    for (const Danger& danger : field.Dangers) {
        const Vector2 away = hero - ground(danger.Position);
        const float distance = std::max(away.Length(), 0.1f);
        if (distance < danger.Radius + 1.5f) push += away / distance * 4.0f;
    }
    const auto nearest = [&](const std::vector<Vector3>& places, float least, float reach) -> std::optional<Vector2> {
        std::optional<Vector2> found;
        float best = reach;
        for (const Vector3& place : places) {
            const float distance = (ground(place) - hero).Length();
            if (distance < best && distance > least) {
                best = distance;
                found = ground(place) - hero;
            }
        }
        return found;
    };
    // On an objective the bot holds its ground for a while, as an altar asks, and leaves it only for danger. Out of
    // its hold it walks to one wherever it lies, as the arrow at the screen's edge shows the way, and picks up only
    // the drops close by on the way; between two holds it walks to the drops around. A drop that stays under the hero
    // cannot be picked up now, as a bone while the hands are full.
    const auto objective = nearest(field.Objectives, 0, std::numeric_limits<float>::infinity());
    const bool holding = hold && objective && objective->Length() < HoldReach;
    std::optional<Vector2> goal;
    if (holding) {
        push = Vector2{};
        for (const Danger& danger : field.Dangers) {
            const Vector2 away = hero - ground(danger.Position);
            const float distance = std::max(away.Length(), 0.1f);
            if (distance < danger.Radius + 1.5f) push += away / distance * 4.0f;
        }
        goal = objective;
    } else if (hold && objective) {
        goal = nearest(field.Drops, UnderFoot, std::min(DetourReach, objective->Length()));
        if (!goal) goal = objective;
    } else {
        // While the pause waits for the last demons, the drops come by themselves afterwards.
        goal = nearest(field.Drops, UnderFoot, field.Berserk ? DetourReach : DropReach);
        if (!goal) goal = objective;
    }
    if (goal && goal->Length() > UnderFoot) push += goal->Normalized() * 0.6f;
    // The last few demons of a wave are hunted down, or one that keeps its distance would hold the wave open; so are
    // all of them once none has come near for a while, as sentries and summoners never do, and all that are left when
    // the stretch of waves is over and the pause waits for them.
    if (!goal && !field.Enemies.empty() && (hunt || field.Berserk || field.Enemies.size() <= StragglerCount)) {
        const Vector2 towards = ground(*Nearest(field)) - hero;
        if (towards.Length() > StragglerReach) push += towards.Normalized();
    }
    return push.Length() > 0.05f ? push.Normalized() : Vector2{};
}

/// Into the nearest demon, whatever stands around it; with none left, to the nearest drop.
Vector2 Charge(const BattleField& field) {
    const Vector2 hero{field.Hero.x, field.Hero.z};
    const auto towards = [&](const Vector3& place) { return Vector2{place.x, place.z} - hero; };
    if (const Vector3* nearest = Nearest(field)) return towards(*nearest).Normalized();
    const Vector3* drop = nullptr;
    for (const Vector3& place : field.Drops) {
        if (!drop || towards(place).Length() < towards(*drop).Length()) drop = &place;
    }
    return drop && towards(*drop).Length() > UnderFoot ? towards(*drop).Normalized() : Vector2{};
}

struct SegmentOperationView {
    Gates::SegmentOperation Operation;
    int32_t Value;
};

/// What the crowd becomes through a gate.
int64_t Through(SegmentOperationView gate, int64_t crowd) {
    switch (gate.Operation) {
        case Gates::SegmentOperation::Add: return crowd + gate.Value;
        case Gates::SegmentOperation::Sub: return crowd - gate.Value;
        case Gates::SegmentOperation::Mul: return crowd * gate.Value;
        case Gates::SegmentOperation::Div: return gate.Value == 0 ? 0 : crowd / gate.Value;
        default: return crowd;
    }
}

/// In a gate run: the stick that takes the crowd through the gate ahead that leaves it largest, and that keeps it
/// off the spikes; none outside a run. The first push of the stick starts the run.
std::optional<Vector2> GatesSteer() {
    const auto path = Gates::System<Gates::IPathSystem>();
    const auto system = As<Gates::PathSystem>(path);
    const auto swarm = Gates::System<Gates::ISwarmSystem>();
    const auto movement = Gates::System<Gates::IPlayerMovementSystem>();
    const auto actor = movement ? movement->Target() : nullptr;
    if (!system || !swarm || !actor || !system->GetSceneObject() || !system->GetSceneObject()->IsActiveInHierarchy())
        return std::nullopt;
    const Vector3 at = actor->GetTransform()->GetPosition();
    std::optional<float> target;
    for (const auto& segment : system->Segments()) {
        const auto object = segment ? segment->ViewObject() : nullptr;
        if (!object || object->GetTransform()->GetPosition().z + 15 < at.z + 1) continue;
        if (const auto gates = object->GetComponent<Gates::PathSegmentView>(); gates && !gates->gates.empty()) {
            Ref<Gates::GateView> best;
            int64_t most = std::numeric_limits<int64_t>::min();
            for (const auto& gate : gates->gates) {
                if (!gate || !gate->IsShown()) continue;
                const int64_t after = Through({gate->Operation(), gate->Value()}, swarm->Value());
                if (after > most) {
                    most = after;
                    best = gate;
                }
            }
            if (!best) continue;
            target = best->GetTransform()->GetPosition().x;
            break;
        }
        if (const auto traps = object->GetComponent<Gates::TrapSegmentView>(); traps && !traps->trapTriggers.empty()) {
            const float trap = traps->trapTriggers.front()->GetTransform()->GetPosition().x;
            target = trap > 0 ? trap - 3.5f : trap + 3.5f;
            break;
        }
    }
    const float gap = target ? *target - at.x : 0.0f;
    if (!system->IsMoving()) return Vector2{gap < 0 ? -1.0f : 1.0f, 0};
    if (std::abs(gap) < 0.3f) return Vector2{};
    // The keys slide the point 8 units a second; a decision lasts 0.2 s.
    const float push = std::clamp(gap / 1.6f, -1.0f, 1.0f);
    return Vector2{std::abs(push) < 0.25f ? std::copysign(0.25f, push) : push, 0};
}

/// Where the bot taps now, if anywhere: the tutorial's pointer or dialogue comes first, then, on the way home, the
/// bottom bar's way there, then a window, card or dialog; the battle waits under them.
std::optional<Vector2> ChooseTap(const std::string& goal) {
    const auto navigation = As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
    const auto windows = navigation ? navigation->GetDisplayedWindowNames() : std::vector<std::string>{};
    const bool idle = navigation && navigation->State() == ViewVortexState::Idle;
    const bool revive = !windows.empty() && Lower(windows.back()).find("revive") != std::string::npos;
    if (const auto pointed = idle ? PointerTap() : std::nullopt) return pointed;
    if (const auto pointed = NarrativeTap()) return pointed;
    if (goal == "MainState" && idle && windows.empty() && !TutorialRuns()) {
        if (const auto home = HomeTap()) return home;
    }
    if (!idle) return std::nullopt;
    if (const auto pick = YardPickTap(windows)) return pick;
    return BestTap(revive, windows.empty() && OnHome());
}

}  // namespace

bool Player::Reached(const std::string& name) {
    if (!IsShowing(name)) return false;
    return name != "MainState" || HomeUnsettled().empty();
}

void Player::Autoplay(const std::string& name, float seconds, Moves moves) {
    const int steps = static_cast<int>(std::ceil(ThinkSeconds * FrameTime::StepsPerSecond));
    float quiet = 0;
    float held = 0;
    Vector3 pushedFrom;
    float pushed = 0;
    float sidestep = 0;
    float side = 1;
    for (float left = seconds; !Reached(name); left -= ThinkSeconds) {
        if (left <= 0) {
            Input::FeedStick({});
            std::string why = name == "MainState" && IsShowing(name) ? " (" + HomeUnsettled() + ")" : "";
            if (const std::string held = battle.Describe(); !held.empty()) why += " (" + held + ")";
            throw PlayFailure(fmt::format("The bot did not reach \"{}\" within {} s{}.", name, seconds, why));
        }
        // Only the hero who never moves leaves it to the demons to come: the other bots go after them, and a wave that
        // waits for them waits on the bot's hunt as much as on the game.
        if (const float overdue = battle.Overdue(); moves == Moves::Never && overdue > MostOverdueSeconds) {
            Input::FeedStick({});
            throw PlayFailure(
                fmt::format("The battle has waited {:.0f} s for demons since its wave's time was up ({}).", overdue,
                            battle.Describe()));
        }
        // Looked up each time: from a new data folder the navigation comes only once the loading has made it.
        const auto navigation = As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
        const auto windows = navigation ? navigation->GetDisplayedWindowNames() : std::vector<std::string>{};
        // One think in three, an impatient player's poke comes before the bot's own move.
        if (!pestered.empty() && TutorialRuns() && std::uniform_int_distribution<int>(0, 2)(random) == 0) {
            const std::string segment = "/" + pestered + "/";
            const auto targets = Inspector::TapTargets([&segment](const RectTransform& rect) {
                return (rect.GetTransform()->GetPath() + "/").find(segment) != std::string::npos;
            });
            if (!targets.empty()) {
                TapAt(targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random)].Point);
                ++pesterTaps;
            }
        }
        if (auto tap = ChooseTap(name)) {
            Input::FeedStick({});
            // It taps, looks and taps again: near its last tap, what it taps now waits out the moment in which its
            // touch would be the second one of a double tap, and it chooses again on what shows then.
            tap = AfterDoubleTapAt(tap, [&] { return Reached(name) ? std::nullopt : ChooseTap(name); });
            if (tap) TapAt(*tap);
        } else if (const auto steer = windows.empty() ? GatesSteer() : std::nullopt) {
            Input::FeedStick(*steer);
        } else if (const auto field = windows.empty() ? battle.Look() : std::nullopt) {
            const Vector3* nearest = Nearest(*field);
            const bool near = nearest && Vector2{nearest->x - field->Hero.x, nearest->z - field->Hero.z}.Length() <
                                             Wariness(*field) + QuietMargin;
            quiet = near ? 0 : quiet + ThinkSeconds;
            const bool onObjective = std::ranges::any_of(field->Objectives, [&](const Vector3& place) {
                return Vector2{place.x - field->Hero.x, place.z - field->Hero.z}.Length() < HoldReach;
            });
            held = onObjective ? held + ThinkSeconds : 0;
            if (held >= 2 * HoldSeconds) held = 0;
            Vector2 stick = moves == Moves::Careful    ? Steer(*field, quiet >= QuietSeconds, held < HoldSeconds)
                            : moves == Moves::AtDemons ? Charge(*field)
                                                       : Vector2{};
            const float moved = Vector2{field->Hero.x - pushedFrom.x, field->Hero.z - pushedFrom.z}.Length();
            if (stick.LengthSquared() == 0 || moved > StuckDistance) {
                pushedFrom = field->Hero;
                pushed = 0;
            } else if ((pushed += ThinkSeconds) >= StuckSeconds) {
                sidestep = SidestepSeconds;
                side = -side;
                pushedFrom = field->Hero;
                pushed = 0;
            }
            if (sidestep > 0 && stick.LengthSquared() > 0) {
                sidestep -= ThinkSeconds;
                stick = (stick + Vector2{-stick.y, stick.x} * (2 * side)).Normalized();
            }
            Input::FeedStick(stick);
        } else {
            Input::FeedStick({});
        }
        for (int step = 0; step < steps && !Reached(name); ++step) Step();
    }
    Input::FeedStick({});
    Step();
}

}  // namespace Tarnwick
