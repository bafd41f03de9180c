#include "Player.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "app/WalletReport.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Generators.h"
#include "game/stats/PlayerStatsCalculator.h"
#include "game/tutorial/FtueLogicModule.h"
#include "game/widgets/GearItemWidget.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/user/shared/UserInitialDefinition.h"
#include "minigames/gates/GatesInterfaces.h"
#include "minigames/gates/GatesPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Content.h"
#include "platform/input/Input.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/gpu/Frame.h"
#include "platform/render/gpu/Gpu.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/ShapedText.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Pointer.h"
#include "runtime/Format.h"
#include "runtime/Guards.h"
#include "runtime/JsonValue.h"
#include "runtime/Numeric.h"
#include "runtime/Recycler.h"
#include "runtime/Scheduler.h"
#include "runtime/Text.h"
#include "screens/main/MainState.h"
#include "support/allocations/AllocationCount.h"
#include "ui/extension/Panels.h"
#include "ui/navigation/Displayable.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Tarnwick {
namespace {

constexpr float DefaultUntilSeconds = 60;
constexpr float DefaultAutoplaySeconds = 1800;
/// More than the road's stages between two levels of a new player, with a lost one or two among them.
constexpr int DefaultRoadBattles = 8;
/// The frames kept for `measure` without growing their list: 18 minutes at 60 a second.
constexpr size_t MeasuredFramesRoom = 1 << 16;
/// How many of the slowest frames `measure` lists unless told.
constexpr int DefaultWorstFrames = 5;
/// Longer than any screen of the game makes a player wait with nothing to tap: the longest, a battle resumed after its
/// last wave, plays its intro, finalizes and waits for the ending before the victory window opens, 6 s in all.
constexpr float StuckSeconds = 12;
/// Longer than any change of screen takes, a battle's loading included, which takes under 3 s.
constexpr float StuckTransitionSeconds = 20;
/// How often the player looks at the screen, for a stuck screen and for what its texts show: each look probes the whole
/// screen.
constexpr int LookSteps = 15;
/// How long "stage" waits for a launch under way, a change of screen included, to end.
constexpr float StageIdleSeconds = 30;
/// A finger's double tap: its second touch begins some 0.11 s after the first, and never sooner than 0.08 s or later
/// than 0.25 s. The monkeys draw their spacing within those bounds.
constexpr float FingerDoubleTapSeconds = 0.11f;
constexpr float FastestDoubleTapSeconds = 0.08f;
constexpr float SlowestDoubleTapSeconds = 0.25f;

Ref<ViewVortexManager> Navigation() {
    return As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
}

std::vector<Ref<RectTransform>> Matches(const std::string& nameOrText) {
    return Inspector::FindByNameOrText(nameOrText);
}

std::optional<Vector2> PointOn(const std::string& nameOrText) {
    return Inspector::TapPointFor(nameOrText);
}

/// Why a finger cannot reach that object.
PlayFailure Unreachable(const std::string& nameOrText) {
    return PlayFailure(Matches(nameOrText).empty() ? fmt::format("\"{}\" is missing.", nameOrText)
                                                   : fmt::format("\"{}\" is covered.", nameOrText));
}

/// Why a tap on that object reached nothing, though it was found and not covered.
PlayFailure Swallowed(const std::string& nameOrText) {
    return PlayFailure(
        fmt::format("The tap on \"{}\" reached nothing: it was taken for the second touch of a double tap "
                    "on what the last tap near it acted on.",
                    nameOrText));
}

float ParseSeconds(const std::string& text) {
    const auto seconds = TryParse<float>(text);
    if (!seconds || *seconds < 0) throw PlayFailure(fmt::format("\"{}\" is no number of seconds.", text));
    return *seconds;
}

float ParseNumber(const std::string& text) {
    const auto number = TryParse<float>(text);
    if (!number) throw PlayFailure(fmt::format("\"{}\" is no number.", text));
    return *number;
}

/// A field of /proc/self/status in megabytes, such as "VmRSS"; -1 where the system has none.
double StatusMegabytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with(field) || line.size() <= field.size() || line[field.size()] != ':') continue;
        std::string number = Text::Trim(std::string_view(line).substr(field.size() + 1));
        if (number.ends_with(" kB")) number.resize(number.size() - 3);
        const auto kilobytes = TryParse<double>(number);
        return kilobytes ? *kilobytes / 1024 : -1;
    }
    return -1;
}

int64_t MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

int64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

int64_t ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

/// A small file of the kernel's read whole into the buffer, kept open from its first read; false where the system has
/// none.
bool ReadKernelFile(int& file, const char* path, char* text, size_t size) {
    if (file == -2) file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const ssize_t length = pread(file, text, size - 1, 0);
    if (length <= 0) return false;
    text[length] = 0;
    return true;
}

/// What the kernel tells at one moment of what this thread, the game's other threads and the machine have been doing,
/// so that a frame's own figures can be read beside what else happened while it ran. Each figure counts up from the
/// thread's or the machine's start; -1 where the system does not tell.
struct KernelReading {
    /// This thread's page faults: minor ones, which only map a page (first touches, memory taken again after it went
    /// back to the kernel), and major ones, which read it from the disk.
    int64_t MinorFaults = 0;
    int64_t MajorFaults = 0;
    /// The times this thread gave up the CPU to wait (on the disk, a lock, a sleep or the kernel), and the times the
    /// kernel took it away for another task.
    int64_t Voluntary = 0;
    int64_t Involuntary = 0;
    /// Nanoseconds this thread stood ready to run while another task had its CPU.
    int64_t QueuedNanoseconds = -1;
    /// The CPU time of this thread and of the whole process, in microseconds, read together.
    int64_t ThreadCpu = 0;
    int64_t ProcessCpu = 0;
    /// The pages of the process in memory, and the end of the allocator's main heap.
    int64_t ResidentPages = -1;
    uintptr_t Break = 0;
    /// The CPU this thread runs on.
    int Processor = -1;
    /// Over all the machine's CPUs, the clock ticks spent running anything, and those the host took for others.
    int64_t BusyTicks = -1;
    int64_t StolenTicks = -1;
};

KernelReading ReadKernel() {
    KernelReading reading;
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    reading.MinorFaults = usage.ru_minflt;
    reading.MajorFaults = usage.ru_majflt;
    reading.Voluntary = usage.ru_nvcsw;
    reading.Involuntary = usage.ru_nivcsw;
    char text[4096];
    // The thread's run time, its wait for a CPU, and its turns on one.
    static int schedule = -2;
    if (ReadKernelFile(schedule, "/proc/thread-self/schedstat", text, sizeof text)) {
        long long ran = 0;
        long long queued = 0;
        if (std::sscanf(text, "%lld %lld", &ran, &queued) == 2) reading.QueuedNanoseconds = queued;
    }
    // Its size and what of it is resident, in pages.
    static int memory = -2;
    if (ReadKernelFile(memory, "/proc/self/statm", text, sizeof text)) {
        long long size = 0;
        long long resident = 0;
        if (std::sscanf(text, "%lld %lld", &size, &resident) == 2) reading.ResidentPages = resident;
    }
    // The first line sums every CPU: user, nice, system, idle, waiting for the disk, interrupts, soft interrupts,
    // stolen.
    static int machine = -2;
    if (ReadKernelFile(machine, "/proc/stat", text, sizeof text)) {
        long long ticks[8] = {};
        if (std::sscanf(text, "cpu %lld %lld %lld %lld %lld %lld %lld %lld", &ticks[0], &ticks[1], &ticks[2], &ticks[3],
                        &ticks[4], &ticks[5], &ticks[6], &ticks[7]) == 8) {
            reading.BusyTicks = ticks[0] + ticks[1] + ticks[2] + ticks[5] + ticks[6];
            reading.StolenTicks = ticks[7];
        }
    }
    reading.Break = reinterpret_cast<uintptr_t>(sbrk(0));
    reading.Processor = sched_getcpu();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    reading.ThreadCpu = static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    reading.ProcessCpu = static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    return reading;
}

/// How often this thread has given up the CPU to wait, on the disk, a lock, a sleep or the kernel, so far.
int64_t VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

/// How far a count of the kernel's went on from one reading to the next, divided by `unit`; `unknown` where either
/// reading is unknown (-1).
int64_t Difference(int64_t from, int64_t to, int64_t unit = 1, int64_t unknown = -1) {
    return from < 0 || to < 0 ? unknown : (to - from) / unit;
}

/// How many read and write calls this thread has made so far, files, pipes and sockets alike; -1 where the kernel does
/// not tell.
int64_t InputOutputCalls() {
    static const int file = open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (file < 0) return -1;
    char text[512];
    const ssize_t length = pread(file, text, sizeof text - 1, 0);
    if (length <= 0) return -1;
    text[length] = 0;
    int64_t calls = 0;
    for (const char* field : {"syscr:", "syscw:"}) {
        const char* at = std::strstr(text, field);
        if (!at) return -1;
        calls += std::strtoll(at + std::strlen(field), nullptr, 10);
    }
    return calls;
}

