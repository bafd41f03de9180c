// Plays the game from a script, one command a line, on a stepped clock and with no window. Every command acts through
// the input events that a player's fingers, keys and stick would make.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BattleWatch.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "platform/math/Vector.h"
#include "runtime/JsonValue.h"
#include "runtime/Settings.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// A command that could not be done; its text says why.
class PlayFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Player {
public:
    /// The debug menu's access code while a script plays.
    static constexpr std::string_view DebugMenuCode = "ossuary7";

    explicit Player(uint64_t seed);

    /// Runs one line; blank lines and those that begin with '#' are skipped. Throws PlayFailure.
    void Run(const std::string& line);

    /// One frame, with the checks that every frame gets.
    void Step();
    void StepSeconds(float seconds);

    /// What a failure shows beneath its reason: the screen, its windows, its labels and its buttons.
    static std::string DescribeScreen();

    /// A screen or window of that class, or an object of that name or text, is showing and takes input.
    static bool IsShowing(const std::string& name);
    /// Taps where a finger reaches that object; false when it is missing or covered. Near the last tap, on another
    /// control, it first waits out the moment in which the touch would be taken for the second one of a double tap;
    /// fails when it was taken so all the same.
    bool TryTap(const std::string& nameOrText);
    /// False when the touch was taken for the second touch of a double tap, and reached no control.
    bool TapAt(Vector2 pixel);
    /// Where a tap aimed at what `find` finds should land, as a player who taps, looks and taps again: while a touch
    /// at `point` would be the second touch of a double tap on another control, the game runs on, frame by frame, and
    /// `find` looks again. None when it no longer finds anything.
    std::optional<Vector2> AfterDoubleTapAt(std::optional<Vector2> point,
                                            const std::function<std::optional<Vector2>()>& find);
    /// Taps there twice, as a finger does: the second touch begins `spacing` seconds after the first. False when the
    /// first touch was taken for the second touch of an earlier double tap.
    bool DoubleTapAt(Vector2 pixel, float spacing);
    /// Two fingers, each lifted in the frame after its press; the second presses so many frames after the first.
    void TwoFingerTap(Vector2 first, Vector2 second, int framesLater);

    BattleWatch& Battle() { return battle; }
    /// What `state` prints first: the screen, the player's level, wallet, gear, runes and road, and the last battle.
    JsonValue State() const;

    /// From now on, a run fails once the screen has shown an emoji, from the colour-emoji font or another: the game
    /// draws its own pictures.
    void ForbidEmoji() { forbidsEmoji = true; }
    /// Fails when an emoji has been shown, naming the texts that showed them.
    static void CheckNoEmoji();

private:
    // A script plays as a developer, whatever the machine's own settings say: the server's development actions and the
    // game's cheats answer, and the debug menu takes a code that the script can type. Before anything else, so that
    // they hold from the game's start to its end.
    const Quorvel::Settings::Override cheats{"developer.cheats", "true"};
    const Quorvel::Settings::Override code{"developer.debug_menu_code", std::string(DebugMenuCode)};

    /// Finishes the tutorials of what the levels after `from` up to `to` open.
    void SkipTutorialsOfLevels(int from, int to);
    /// Through the server's onboarding, as if the player had played them.
    void FinishTutorials(const std::vector<std::string>& names);
    void Until(const std::string& name, float seconds);
    void Tap(const std::string& nameOrText);
    void Drag(const std::string& nameOrText, Vector2 pixels);
    void Stick(Vector2 direction, float seconds);
    /// That many items of the gear at that rarity, unworn, through the server's development actions.
    void Gear(const std::string& name, const std::string& tier, int count);
    /// Within NAME, when given: only what lies under an object of that name takes the taps.
    void Monkey(int count, const std::string& within = {});
    /// From now on, while a tutorial block runs, the bot also taps now and then at random on what takes input under
    /// an object of that name, as an impatient player pokes at the screen's corners; empty stops it and prints the
    /// taps that landed.
    void Pester(const std::string& within);
    void Skip(double hours);
    /// Presses and lets go of each character's key, typing it: letters, digits, ` and the space.
    void Type(const std::string& text);
    /// Each word a key, or keys held together joined by "+": "F10", "Control+Right".
    void Press(const std::vector<std::string>& keys);
    static void Shot(const std::string& file);
    static void Dump();
    void PrintState() const;
    /// Prints the memory in use and at its peak, and the times of the frames stepped since the last measure, then
    /// starts counting them anew; then the slowest `worstCount` of them, each with what it saw. Unless `file` is empty,
    /// every one of those frames is also written to it, a line each.
    void Measure(int worstCount, const std::string& file);
    void WriteFrames(const std::string& file) const;
    /// Runs what the pool and the timers of a windowed game would do on their own threads meanwhile: in a stepped run
    /// that is the main thread's, between frames, and it is timed apart from the frames.
    void RunBetweenFrames();
    /// NAME shows; the home screen only once it has settled, with nothing left to come over it.
    static bool Reached(const std::string& name);
    /// The windows shown now, as an index into `windowSets`.
    int32_t WindowSetIndex();
    /// How the bot's hero moves: as a careful player, not at all, or straight at the demons.
    enum class Moves { Careful, Never, AtDemons };
    /// Plays until NAME is reached, or fails when the time runs out. A bot that does not move only taps.
    void Autoplay(const std::string& name, float seconds, Moves moves = Moves::Careful);
    /// From the home screen, as a player goes on along the road: taps the home screen's battle button and lets the
    /// bot play to the home screen again, battle after battle, until the player has the level; fails after so many.
    void Road(int level, int battles);
    /// From the home screen: unlocks the stage through the server's development actions, fills the energy, brings
    /// the road to it and taps the battle button.
    void Stage(int chapter, int stage, ProgressMode mode);
    /// Gives the hero a piece of the weapon gear that selects that weapon, and wears it.
    void Weapon(const std::string& name);
    /// On the gear screen, through its taps, as a player tidies the hero's gear: each empty slot takes the piece of
    /// the highest rarity that the inventory holds for it, and then each worn piece, the weapon first, is levelled up
    /// as far as the scrolls and the gold go.
    void Outfit();
    /// The same in the rune book: each empty slot that is open takes the rarest rune of a minion family not yet worn.
    void OutfitRunes();
    /// Sets the hero's own attack and health, before gear, through the upgrade yard's development action.
    void Power(int attack, int health);
    /// Seeds the game's chance, so that what was played before does not change the next battle.
    void Chance(uint64_t seed);
    /// Gives the account experience until it reaches the level; the home screen then plays the level-ups. Unless
    /// `withTutorials`, the tutorials of the features that the levels open count as finished.
    void Level(int level, bool withTutorials);
    /// Grants so many free pulls of the upgrade yard through the server's development action.
    void FreePulls(int count);
    /// Gives the player so many runes of that definition and tier through the server's development actions.
    void Runes(const std::string& name, const std::string& tier, int count);
    /// Lets the game run until the task ends; fails after a minute of game time.
    template <class T>
    T Await(const Task<T>& task, std::string_view what);