/// That fraction of the way through the sorted times, in milliseconds; 0 for none.
double Percentile(std::vector<int64_t> micro, double fraction) {
    if (micro.empty()) return 0;
    const auto at = micro.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(micro.size() - 1));
    std::nth_element(micro.begin(), at, micro.end());
    return static_cast<double>(*at) / 1000.0;
}

int ParseCount(const std::string& text) {
    const auto count = TryParse<int>(text);
    if (!count || *count < 0) throw PlayFailure(fmt::format("\"{}\" is no count.", text));
    return *count;
}

}  // namespace

std::vector<std::string> SplitCommand(const std::string& line) {
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        if (std::isspace(static_cast<unsigned char>(line[at]))) {
            ++at;
        } else if (line[at] == '"') {
            const size_t end = line.find('"', at + 1);
            if (end == std::string::npos) throw PlayFailure("A quoted text is not closed.");
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            size_t end = at;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            words.push_back(line.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

Player::Player(uint64_t seed) : random(seed) {
    // Room for the frames of a long battle from the start: a list that grew as it went would copy itself between two
    // frames, and the next frame would find its caches filled with the copy.
    frames.reserve(MeasuredFramesRoom);
}

void Player::Step() {
    if (FrameLoop::IsQuitRequested()) throw PlayFailure("The game has quit.");
    RunBetweenFrames();
    // What the kernel tells of the thread and the machine is read around the frame, outside its timing.
    const KernelReading before = ReadKernel();
    const int64_t waitsStart = VoluntarySwitches();
    const int64_t callsStart = InputOutputCalls();
    const auto start = std::chrono::steady_clock::now();
    const int64_t began = MonotonicMicroseconds();
    const int64_t cpuStart = ThreadCpuMicroseconds();
    const int64_t allocationsStart = AllocationCount();
    const int64_t readsStart = Content::CountReads().Total();
    FrameLoop::Step();
    if (drawsFrames) Gpu::DrawUnseenFrame({Display::GetSize().x, Display::GetSize().y});
    FrameSample frame{.Wall = MicrosecondsSince(start),
                      .Cpu = ThreadCpuMicroseconds() - cpuStart,
                      .Began = began,
                      .Allocations = AllocationCount() - allocationsStart,
                      .ContentReads = Content::CountReads().Total() - readsStart};
    if (VoluntarySwitches() != waitsStart) {
        // With no window the game runs on this thread alone, and a frame that neither read nor wrote can only have
        // waited on the kernel: for a page that it was moving, or one that it had put out of memory for other
        // programs. The drawing has threads of its own, which the frame may wait for.
        // The reading before the frame is a read call of its own, counted in this one.
        const int64_t calls = InputOutputCalls();
        frame.Waited = drawsFrames || calls < 0 || callsStart < 0 || calls - callsStart > 1;
        frame.WaitedOnKernel = !frame.Waited;
    }
    const KernelReading after = ReadKernel();
    frame.MinorFaults = after.MinorFaults - before.MinorFaults;
    frame.MajorFaults = after.MajorFaults - before.MajorFaults;
    frame.Involuntary = after.Involuntary - before.Involuntary;
    frame.Queued = Difference(before.QueuedNanoseconds, after.QueuedNanoseconds, 1000);
    // A task that had the CPU between the frames leaves the next one a cold cache.
    frame.InvoluntaryBefore = lastInvoluntary < 0 ? 0 : before.Involuntary - lastInvoluntary;
    frame.QueuedBefore = Difference(lastQueued, before.QueuedNanoseconds, 1000);
    lastInvoluntary = after.Involuntary;
    lastQueued = after.QueuedNanoseconds;
    frame.OthersCpu = (after.ProcessCpu - before.ProcessCpu) - (after.ThreadCpu - before.ThreadCpu);
    frame.Processor = before.Processor;
    frame.Moved = after.Processor != before.Processor;
    frame.ResidentPages = Difference(before.ResidentPages, after.ResidentPages, 1, 0);
    frame.Break = static_cast<int64_t>(after.Break - before.Break);
    frame.BusyTicks = Difference(before.BusyTicks, after.BusyTicks);
    frame.StolenTicks = Difference(before.StolenTicks, after.StolenTicks);
    // The player's own look at the game is no part of the frame.
    battle.Update();
    WatchGates();
    frame.Enemies = battle.Figures().Enemies;
    frame.Kills = std::max(battle.Figures().Kills - std::exchange(lastKills, battle.Figures().Kills), 0);
    frame.Windows = WindowSetIndex();
    frames.push_back(frame);
    if (++stepsSinceLook < LookSteps) return;
    stepsSinceLook = 0;
    CheckNotStuck();
    LookAtTexts();
}

void Player::RunBetweenFrames() {
    const auto start = std::chrono::steady_clock::now();
    ThreadPool::Drain();
    // The timers that fall due by the next frame's time run here, off the frame, as a window's run has them on its
    // timer and pool threads.
    FrameLoop::AdvanceToNextStep();
    const int64_t micro = MicrosecondsSince(start);
    betweenMicroseconds += micro;
    longestBetweenMicroseconds = std::max(longestBetweenMicroseconds, micro);
}

void Player::CheckNotStuck() {
    const auto navigation = Navigation();
    if (!navigation) return;
    // Whatever swallows the touches, a blocking layer or a cover that was left on, leaves nothing that a tap reaches.
    // A change of screen that waits on a dialog, as a start that failed to load waits on its error, is no more stuck
    // than a screen that stands still with a button on it.
    if (Inspector::TakesAnyTap()) {
        stuckSteps = 0;
        transitionSteps = 0;
        return;
    }
    if (navigation->State() != ViewVortexState::Idle) {
        stuckSteps = 0;
        transitionSteps += LookSteps;
        if (transitionSteps >= StuckTransitionSeconds * FrameTime::StepsPerSecond) {
            throw PlayFailure(
                fmt::format("The screen has been changing for {} s: it is stuck.", StuckTransitionSeconds));
        }
        return;
    }
    transitionSteps = 0;
    stuckSteps += LookSteps;
    if (stuckSteps >= StuckSeconds * FrameTime::StepsPerSecond) {
        throw PlayFailure(fmt::format(
            "For {} s nothing has taken a tap and no screen has changed: the screen is stuck.", StuckSeconds));
    }
}

void Player::LookAtTexts() const {
    // Laid out, as drawing them would, each shown label takes the glyphs it shows, even in a run that draws nothing.
    (void)Inspector::VisibleLabels();
    if (forbidsEmoji) CheckNoEmoji();
}

void Player::CheckNoEmoji() {
    const EmojiTally& taken = EmojiGlyphsTaken();
    if (taken.Glyphs == 0) return;
    std::string texts;
    for (const std::string& text : taken.Texts) texts += fmt::format("\n  \"{}\"", text);
    throw PlayFailure(fmt::format("{} glyphs of emoji were shown, in:{}", taken.Glyphs, texts));
}

void Player::StepSeconds(float seconds) {
    for (int steps = static_cast<int>(std::lround(seconds * FrameTime::StepsPerSecond)); steps > 0; --steps) Step();
}

int32_t Player::WindowSetIndex() {
    const auto navigation = Navigation();
    std::string names;
    for (const auto& window : navigation ? navigation->GetDisplayedWindowNames() : std::vector<std::string>{}) {
        names += (names.empty() ? "" : "+") + window;
    }
    const auto known = std::ranges::find(windowSets, names);
    if (known != windowSets.end()) return static_cast<int32_t>(known - windowSets.begin());
    windowSets.push_back(std::move(names));
    return static_cast<int32_t>(windowSets.size()) - 1;
}

std::string Player::DescribeScreen() {
    std::string text;
    if (const auto navigation = Navigation()) {
        const auto screen = navigation->GetDisplayedScreen();
        text += "screen " + (screen ? screen->Name() : std::string("(none)"));
        for (const auto& window : navigation->GetDisplayedWindowNames()) text += ", window " + window;
        text += fmt::format(" ({})\n", ToString(navigation->State()));
    } else {
        text += "no navigation yet\n";
    }
    return text + Inspector::Dump();
}

bool Player::IsShowing(const std::string& name) {
    if (const auto navigation = Navigation(); navigation && navigation->GetDisplayedName() == name) {
        return navigation->State() == ViewVortexState::Idle;
    }
    return PointOn(name).has_value();
}

bool Player::TryTap(const std::string& nameOrText) {
    const auto point = AfterDoubleTapAt(PointOn(nameOrText), [&] { return PointOn(nameOrText); });
    if (point && !TapAt(*point)) throw Swallowed(nameOrText);
    return point.has_value();
}

bool Player::TapAt(Vector2 pixel) {
    Input::FeedPointer(PointerEvent::Kind::Down, pixel);
    Step();
    const bool reached = !Pointers::IsSecondTouch();
    Input::FeedPointer(PointerEvent::Kind::Up, pixel);
    Step();
    return reached;
}

std::optional<Vector2> Player::AfterDoubleTapAt(std::optional<Vector2> point,
                                                const std::function<std::optional<Vector2>()>& find) {
    if (!point || !Pointers::IsSecondTouchAt(*point)) return point;
    for (;;) {
        // Asked of the frame that has ended, while the touch would begin with the next: that one's time begins first,
        // so that the tap waits no frame longer than it must.
        RunBetweenFrames();
        point = find();
        if (!point || !Pointers::IsSecondTouchAt(*point)) return point;
        Step();
    }
}

bool Player::DoubleTapAt(Vector2 pixel, float spacing) {
    // A touch takes two frames, its press and its release: the second one begins so many frames after the first did,
    // where the first landed, whatever that one closed or moved there meanwhile.
    const int steps = std::max(static_cast<int>(std::lround(spacing * FrameTime::StepsPerSecond)), 2);
    const bool reached = TapAt(pixel);
    for (int step = 2; step < steps; ++step) Step();
    TapAt(pixel);
    return reached;
}

void Player::TwoFingerTap(Vector2 first, Vector2 second, int framesLater) {
    // Fingers 1 and 2, as the mouse is finger 0: each lifts in the frame after its press.
    for (int frame = 0; frame < framesLater + 2; ++frame) {
        if (frame == 0) Input::FeedPointer(PointerEvent::Kind::Down, first, 1);
        if (frame == 1) Input::FeedPointer(PointerEvent::Kind::Up, first, 1);
        if (frame == framesLater) Input::FeedPointer(PointerEvent::Kind::Down, second, 2);
        if (frame == framesLater + 1) Input::FeedPointer(PointerEvent::Kind::Up, second, 2);
        Step();
    }
}

void Player::Run(const std::string& line) {
    const std::vector<std::string> words = SplitCommand(line);
    if (words.empty() || words[0].starts_with('#')) return;
    const std::string& command = words[0];
    const auto expect = [&](size_t least, size_t most, std::string_view usage) {
        if (words.size() < least + 1 || words.size() > most + 1) {
            throw PlayFailure(fmt::format("Usage: {} {}", command, usage));
        }
    };
    const auto secondsOr = [&](size_t index, float fallback) {
        return words.size() > index ? ParseSeconds(words[index]) : fallback;
    };

    if (command == "wait") {
        expect(1, 1, "SECONDS");
        StepSeconds(ParseSeconds(words[1]));
    } else if (command == "draw") {
        expect(1, 1, "SECONDS");
        drawsFrames = true;
        const Finally stop([this] { drawsFrames = false; });
        StepSeconds(ParseSeconds(words[1]));
    } else if (command == "until") {
        expect(1, 2, "NAME [SECONDS]");
        Until(words[1], secondsOr(2, DefaultUntilSeconds));
    } else if (command == "tap") {
        expect(1, 1, "NAME or tap \"label text\"");
        Tap(words[1]);
    } else if (command == "doubletap") {
        expect(1, 2, "NAME [SECONDS]");
        const float spacing = secondsOr(2, FingerDoubleTapSeconds);
        if (std::lround(spacing * FrameTime::StepsPerSecond) < 2)
            throw PlayFailure("\"doubletap\" spaces its touches by two frames at least: a touch takes two.");
        // Its first touch aims as a tap does; the second lands where the first did, whatever it finds there.
        const auto point = AfterDoubleTapAt(PointOn(words[1]), [&] { return PointOn(words[1]); });
        if (!point) throw Unreachable(words[1]);
        if (!DoubleTapAt(*point, spacing)) throw Swallowed(words[1]);
    } else if (command == "twotap") {
        expect(2, 3, "NAME NAME [FRAMES]");
        const int later = words.size() > 3 ? ParseCount(words[3]) : 0;
        const auto first = AfterDoubleTapAt(PointOn(words[1]), [&] { return PointOn(words[1]); });
        if (!first) throw Unreachable(words[1]);
        const auto second = PointOn(words[2]);
        if (!second) throw Unreachable(words[2]);
        TwoFingerTap(*first, *second, later);
    } else if (command == "drag") {
        expect(3, 3, "NAME DX DY");
        Drag(words[1], {ParseNumber(words[2]), ParseNumber(words[3])});
    } else if (command == "stick") {
        expect(3, 3, "X Y SECONDS");
        Stick({ParseNumber(words[1]), ParseNumber(words[2])}, ParseSeconds(words[3]));
    } else if (command == "monkey") {
        expect(1, 2, "COUNT [NAME]");
        Monkey(ParseCount(words[1]), words.size() == 3 ? words[2] : std::string());
    } else if (command == "pester") {
        expect(0, 1, "[NAME]");
        Pester(words.size() == 2 ? words[1] : std::string());
    } else if (command == "skip") {
        expect(1, 1, "HOURS");
        Skip(ParseNumber(words[1]));
    } else if (command == "type") {
        expect(1, 1, "TEXT");
        Type(words[1]);
    } else if (command == "press") {
        if (words.size() < 2) throw PlayFailure("\"press\" wants KEY [KEY ...].");
        Press({words.begin() + 1, words.end()});
    } else if (command == "shot") {
        expect(1, 1, "FILE.png");
        Shot(words[1]);
    } else if (command == "dump") {
        expect(0, 0, "");
        Dump();
    } else if (command == "state") {
        expect(0, 0, "");
        PrintState();
    } else if (command == "measure") {
        expect(0, 2, "[WORST [FILE]]");
        Measure(words.size() >= 2 ? ParseCount(words[1]) : DefaultWorstFrames, words.size() == 3 ? words[2] : "");
    } else if (command == "stage") {
        expect(2, 3, "CHAPTER STAGE [hell]");
        if (words.size() == 4 && words[3] != "hell") throw PlayFailure("\"stage\" knows only the mode \"hell\".");
        Stage(ParseCount(words[1]), ParseCount(words[2]), words.size() == 4 ? ProgressMode::Hell : ProgressMode::Base);
    } else if (command == "weapon") {
        expect(1, 1, "NAME");
        Weapon(words[1]);
    } else if (command == "gear") {
        expect(2, 3, "NAME RARITY [COUNT]");
        Gear(words[1], words[2], words.size() == 4 ? ParseCount(words[3]) : 1);
    } else if (command == "road") {
        expect(1, 2, "LEVEL [BATTLES]");
        Road(ParseCount(words[1]), words.size() == 3 ? ParseCount(words[2]) : DefaultRoadBattles);
    } else if (command == "outfit") {
        expect(0, 0, "");
        Outfit();
    } else if (command == "power") {
        expect(2, 2, "ATTACK HEALTH");
        Power(ParseCount(words[1]), ParseCount(words[2]));
    } else if (command == "chance") {
        expect(1, 1, "SEED");
        Chance(static_cast<uint64_t>(ParseCount(words[1])));
    } else if (command == "gates") {
        expect(1, 1, "STAGE");
        // As the debug menu's section of the gate run picks it.
        auto options = CommonLocator::TryGet<Gates::GatesDebugOptions>();
        if (!options) {
            options = Make<Gates::GatesDebugOptions>();
            CommonLocator::Register<Gates::GatesDebugOptions>(options);
        }
        options->StageId = words[1];
    } else if (command == "level") {
        expect(1, 2, "LEVEL [tutorials]");
        if (words.size() == 3 && words[2] != "tutorials")
            throw PlayFailure("\"level\" takes only \"tutorials\" after the level.");
        Level(ParseCount(words[1]), words.size() == 3);
    } else if (command == "finish") {
        expect(1, 1, "TUTORIAL");
        FinishTutorials({words[1]});
    } else if (command == "pulls") {
        expect(1, 1, "COUNT");
        FreePulls(ParseCount(words[1]));
    } else if (command == "runes") {
        expect(2, 3, "NAME TIER [COUNT]");
        Runes(words[1], words[2], words.size() == 4 ? ParseCount(words[3]) : 1);
    } else if (command == "autoplay") {
        expect(1, 2, "NAME [SECONDS]");
        Autoplay(words[1], secondsOr(2, DefaultAutoplaySeconds));
    } else if (command == "standstill") {
        expect(1, 2, "NAME [SECONDS]");
        Autoplay(words[1], secondsOr(2, DefaultAutoplaySeconds), Moves::Never);
    } else if (command == "reckless") {
        expect(1, 2, "NAME [SECONDS]");
        Autoplay(words[1], secondsOr(2, DefaultAutoplaySeconds), Moves::AtDemons);
    } else {
        throw PlayFailure(fmt::format("There is no command \"{}\".", command));
    }
}

template <class T>
T Player::Await(const Task<T>& task, std::string_view what) {
    for (int left = static_cast<int>(DefaultUntilSeconds * FrameTime::StepsPerSecond); !task.IsCompleted(); --left) {
        if (left <= 0) throw PlayFailure(fmt::format("{} did not end within {} s.", what, DefaultUntilSeconds));
        Step();
    }
    return task.Result();
}

void Player::WriteFrames(const std::string& file) const {
    // Every frame, in the columns of the worst list, so that a stretch of frames can be read whole and a profile cut to
    // the slow ones by their monotonic stamps.
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) throw PlayFailure(fmt::format("\"measure\" cannot write \"{}\": {}.", file, std::strerror(errno)));
    // Then what else happened in each, as the frame sample tells.
    fmt::print(out,
               "second\twallMs\tcpuMs\towned\twaited\tdemons\tkills\twindows\tmonotonic\tallocations\t"
               "minorFaults\tmajorFaults\tinvoluntary\tqueuedMs\tinvoluntaryBefore\tqueuedBeforeMs\tothersMs\t"
               "processor\tmoved\tresidentKB\tbreakKB\tbusyTicks\tstolenTicks\tcontentReads\n");
    const int64_t pageKilobytes = sysconf(_SC_PAGESIZE) / 1024;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameSample& frame = frames[i];
        fmt::print(out, "{:.2f}\t{:.3f}\t{:.3f}\t{:.3f}\t{}\t{}\t{}\t{}\t{:.6f}\t{}\t",
                   static_cast<double>(i) / FrameTime::StepsPerSecond, static_cast<double>(frame.Wall) / 1000.0,
                   static_cast<double>(frame.Cpu) / 1000.0,
                   static_cast<double>(frame.Waited ? frame.Wall : frame.Cpu) / 1000.0,
                   frame.Waited ? 1 : (frame.WaitedOnKernel ? 2 : 0), frame.Enemies, frame.Kills,
                   windowSets[static_cast<size_t>(frame.Windows)], static_cast<double>(frame.Began) / 1e6,
                   frame.Allocations);
        const auto milliseconds = [](int64_t micro) { return micro < 0 ? -1.0 : static_cast<double>(micro) / 1000.0; };
        fmt::print(out, "{}\t{}\t{}\t{:.3f}\t{}\t{:.3f}\t{:.3f}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", frame.MinorFaults,
                   frame.MajorFaults, frame.Involuntary, milliseconds(frame.Queued), frame.InvoluntaryBefore,
                   milliseconds(frame.QueuedBefore), static_cast<double>(frame.OthersCpu) / 1000.0, frame.Processor,
                   frame.Moved ? 1 : 0, frame.ResidentPages * pageKilobytes, frame.Break / 1024, frame.BusyTicks,
                   frame.StolenTicks, frame.ContentReads);
    }
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written)
        throw PlayFailure(fmt::format("\"measure\" could not write all of \"{}\".", file));
}

void Player::Measure(int worstCount, const std::string& file) {
    // A frame's own time is its CPU time, so that a busy machine, which takes the CPU from the game now and then, does
    // not pass for a slow frame; but a frame that waited of its own accord, on the disk, a lock or a sleep, counts
    // whole. A wait on the kernel alone, which moved or swapped a page of the game's memory for the machine's other
    // programs just as the frame touched it, is the machine's, as the CPU taken from it is.
    const auto own = [](const FrameSample& frame) { return frame.Waited ? frame.Wall : frame.Cpu; };
    std::vector<int64_t> walls;
    std::vector<int64_t> owns;
    int64_t total = betweenMicroseconds;
    int32_t peakEnemies = 0;
    const int32_t cap = battle.Figures().EnemyCap;
    int waited = 0;
    int waitedOnKernel = 0;
    int allocating = 0;
    int64_t allocations = 0;
    int faulting = 0;
    int64_t minorFaults = 0;
    int64_t majorFaults = 0;
    int64_t involuntary = 0;
    int64_t contentReads = 0;
    // The game seconds of the first frames that read content, to find them in the frames' file.
    std::string readingFrames;
    int reading = 0;
    for (const FrameSample& frame : frames) {
        if (frame.ContentReads > 0 && reading++ < 10) {
            const double second = static_cast<double>(&frame - frames.data()) / FrameTime::StepsPerSecond;
            readingFrames += fmt::format("{}{:.2f}", readingFrames.empty() ? "" : ",", second);
        }
        contentReads += frame.ContentReads;
        allocating += frame.Allocations > 0 ? 1 : 0;
        allocations += frame.Allocations;
        faulting += frame.MinorFaults + frame.MajorFaults > 0 ? 1 : 0;
        minorFaults += frame.MinorFaults;
        majorFaults += frame.MajorFaults;
        involuntary += frame.Involuntary;
        walls.push_back(frame.Wall);
        owns.push_back(own(frame));
        total += frame.Wall;
        peakEnemies = std::max(peakEnemies, frame.Enemies);
        waited += frame.Waited ? 1 : 0;
        waitedOnKernel += frame.WaitedOnKernel ? 1 : 0;
    }
    // The field at its most crowded: the frames with at least nine tenths of the most demons seen.
    const int32_t crowded = (peakEnemies * 9 + 9) / 10;
    std::vector<int64_t> fullLoad;
    for (const FrameSample& frame : frames) {
        if (peakEnemies > 0 && frame.Enemies >= crowded) fullLoad.push_back(own(frame));
    }
    const double gameSeconds = static_cast<double>(frames.size()) / FrameTime::StepsPerSecond;
    const double wallSeconds = static_cast<double>(total) / 1e6;
    const double worstOwn = Percentile(owns, 1.0);
    const double fullLoadMedian = Percentile(fullLoad, 0.5);
    std::string line = fmt::format(
        "{{\"rssMB\":{:.1f},\"peakMB\":{:.1f},\"frames\":{},\"medianMs\":{:.3f},\"p99Ms\":{:.3f},"
        "\"maxMs\":{:.3f},\"gameSeconds\":{:.1f},\"wallSeconds\":{:.2f},\"speed\":{:.1f},\"betweenMs\":{:.1f},"
        "\"longestBetweenMs\":{:.3f},\"waited\":{},\"waitedOnKernel\":{},\"medianOwnMs\":{:.3f},\"worstOwnMs\":{:.3f},"
        "\"peakEnemies\":{},"
        "\"enemyCap\":{},\"allocatingFrames\":{},\"allocations\":{},\"faultingFrames\":{},\"minorFaults\":{},"
        "\"majorFaults\":{},\"involuntarySwitches\":{},\"contentReads\":{},\"contentReadingFrames\":{},"
        "\"contentReadsAt\":[{}]",
        StatusMegabytes("VmRSS"), StatusMegabytes("VmHWM"), frames.size(), Percentile(walls, 0.5),
        Percentile(walls, 0.99), Percentile(walls, 1.0), gameSeconds, wallSeconds,
        wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0, static_cast<double>(betweenMicroseconds) / 1000.0,
        static_cast<double>(longestBetweenMicroseconds) / 1000.0, waited, waitedOnKernel, Percentile(owns, 0.5),
        worstOwn, peakEnemies, cap, allocating, allocations, faulting, minorFaults, majorFaults, involuntary,
        contentReads, reading, readingFrames);
    // Since the game started, not since the last measure: a text is shaped once, however long it shows.
    line += fmt::format(",\"emojiGlyphs\":{}", EmojiGlyphsTaken().Glyphs);
    if (!fullLoad.empty()) {
        line += fmt::format(
            ",\"fullLoad\":{{\"atLeast\":{},\"frames\":{},\"medianMs\":{:.3f},\"p99Ms\":{:.3f},\"maxMs\":{:.3f}}},"
            "\"worstToFullLoadMedian\":{:.2f}",
            crowded, fullLoad.size(), fullLoadMedian, Percentile(fullLoad, 0.99), Percentile(fullLoad, 1.0),
            fullLoadMedian > 0 ? worstOwn / fullLoadMedian : 0.0);
    }
    // What the heap holds in use, apart from what the allocator keeps free; the objects alive; the textures and what
    // they take, the targets' own buffers included: what grows here is held, where a growing resident size alone may be
    // the allocator's.
    const Gpu::Held held = Gpu::HeldNow();
    const struct mallinfo2 heap = mallinfo2();
    constexpr double Megabyte = 1024.0 * 1024.0;
    line +=
        fmt::format(",\"heapMB\":{:.1f},\"heapFreeMB\":{:.1f},\"objects\":{},\"textures\":{},\"textureMB\":{:.1f}",
                    static_cast<double>(heap.uordblks + heap.hblkhd) / Megabyte,
                    static_cast<double>(heap.fordblks) / Megabyte, Object::LiveObjectCount(),
                    held.Textures + held.Targets, static_cast<double>(held.TextureBytes + held.TargetBytes) / Megabyte);
    // The room that the tasks' recycled memory holds, in use or free, and the chunks it took from the heap for it.
    const Recycler::Figures recycled = Recycler::Measure();
    line += fmt::format(",\"recycledMB\":{:.1f},\"recycledChunks\":{}", static_cast<double>(recycled.bytes) / Megabyte,
                        recycled.chunks);
    fmt::print("{}}}\n", line);
    // The worst few, five unless asked, by their own time, to find what made them slow: [game second, wall ms, CPU ms,
    // waited (1 of its own accord, 2 on the kernel alone), demons, kills, the windows shown, the second of the
    // monotonic clock at which it began, as `perf record -k CLOCK_MONOTONIC` stamps its samples, the heap allocations
    // made in it, its minor and major page faults and the times the kernel took its CPU away].
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const size_t worst = std::min(static_cast<size_t>(worstCount), order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(worst), order.end(),
                      [&](size_t a, size_t b) { return own(frames[a]) > own(frames[b]); });
    std::string list;
    for (size_t i = 0; i < worst; ++i) {
        const FrameSample& frame = frames[order[i]];
        list += fmt::format("{}[{:.2f},{:.3f},{:.3f},{},{},{},\"{}\",{:.6f},{},{},{},{}]", i ? "," : "",
                            static_cast<double>(order[i]) / FrameTime::StepsPerSecond,
                            static_cast<double>(frame.Wall) / 1000.0, static_cast<double>(frame.Cpu) / 1000.0,
                            frame.Waited ? 1 : (frame.WaitedOnKernel ? 2 : 0), frame.Enemies, frame.Kills,
                            windowSets[frame.Windows], static_cast<double>(frame.Began) / 1e6, frame.Allocations,
                            frame.MinorFaults, frame.MajorFaults, frame.Involuntary);
    }
    fmt::print("{{\"worst\":[{}]}}\n", list);
    std::fflush(stdout);
    if (!file.empty()) WriteFrames(file);
    frames.clear();
    betweenMicroseconds = 0;
    longestBetweenMicroseconds = 0;
}