    /// Fails when no tap has reached anything for some seconds while no screen changes, or when a change of screen
    /// does not end: the player would be stuck.
    void CheckNotStuck();
    /// Lays out the labels shown, as drawing them would, and fails on an emoji if forbidden.
    void LookAtTexts() const;

    std::mt19937_64 random;
    /// What `pester` pokes at, and the pokes that landed since.
    std::string pestered;
    int pesterTaps = 0;
    BattleWatch battle;
    /// The last gate run seen: its stage, its crowd at every change, and the multiplier it reached.
    struct GatesWatch {
        int32_t Stage = -1;
        std::vector<int32_t> Crowd;
        float Coefficient = 0;
        /// The figure that the runner's hero is drawn with, as its model is named in content/.
        std::string Hero;
    } gates;
    void WatchGates();
    int stepsSinceLook = 0;
    bool forbidsEmoji = false;
    /// Steps during which the screen took no tap while no screen changed, and steps during which one changed.
    int stuckSteps = 0;
    int transitionSteps = 0;
    struct FrameSample {
        /// Wall-clock and thread CPU time, in microseconds.
        int64_t Wall = 0;
        int64_t Cpu = 0;
        /// When the frame began, in microseconds of the monotonic clock, so that a profile taken on that clock can be
        /// cut to the frame.
        int64_t Began = 0;
        /// The frame gave up the CPU to wait for what it asked for itself: on the disk, a lock or a sleep.
        bool Waited = false;
        /// It gave up the CPU only to the kernel's own work on its memory, as the machine's other programs make it.
        bool WaitedOnKernel = false;
        /// The demons on the field at the frame's end, and those killed in it.
        int32_t Enemies = 0;
        int32_t Kills = 0;
        /// The windows shown at the frame's end, as an index into `windowSets`.
        int32_t Windows = 0;
        /// The memory blocks that the game took from the heap during the frame, on any of its threads.
        int64_t Allocations = 0;
        /// The files under content/ that the frame opened or listed, and the YAML documents it parsed.
        int64_t ContentReads = 0;
        /// What else happened while the frame ran, to tell a frame slow for the game's own work from one slowed by the
        /// kernel or the machine: this thread's minor and major page faults, and the times the kernel took its CPU
        /// away; how long it stood ready while another task ran (microseconds, -1 unknown); the CPU time of the game's
        /// other threads (microseconds); the CPU it began on, and whether it ended on another; the change of the
        /// resident pages and of the end of the allocator's main heap (in bytes); the clock ticks that all the
        /// machine's CPUs spent busy, and those the host took from them (-1 unknown).
        int64_t MinorFaults = 0;
        int64_t MajorFaults = 0;
        int64_t Involuntary = 0;
        int64_t Queued = -1;
        /// The same two since the last frame ended: a task that had the CPU between the frames leaves this one a cold
        /// cache.
        int64_t InvoluntaryBefore = 0;
        int64_t QueuedBefore = -1;
        int64_t OthersCpu = 0;
        int32_t Processor = -1;
        bool Moved = false;
        int64_t ResidentPages = 0;
        int64_t Break = 0;
        int64_t BusyTicks = -1;
        int64_t StolenTicks = -1;
    };
    /// Each set of windows seen at a frame's end, their names joined by '+', the first of them none.
    std::vector<std::string> windowSets{""};
    int32_t lastKills = 0;
    /// Each frame stepped since the last measure.
    std::vector<FrameSample> frames;
    /// The times the kernel took this thread's CPU away, and the nanoseconds it stood ready, as the last frame ended;
    /// -1 before the first.
    int64_t lastInvoluntary = -1;
    int64_t lastQueued = -1;
    /// While set, every step also draws the screen, as a window does, and the drawing counts in the frame's time.
    bool drawsFrames = false;
    /// The work done between those frames, in microseconds: all of it, and the longest stretch.
    int64_t betweenMicroseconds = 0;
    int64_t longestBetweenMicroseconds = 0;
};

/// Splits a line at blanks; "a quoted text" is one word without its quotes.
std::vector<std::string> SplitCommand(const std::string& line);

}  // namespace Tarnwick