void Player::Stage(int chapter, int stage, ProgressMode mode) {
    // A launch under way still shows the home screen; moving the road under it would outlive the view it moves. The
    // command waits as a player would, until the screen stands still and the home screen launches nothing.
    const auto launching = [] {
        const auto navigation = Navigation();
        const auto home = navigation ? As<MainState>(navigation->GetDisplayedScreen()) : nullptr;
        return navigation && (navigation->State() != ViewVortexState::Idle || (home && home->IsBlocked()));
    };
    for (int left = static_cast<int>(StageIdleSeconds * FrameTime::StepsPerSecond); launching(); --left) {
        if (left <= 0) throw PlayFailure(fmt::format("The screen did not settle within {} s.", StageIdleSeconds));
        Step();
    }
    const auto navigation = Navigation();
    const auto home = navigation ? As<MainState>(navigation->GetDisplayedScreen()) : nullptr;
    if (!home || !IsShowing("MainState") || !home->Controller())
        throw PlayFailure("\"stage\" starts from the home screen.");
    const auto profile = CommonLocator::TryGet<IPlayerProfileApi>();
    if (!profile) throw PlayFailure("The game has no player profile.");
    if (!Await(profile->CheatSetProgress({stage, chapter, mode}), "Setting the progress")) {
        throw PlayFailure(fmt::format("The server refused stage {} of chapter {}.", stage, chapter));
    }
    if (const auto energy = CommonLocator::TryGet<IEnergyManagementApi>()) {
        Await(energy->AddEnergy(EnergyManagementServiceConstants::CHEAT_AMOUNT), "Filling the energy");
    }
    Await(home->Controller()->AfterReturnProgressionSetup(nullptr, mode), "Moving the road");
    // The road moves to the stage, and the button takes input again once it is there. Moving it shows what the last
    // battles unlocked, which a player taps away, and the home screen may offer something in a window of its own, as
    // the shop's popup, which a player closes.
    const auto offered = [&navigation] {
        return navigation->State() == ViewVortexState::Idle && !navigation->GetDisplayedWindowNames().empty();
    };
    // The home screen's own button: the bottom bar's middle one, which leads to the town, has the same name.
    const std::string battle = "MainView(Clone)/Battle";
    for (int left = static_cast<int>(10 * FrameTime::StepsPerSecond); !IsShowing(battle); --left) {
        if (left <= 0) throw PlayFailure("\"Battle\" did not show within 10 s.");
        if (TryTap("Return")) continue;
        if (offered() && (TryTap("CloseButton") || TryTap("Close"))) continue;
        Step();
    }
    Tap(battle);
}

void Player::Weapon(const std::string& name) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto gear = CommonLocator::TryGet<IGearManagementApi>();
    if (!content || !gear) throw PlayFailure("The game has not loaded its gear yet.");
    Ref<PlayerWeaponDefinition> weapon;
    for (const auto& candidate : content->GetAll<PlayerWeaponDefinition>()) {
        if (Text::EqualsIgnoreCase(candidate->Name, name)) weapon = candidate;
    }
    if (!weapon) throw PlayFailure(fmt::format("There is no weapon \"{}\".", name));
    // The plainest of the pieces that select it, so that its set adds as little as it can.
    Ref<GearDefinition> definition;
    for (const auto& link : weapon->LinkedGears) {
        const auto candidate = content->Find<GearDefinition>(link.DefinitionId);
        if (candidate && (!definition || candidate->Tier < definition->Tier)) definition = candidate;
    }
    if (!definition) throw PlayFailure(fmt::format("No gear of the game data selects the {}.", name));
    const int64_t linked = definition->Id;

    Await(gear->CheatAddGear({linked}, definition->Tier), "Adding the gear");
    Ref<IGearItem> piece;
    for (const auto& item : gear->GetAllGear()) {
        if (item->Definition.DefinitionId == linked && (!piece || item->Id > piece->Id)) piece = item;
    }
    if (!piece) throw PlayFailure(fmt::format("The server gave no {}.", definition->Name));
    const auto result = Await(gear->EquipGear(piece), "Wearing the gear");
    if (!result || result->HasError()) {
        throw PlayFailure(fmt::format("The {} could not be worn: {}", definition->Name, result ? result->Error : ""));
    }
}

void Player::Gear(const std::string& name, const std::string& tier, int count) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto gear = CommonLocator::TryGet<IGearManagementApi>();
    if (!content || !gear) throw PlayFailure("The game has not loaded its gear yet.");
    Ref<GearDefinition> definition;
    for (const auto& candidate : content->GetAll<GearDefinition>()) {
        if (Text::EqualsIgnoreCase(candidate->Name, name)) definition = candidate;
    }
    if (!definition) throw PlayFailure(fmt::format("There is no gear \"{}\".", name));
    const auto rarity = TryParseEnum<ItemTier>(tier);
    if (!rarity) throw PlayFailure(fmt::format("There is no rarity \"{}\".", tier));
    const std::vector<int64_t> ids(static_cast<size_t>(count), definition->Id);
    const size_t before = gear->GetAllGear().size() + gear->GetAllTokens().size();
    Await(gear->CheatAddGear(ids, *rarity), "Adding the gear");
    if (gear->GetAllGear().size() + gear->GetAllTokens().size() != before + ids.size())
        throw PlayFailure(fmt::format("The server gave no {}.", definition->Name));
}

void Player::Road(int level, int battles) {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (!profile) throw PlayFailure("The game has no player profile.");
    // The home screen's own button: the bottom bar's middle one, which leads to the town, has the same name.
    const std::string battle = "MainView(Clone)/Battle";
    for (int played = 0; profile->GetLevelInfo().currentLevel < level; ++played) {
        if (played >= battles) {
            throw PlayFailure(fmt::format("{} battles on the road did not bring level {}: the player is at level {}.",
                                          battles, level, profile->GetLevelInfo().currentLevel));
        }
        Tap(battle);
        Autoplay("MainState", DefaultAutoplaySeconds);
    }
}

void Player::Outfit() {
    const auto navigation = Navigation();
    const auto gear = CommonLocator::TryGet<IGearManagementApi>();
    if (navigation && navigation->GetDisplayedName() == "RuneManagementState") return OutfitRunes();
    if (!navigation || !gear || navigation->GetDisplayedName() != "GearManagementState")
        throw PlayFailure("\"outfit\" plays on the gear screen or in the rune book.");
    // Each window that a tap opens is waited for, and left again through its own button, as a player would.
    const auto settled = [&navigation] {
        return navigation->State() == ViewVortexState::Idle && navigation->GetDisplayedWindowNames().empty();
    };
    const auto waitFor = [this](const std::function<bool()>& done, std::string_view what) {
        for (int left = static_cast<int>(10 * FrameTime::StepsPerSecond); !done(); --left) {
            if (left <= 0) throw PlayFailure(fmt::format("{} did not happen within 10 s.", what));
            Step();
        }
        StepSeconds(0.5f);
    };
    const auto detail = [&] { return IsShowing("GearDetailWindow"); };
    const auto slotOf = [](const IGearItem& item) {
        const auto definition = item.Definition.GetOrDefault();
        return definition ? std::optional(definition->Slot) : std::nullopt;
    };
    constexpr ItemSlot Order[] = {ItemSlot::Weapon,   ItemSlot::Armor,  ItemSlot::Headgear,
                                  ItemSlot::Necklace, ItemSlot::Gloves, ItemSlot::Boots};
    for (const ItemSlot slot : Order) {
        const auto worn = gear->GetEquippedGear();
        if (std::ranges::any_of(worn, [&](const auto& item) { return slotOf(*item) == slot; })) continue;
        Ref<IGearItem> best;
        for (const auto& item : gear->GetAllGear()) {
            if (slotOf(*item) != slot || gear->IsEquipped(*item)) continue;
            if (!best || item->Tier > best->Tier) best = item;
        }
        if (!best) continue;
        // Of several pieces alike, the tile may stand for another than the one chosen.
        const auto alike = [&](const auto& item) {
            return item->Definition.DefinitionId == best->Definition.DefinitionId && item->Tier == best->Tier;
        };
        // The inventory's tiles are named after their pieces. Of several of one name, the tile of the chosen rarity is
        // tapped: the tiles are reused as the inventory changes, so their order among the interface's objects is not
        // the order that the screen shows them in.
        const std::string tile = best->Definition.GetOrDefault()->Name;
        const auto onChosen = [&]() -> std::optional<Vector2> {
            for (const auto& match : Matches(tile)) {
                const auto widget = match->GetSceneObject()->GetComponent<GearItemWidget>();
                if (!widget || !widget->Item() || !alike(widget->Item())) continue;
                if (const auto point = Inspector::TapPoint(*match)) return point;
            }
            return std::nullopt;
        };
        if (const auto point = AfterDoubleTapAt(onChosen(), onChosen)) {
            if (!TapAt(*point)) throw Swallowed(tile);
        } else {
            Tap(tile);
        }
        waitFor(detail, fmt::format("The detail window of {}", tile));
        Tap("Equip");
        waitFor(settled, "Wearing the piece");
        if (std::ranges::none_of(gear->GetEquippedGear(), alike))
            throw PlayFailure(fmt::format("{} was not put on.", tile));
    }
    for (const ItemSlot slot : Order) {
        const auto worn = gear->GetEquippedGear();
        if (std::ranges::none_of(worn, [&](const auto& item) { return slotOf(*item) == slot; })) continue;
        Tap(fmt::format("Hero/{}/Item", EnumName(slot)));
        waitFor(detail, fmt::format("The detail window of the {}", EnumName(slot)));
        // Disabled while nothing pays for a level: the tap then does nothing.
        TryTap("Max level");
        StepSeconds(1.5f);
        Tap("CloseButton");
        waitFor(settled, "Closing the detail window");
    }
    // Levelled as far as they go: no slot's arrow offers a level that the gold and scrolls left would pay.
    for (const ItemSlot slot : Order) {
        for (const auto& rect : Inspector::FindByName(EnumName(slot))) {
            const auto widget = rect->GetSceneObject()->GetComponent<SlotGearItemWidget>();
            if (!widget || widget->IsEmpty) continue;
            for (const auto& item : gear->GetEquippedGear()) {
                if (slotOf(*item) == slot && widget->CanLevelUp(*item))
                    throw PlayFailure(fmt::format("The {} could still be levelled up.", EnumName(slot)));
            }
        }
    }
}

void Player::OutfitRunes() {
    const auto runes = CommonLocator::TryGet<IRuneManagementApi>();
    if (!runes) throw PlayFailure("The game has not loaded its runes yet.");
    const auto familyOf = [](const IRune& rune) {
        const auto definition = rune.Definition.GetOrDefault();
        return definition ? definition->MinionFamily.DefinitionId : 0;
    };
    static constexpr std::string_view Slots[] = {"First", "Second", "Third", "Fourth"};
    const int32_t unlocked = std::min<int32_t>(runes->GetNumberOfUnlockedSlots(), std::size(Slots));
    for (int32_t slot = 0; slot < unlocked; ++slot) {
        const auto worn = runes->GetEquippedRunes();
        if (static_cast<size_t>(slot) < worn.size() && worn[static_cast<size_t>(slot)]) continue;
        // The book takes one rune of each minion family: the rarest of a family not yet worn.
        Ref<IRune> best;
        for (const auto& rune : runes->GetAllRunes()) {
            if (!rune || rune->Amount <= 0 || runes->IsEquipped(*rune)) continue;
            const bool familyWorn = std::ranges::any_of(
                worn, [&](const Ref<IRune>& other) { return other && familyOf(*other) == familyOf(*rune); });
            if (!familyWorn && (!best || rune->Tier > best->Tier)) best = rune;
        }
        if (!best) return;
        Tap(std::string(Slots[slot]));
        Until("RuneSelectionDialog", 10);
        StepSeconds(0.5f);
        Tap(fmt::format("{}_{}/Equip", best->Definition.GetOrDefault()->Name, EnumName(best->Tier)));
        for (int left = static_cast<int>(10 * FrameTime::StepsPerSecond); IsShowing("RuneSelectionDialog"); --left) {
            if (left <= 0) throw PlayFailure("The rune selection did not close within 10 s.");
            Step();
        }
        StepSeconds(1);
        if (!runes->IsEquipped(*best))
            throw PlayFailure(fmt::format("The {} slot did not take the rune.", Slots[slot]));
    }
}

void Player::Chance(uint64_t seed) {
    // What the next battle draws comes from these two alone, the scene's stream for how the game goes and the shared
    // generator, which the battle's critical hits, bombardments, resurrections and events draw from; whatever came
    // before, the same seed plays the same battle with the same bot, hero and stage.
    const auto shared = As<XorShift128p>(CommonLocator::TryGet<IRandom>());
    if (!shared) throw PlayFailure("The game has no shared generator to seed.");
    GlobalRandom.Seed(seed);
    shared->Seed(static_cast<int64_t>(seed));
}

void Player::Power(int attack, int health) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto yard = CommonLocator::TryGet<IUpgradeyardApi>();
    const auto initial = content ? content->FirstOrDefault<UserInitialDefinition>() : nullptr;
    if (!initial || !yard) throw PlayFailure("The game has not loaded the hero's power yet.");
    // The upgrade yard's bonuses that the hero's stats read: the battle screen names the same asset.
    const auto bonuses = Assets::Load<GraveBonusScriptable>("GraveBonuses");
    if (!bonuses || bonuses->Attack.DefinitionId == 0 || bonuses->Health.DefinitionId == 0)
        throw PlayFailure("No grave bonus of the game data feeds the hero's attack and health.");
    const auto& base = initial->InitialPlayerProfile;
    if (attack < base.BaseAttack || health < base.BaseHealth) {
        throw PlayFailure(
            fmt::format("The hero starts with {} / {}: the power cannot be lower.", base.BaseAttack, base.BaseHealth));
    }
    const std::vector<UpgradeValueData> values{
        {.definition = bonuses->Attack, .value = static_cast<float>(attack - base.BaseAttack)},
        {.definition = bonuses->Health, .value = static_cast<float>(health - base.BaseHealth)}};
    if (!Await(yard->CheatSetValues(values), "Setting the power"))
        throw PlayFailure(fmt::format("The server refused the power {} / {}.", attack, health));
}

/// A jump of levels is a developer's shortcut: the tutorials of the features that the levels passed over open (the
/// gear's, which would lead the player away to a battle) count as finished, so only their unlock scenes play.
void Player::SkipTutorialsOfLevels(int from, int to) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return;
    std::vector<std::string> skipped;
    for (const auto& rule : content->GetAll<ProgressionUnlockDefinition>()) {
        const auto byLevel = As<PlayerLevelRequirement>(rule->Condition);
        if (!byLevel || byLevel->Value <= static_cast<float>(from) || byLevel->Value > static_cast<float>(to)) continue;
        for (const auto& feature : rule->Features) {
            const auto definition = content->Find(feature);
            const auto cutscene = definition ? As<UnlockCutsceneAssetKey>(definition->OptionalCutscene) : nullptr;
            const auto block = cutscene ? Assets::Load<Ftue::TutorialBlockScript>(cutscene->AssetKey) : nullptr;
            if (block && !block->TutorialName.empty()) skipped.push_back(block->TutorialName);
        }
    }
    FinishTutorials(skipped);
}

void Player::FinishTutorials(const std::vector<std::string>& names) {
    const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
    if (!onboarding) throw PlayFailure("The game has not loaded the tutorials yet.");
    if (names.empty()) return;
    const auto finished = Await(onboarding->FinishTutorials(names), "Finishing tutorials");
    if (!finished || finished->HasError()) throw PlayFailure("The server refused to finish the tutorials.");
}

void Player::Level(int level, bool withTutorials) {
    const auto navigation = Navigation();
    const auto home = navigation ? As<MainState>(navigation->GetDisplayedScreen()) : nullptr;
    if (!home || !IsShowing("MainState") || !home->Controller())
        throw PlayFailure("\"level\" starts from the home screen.");
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (!profile) throw PlayFailure("The game has no player profile.");
    if (!withTutorials) SkipTutorialsOfLevels(profile->GetLevelInfo().currentLevel, level);
    for (LevelInfo info = profile->GetLevelInfo(); info.currentLevel < level; info = profile->GetLevelInfo()) {
        const int32_t missing = std::max(1, info.currentMaxXp - info.currentXp);
        const LevelInfo reached = Await(profile->AddAndCacheXp(missing), "Adding experience");
        if (reached.currentLevel <= info.currentLevel)
            throw PlayFailure(fmt::format("The server gave no level past {}.", info.currentLevel));
    }
    // The level-up windows and the unlock scenes wait for taps, as after a battle: they are tapped away here.
    const auto flow = home->Controller()->AfterTransitionFlow(nullptr, true, nullptr);
    for (int left = static_cast<int>(DefaultUntilSeconds * FrameTime::StepsPerSecond); !flow.IsCompleted(); --left) {
        if (left <= 0) throw PlayFailure(fmt::format("The level-ups did not end within {} s.", DefaultUntilSeconds));
        // The shop's popup, which the home screen may offer on the way, is closed as a player closes it.
        const bool popup = IsShowing("ShopPopupWindow") && TryTap("Close");
        if (!popup && !TryTap("Return") && !TryTap("CloseArea")) Step();
    }
}

void Player::FreePulls(int count) {
    const auto yard = CommonLocator::TryGet<IUpgradeyardApi>();
    if (!yard) throw PlayFailure("The game has not loaded the upgrade yard yet.");
    if (!Await(yard->CheatGetFreePulls(count), "Granting free pulls"))
        throw PlayFailure(fmt::format("The server refused {} free pulls.", count));
}

void Player::Runes(const std::string& name, const std::string& tier, int count) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto runes = CommonLocator::TryGet<IRuneManagementApi>();
    if (!content || !runes) throw PlayFailure("The game has not loaded its runes yet.");
    Ref<RuneDefinition> definition;
    for (const auto& candidate : content->GetAll<RuneDefinition>()) {
        if (Text::EqualsIgnoreCase(candidate->Name, name)) definition = candidate;
    }
    if (!definition) throw PlayFailure(fmt::format("There is no rune \"{}\".", name));
    const auto parsed = TryParseEnum<ItemTier>(tier, true);
    if (!parsed) throw PlayFailure(fmt::format("There is no tier \"{}\".", tier));
    const auto result =
        Await(runes->CheatAddRunes(std::vector<int64_t>(static_cast<size_t>(count), definition->Id), *parsed),
              "Adding the runes");
    if (!result || result->HasError())
        throw PlayFailure(fmt::format("The server refused the runes: {}", result ? result->Error : ""));
}

void Player::Until(const std::string& name, float seconds) {
    // A window or dialog shows its buttons as it comes in, but holds their touches until it stands.
    const auto takesTap = [&] {
        if (!IsShowing(name)) return false;
        const auto point = PointOn(name);
        return !point || !Inspector::IsHeldAt(*point);
    };
    for (int left = static_cast<int>(std::ceil(seconds * FrameTime::StepsPerSecond)); !takesTap(); --left) {
        if (left <= 0) throw PlayFailure(fmt::format("\"{}\" did not show within {} s.", name, seconds));
        Step();
    }
}

void Player::Tap(const std::string& nameOrText) {
    if (!TryTap(nameOrText)) throw Unreachable(nameOrText);
}

void Player::Drag(const std::string& nameOrText, Vector2 pixels) {
    // Some controls, like the joystick, read the fingers themselves: a drag may start on whatever shows them.
    auto start = PointOn(nameOrText);
    if (const auto matches = Matches(nameOrText); !start && !matches.empty())
        start = matches[0]->GetScreenRect().Center();
    if (!start) throw PlayFailure(fmt::format("\"{}\" is missing.", nameOrText));
    constexpr int Steps = 10;
    for (int step = 0; step <= Steps; ++step) {
        Input::FeedPointer(step == 0 ? PointerEvent::Kind::Down : PointerEvent::Kind::Move,
                           *start + pixels * (static_cast<float>(step) / Steps));
        Step();
    }
    Input::FeedPointer(PointerEvent::Kind::Up, *start + pixels);
    Step();
}

void Player::Stick(Vector2 direction, float seconds) {
    Input::FeedStick(direction);
    try {
        StepSeconds(seconds);
    } catch (...) {
        Input::FeedStick({});
        throw;
    }
    Input::FeedStick({});
    Step();
}

void Player::Monkey(int count, const std::string& within) {
    const std::string segment = "/" + within + "/";
    const auto inside = [&segment](const RectTransform& rect) {
        return (rect.GetTransform()->GetPath() + "/").find(segment) != std::string::npos;
    };
    // The taps made while each screen or window was on top: what the monkey reached, and how often.
    std::map<std::string, int> reached;
    const auto top = [] {
        const auto navigation = Navigation();
        return navigation ? navigation->GetDisplayedName() : std::string();
    };
    // A tester shares the taps fairly among the controls: the copies of one control, as the tiles of a list, count as
    // one, and a control tapped less often so far is likelier to be tapped next. Drawn evenly instead, the taps would
    // pile up in a window of many buttons with one way out, and rarely take the long way to a screen some taps deep.
    std::map<std::string, int> tapped;
    for (int tap = 0; tap < count; ++tap) {
        const auto targets = within.empty() ? Inspector::TapTargets() : Inspector::TapTargets(inside);
        if (targets.empty()) {
            StepSeconds(0.25f);
            continue;
        }
        // A control is known by the screen or window on top and its path: the bottom bar's middle button, shared by
        // the screens, leads to the town from the home screen and home from the others.
        const std::string on = top();
        ++reached[on];
        std::vector<std::string> controls;
        std::map<std::string, int> copies;
        for (const auto& target : targets)
            ++copies[controls.emplace_back(on + " " + target.Target->GetTransform()->GetPath())];
        std::vector<double> weights;
        for (const auto& control : controls) weights.push_back(1.0 / ((1.0 + tapped[control]) * copies[control]));
        const size_t chosen = std::discrete_distribution<size_t>(weights.begin(), weights.end())(random);
        ++tapped[controls[chosen]];
        const Vector2 point = targets[chosen].Point;
        if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
            std::uniform_real_distribution<float> spacing(FastestDoubleTapSeconds, SlowestDoubleTapSeconds);
            DoubleTapAt(point, spacing(random));
        } else {
            TapAt(point);
        }
        StepSeconds(std::uniform_real_distribution<float>(0.05f, 0.5f)(random));
    }
    JsonValue screens = JsonValue::NewObject();
    for (const auto& [name, taps] : reached) screens.Set(name.empty() ? std::string("(none)") : name, taps);
    JsonValue line = JsonValue::NewObject();
    line.Set("monkey", std::move(screens));
    fmt::print("{}\n", line.ToString());
    std::fflush(stdout);
}

void Player::Pester(const std::string& within) {
    if (within.empty() && !pestered.empty()) {
        JsonValue line = JsonValue::NewObject();
        line.Set("pestered", static_cast<int64_t>(pesterTaps));
        fmt::print("{}\n", line.ToString());
        std::fflush(stdout);
    }
    pestered = within;
    pesterTaps = 0;
}

void Player::Skip(double hours) {
    if (hours < 0) throw PlayFailure("\"skip\" goes forward only.");
    // Time passes as it does while the phone is put away: the game's clock and the server's, which count on from the
    // device's boot clock, move on with the calendar.
    Clock::PassAsleep(TimeSpan::FromHours(hours));
    Step();
}

void Player::Type(const std::string& text) {
    for (const char character : text) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
        std::optional<InputKey> key;
        if (lower >= 'a' && lower <= 'z') key = static_cast<InputKey>(static_cast<int>(InputKey::A) + lower - 'a');
        if (lower >= '0' && lower <= '9') key = static_cast<InputKey>(static_cast<int>(InputKey::Digit0) + lower - '0');
        if (lower == '`') key = InputKey::Backquote;
        if (lower == ' ') key = InputKey::Space;
        if (!key) throw PlayFailure(fmt::format("\"{}\" has no key of its own.", character));
        Input::FeedKey(*key, true);
        Input::FeedText(std::string(1, character));
        Step();
        Input::FeedKey(*key, false);
        Step();
    }
}

void Player::Press(const std::vector<std::string>& keys) {
    // In the order of InputKey.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (char letter = 'A'; letter <= 'Z'; ++letter) all.emplace_back(1, letter);
        for (char digit = '0'; digit <= '9'; ++digit) all.emplace_back(1, digit);
        for (int function = 1; function <= 12; ++function) all.push_back(fmt::format("F{}", function));
        for (const char* named : {"Space", "Enter", "Escape", "Backspace", "Delete", "Tab", "Backquote", "Home", "End",
                                  "Left", "Right", "Up", "Down", "Shift", "Control", "Alt"}) {
            all.emplace_back(named);
        }
        static_assert(static_cast<int>(InputKey::Count) == 26 + 10 + 12 + 16);
        return all;
    }();
    const auto keyNamed = [](std::string_view name) {
        for (size_t key = 0; key < names.size(); ++key) {
            if (Text::EqualsIgnoreCase(names[key], name)) return static_cast<InputKey>(key);
        }
        throw PlayFailure(fmt::format("There is no key \"{}\".", name));
    };
    for (const std::string& chord : keys) {
        std::vector<InputKey> held;
        for (const std::string& name : Text::Split(chord, '+')) held.push_back(keyNamed(name));
        for (const InputKey key : held) Input::FeedKey(key, true);
        Step();
        for (const InputKey key : held) Input::FeedKey(key, false);
        Step();
    }
}

void Player::Shot(const std::string& file) {
    const Vector2Int size = Display::GetSize();
    Gpu::SaveScreenshot(file, {size.x, size.y});
}

void Player::Dump() {
    fmt::print("{}", DescribeScreen());
    std::fflush(stdout);
}

namespace {

/// The hero's worn gear as "slot": "name tier level", the number of gear items and tokens, the worn skin, and the
/// attack, health and power that the gear screen shows; all as the client's caches hold them after the server's
/// answers. Null before the gear has loaded.
JsonValue GearAsJson() {
    const auto gear = CommonLocator::TryGet<IGearManagementApi>();
    const auto bonuses = Assets::Load<GraveBonusScriptable>("GraveBonuses");
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!gear || !bonuses || !content) return {};
    JsonValue worn = JsonValue::NewObject();
    for (const auto& item : gear->GetEquippedGear()) {
        const auto definition = item->Definition.GetOrDefault();
        if (!definition) continue;
        worn.Set(std::string(EnumName(definition->Slot)),
                 fmt::format("{} {} {}", definition->Name, EnumName(item->Tier), gear->GetGearLevel(*item)));
    }
    JsonValue figures = JsonValue::NewObject();
    figures.Set("worn", std::move(worn));
    figures.Set("items", static_cast<int64_t>(gear->GetAllGear().size()));
    std::map<std::string, int64_t> tiers;
    for (const auto& item : gear->GetAllGear()) ++tiers[std::string(EnumName(item->Tier))];
    JsonValue byTier = JsonValue::NewObject();
    for (const auto& [tier, count] : tiers) byTier.Set(tier, count);
    figures.Set("tiers", std::move(byTier));
    figures.Set("tokens", static_cast<int64_t>(gear->GetAllTokens().size()));
    const auto skins = CommonLocator::TryGet<ISkinWardrobeApi>();
    figures.Set("skin", skins ? skins->GetEquippedSkin() : 0);
    const auto [attack, health] = PlayerStatsCalculator::CalculateStats(*bonuses);
    figures.Set("attack", attack);
    figures.Set("health", health);
    const auto hero = content->FirstOrDefault<PlayerDefinition>();
    if (hero) {
        const float power = hero->PowerLevelAttackPower * static_cast<float>(attack) +
                            hero->PowerLevelHealth * static_cast<float>(health);
        figures.Set("power", Numeric::ToInt<int64_t>(power));
    }
    return figures;
}

/// The worn rune of each slot, or null, and the amount of every stack, by definition and tier.
JsonValue RunesAsJson() {
    const auto runes = CommonLocator::TryGet<IRuneManagementApi>();
    if (!runes) return {};
    const auto nameOf = [](const IRune& rune) {
        const auto definition = rune.Definition.GetOrDefault();
        return fmt::format("{} {}", definition ? definition->Name : std::string("?"), EnumName(rune.Tier));
    };
    JsonValue worn = JsonValue::NewArray();
    for (const auto& rune : runes->GetEquippedRunes()) worn.Add(rune ? JsonValue(nameOf(*rune)) : JsonValue());
    JsonValue stacks = JsonValue::NewObject();
    for (const auto& rune : runes->GetAllRunes()) {
        if (rune) stacks.Set(nameOf(*rune), static_cast<int64_t>(rune->Amount));
    }
    JsonValue figures = JsonValue::NewObject();
    figures.Set("worn", std::move(worn));
    figures.Set("stacks", std::move(stacks));
    return figures;
}

}  // namespace

void Player::WatchGates() {
    const auto swarm = Gates::System<Gates::ISwarmSystem>();
    const auto stage = Gates::CurrentStage();
    const auto player = Gates::CurrentPlayerData();
    if (!swarm || !stage || !player) return;
    if (stage->ID != gates.Stage || (gates.Crowd.empty() && swarm->Value() == 0)) {
        if (stage->ID != gates.Stage) gates = {stage->ID, {}, 0, {}};
    }
    if (gates.Hero.empty()) {
        const auto body = SceneObject::FindAnywhere<Gates::MainActorBody>();
        const auto renderer = body ? body->GetSceneObject()->GetComponent<ModelRenderer>() : nullptr;
        if (renderer && renderer->Model) gates.Hero = renderer->Model->GetKey();
    }
    if (gates.Crowd.empty() || gates.Crowd.back() != swarm->Value()) gates.Crowd.push_back(swarm->Value());
    gates.Coefficient = player->OutputCoeficient();
}

JsonValue Player::State() const {
    JsonValue state = JsonValue::NewObject();
    const auto navigation = Navigation();
    const auto screen = navigation ? navigation->GetDisplayedScreen() : nullptr;
    state.Set("screen", screen ? screen->Name() : std::string());
    JsonValue windows = JsonValue::NewArray();
    if (navigation) {
        for (const auto& window : navigation->GetDisplayedWindowNames()) windows.Add(window);
    }
    state.Set("windows", std::move(windows));
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    state.Set("level", profile ? profile->GetLevelInfo().currentLevel : 0);
    state.Set("currencies", WalletAsJson());
    state.Set("gear", GearAsJson());
    state.Set("runes", RunesAsJson());
    if (profile) {
        JsonValue progress = JsonValue::NewObject();
        progress.Set("chapter", profile->ChapterUnlocked(ProgressMode::Base));
        progress.Set("stage", profile->StageUnlocked(ProgressMode::Base));
        state.Set("progress", std::move(progress));
    }
    if (const auto unlocks = CommonLocator::TryGet<IProgressionUnlockApi>()) {
        const auto unlocked = unlocks->GetAllUnlockedFeatures<IUnlockable>(
            {UnlockableState::Unlocked, UnlockableState::Watching, UnlockableState::Seen});
        state.Set("unlocked", static_cast<int64_t>(unlocked.size()));
        // The features whose unlock has been shown, and the tutorials of their blocks that have been played, in the
        // order of the features' table.
        const auto content = CommonLocator::TryGet<IVersionContent>();
        const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
        JsonValue seen = JsonValue::NewArray();
        JsonValue tutorials = JsonValue::NewArray();
        const auto definitions =
            content ? content->GetAll<UnlockableDefinition>() : std::vector<Ref<UnlockableDefinition>>{};
        for (const auto& definition : definitions) {
            const auto feature = As<UnlockableEnum>(definition->Unlockable);
            if (!feature) continue;
            if (unlocks->GetUnlockableState(definition->Unlockable) == UnlockableState::Seen)
                seen.Add(std::string(EnumName(feature->Unlockable)));
            const auto cutscene = As<UnlockCutsceneAssetKey>(definition->OptionalCutscene);
            const auto block = cutscene ? Assets::Load<Ftue::TutorialBlockScript>(cutscene->AssetKey) : nullptr;
            if (block && !block->TutorialName.empty() && onboarding &&
                onboarding->IsTutorialFinished(block->TutorialName))
                tutorials.Add(block->TutorialName);
        }
        state.Set("seen", std::move(seen));
        state.Set("tutorials", std::move(tutorials));
    }
    JsonValue fight = JsonValue::NewObject();
    const BattleFigures& figures = battle.Figures();
    fight.Set("time", figures.Time);
    fight.Set("kills", figures.Kills);
    fight.Set("health", figures.Health);
    fight.Set("maxHealth", figures.MaxHealth);
    fight.Set("minions", figures.Minions);
    fight.Set("hash", fmt::format("{:016x}", figures.Hash));
    fight.Set("longestWait", figures.LongestWait);
    fight.Set("longestWaitFrom", figures.LongestWaitFrom);
    fight.Set("hero", figures.Hero);
    state.Set("battle", figures.Seen ? std::move(fight) : JsonValue());
    return state;
}

void Player::PrintState() const {
    fmt::print("{}\n", State().ToString());
    if (gates.Stage >= 0) {
        JsonValue run = JsonValue::NewObject();
        run.Set("stage", gates.Stage);
        JsonValue crowd = JsonValue::NewArray();
        for (const int32_t value : gates.Crowd) crowd.Add(value);
        run.Set("crowd", crowd);
        run.Set("coefficient", static_cast<double>(gates.Coefficient));
        run.Set("hero", gates.Hero);
        JsonValue line = JsonValue::NewObject();
        line.Set("gates", run);
        fmt::print("{}\n", line.ToString());
    }
    // The shared panels registered now, by class: those of the bars and of the home view that is shown, once each.
    if (const auto panels = CommonLocator::TryGet<IPanelManager>()) {
        JsonValue names = JsonValue::NewArray();
        for (const auto& panel : panels->GetPanels()) names.Add(TypeOf(*panel).Name());
        JsonValue line = JsonValue::NewObject();
        line.Set("panels", std::move(names));
        fmt::print("{}\n", line.ToString());
    }
    std::fflush(stdout);
}

}  // namespace Tarnwick
