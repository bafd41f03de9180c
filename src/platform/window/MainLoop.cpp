/*
 * Runs the game in a desktop window, turning real time into fixed simulation steps. Each pass of
 * the loop drains the SDL events, hands the elapsed time to a StepPacer, runs the steps that are
 * due, and then either draws or sleeps until the next step. The pause flag lives in FrameLoop and
 * turns the loop into a slow wait for events. Once the window is open, a failed start still goes
 * through Shutdown before the window closes.
 */
#include "platform/window/MainLoop.h"

#include <SDL2/SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/input/Input.h"
#include "platform/render/gpu/Context.h"
#include "platform/render/gpu/Frame.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/JavaBridge.h"
#include "platform/window/SdlInput.h"
#include "runtime/Diagnostics.h"
#include "runtime/Entropy.h"
#include "runtime/Files.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

using Seconds = std::chrono::duration<double>;
using RealClock = std::chrono::steady_clock;

/// Upright, and as tall as the desktop comfortably allows.
glm::ivec2 InitialWindowSize() {
    int height = Display::DefaultSize.y;
    SDL_Rect usable;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Nine tenths of the usable height: 1000 gives 900, while 500 gives 450 and is raised to
        // 480. The bounds are read only when both SDL calls succeed; otherwise the default height
        // stands.
        height = std::clamp(usable.h * 9 / 10, 480, 1920);
    }
    return {height * Display::DefaultSize.x / Display::DefaultSize.y, height};
}

Device::Desktop SdlDesktop() {
    return {
        .GetClipboard =
            [] {
                // SDL hands over a buffer that the caller must free. The string copies it before
                // the temporary pointer lets it go.
                return std::string(std::unique_ptr<char, decltype(&SDL_free)>(SDL_GetClipboardText(), SDL_free).get());
            },
        .SetClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
        .OpenAddress = [](const std::string& address) { SDL_OpenURL(address.c_str()); },
        .KeepScreenAwake = [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); }};
}

void MatchDisplayToWindow() {
    Display::SetSize({Gpu::WindowSize().x, Gpu::WindowSize().y});
}

void SetPaused(bool paused) {
    // Compared before the flag is set, since afterwards the two would agree. A restored window may
    // bring several of these events, and the bridge should hear of one change.
    const bool changed = paused != FrameLoop::IsPaused();
    FrameLoop::SetPaused(paused);
    AudioOutput::SetPaused(paused);
    // The phone's activity would tell its lifecycle listener the same.
    if (const auto bridge = Platform::LocalBridge(); bridge && changed) {
        paused ? bridge->NotifySuspend() : bridge->NotifyResume();
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            Preferences::Save();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::FeedReleaseAll(); break;
    }
}

void PumpEvents(SDL_Window& window) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) FrameLoop::RequestQuit();
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
        FeedInput(event, window);
    }
    MatchDisplayToWindow();
}

int StepsPerPicture() {
    const int target = FrameTime::GetTargetFrameRate();
    // At 60 steps a second, a target of 30 draws after every 2 steps, and a target of 120 gives 0,
    // raised to 1. A target of zero or less draws after each step.
    return target > 0 ? std::clamp(FrameTime::StepsPerSecond / target, 1, StepPacer::MaxCatchUp) : 1;
}

void Loop(SDL_Window& window) {
    StepPacer pacer;
    int undrawnSteps = 0;
    for (auto previous = RealClock::now(); !FrameLoop::IsQuitRequested();) {
        PumpEvents(window);
        const auto now = RealClock::now();
        // `previous` moves on while paused too, so the time spent paused is not owed as steps on
        // resuming.
        const Seconds elapsed = now - std::exchange(previous, now);
        if (FrameLoop::IsPaused()) {
            MainThread::Pump();
            // With a null event, SDL leaves what arrives in the queue for the next PumpEvents. The
            // limit of 100 ms keeps the main thread's work pumped meanwhile.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }

        for (int due = pacer.Advance(elapsed.count()); due > 0 && !FrameLoop::IsQuitRequested(); --due) {
            FrameLoop::Step();
            ++undrawnSteps;
        }
        if (undrawnSteps >= StepsPerPicture()) {
            Diagnostics::RunGuarded(Gpu::PresentFrame, "Drawing");
            undrawnSteps = 0;
        } else {
            // Counted from `now`, when the pacer last advanced, so time already spent on steps
            // shortens the sleep.
            std::this_thread::sleep_until(now + Seconds(pacer.SecondsToNextStep()));
        }
    }
}

}  // namespace

int StepPacer::Advance(double elapsedSeconds) {
    double steps = elapsedSeconds * FrameTime::StepsPerSecond;
    // On a 60 Hz display, jitter would otherwise give some pictures no step and others two.
    if (std::abs(steps - 1) < 0.05) steps = 1;
    // A stall of one second at 60 steps a second would owe 60; the cap keeps 5 and drops the rest.
    owedSteps = std::min(owedSteps + steps, double{MaxCatchUp});
    const int due = static_cast<int>(owedSteps);
    // The fraction carries over: 1.5 owed steps run one and leave 0.5, and another 1.5 then run
    // two.
    owedSteps -= due;
    return due;
}

double StepPacer::SecondsToNextStep() const {
    return (1 - owedSteps) / FrameTime::StepsPerSecond;
}

int RunInWindow(const std::string& title, const std::function<void()>& start) {
    // With neither variable there is no Wayland, and its library would add a complaint of its own to our one line.
    if (!std::getenv("XDG_RUNTIME_DIR")) setenv("WAYLAND_DISPLAY", "/dev/null", 0);
    SDL_Window* window = nullptr;
    try {
        window = Gpu::OpenWindow(title, InitialWindowSize());
    } catch (const Gpu::Unavailable& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SDL_EnableScreenSaver();
    Device::SetDesktop(SdlDesktop());
    AudioOutput::Open();
    FrameLoop::Reset(Entropy::Next());
    MatchDisplayToWindow();

    const bool started = Diagnostics::RunGuarded(start, "Starting");
    if (started) Loop(*window);
    Shutdown();
    // Kept until after Shutdown, so that code which runs while quitting can still reach the
    // clipboard.
    Device::SetDesktop({});
    Gpu::CloseWindow();
    return started ? 0 : 1;
}

void Shutdown() {
    if (const auto bridge = Platform::LocalBridge()) bridge->NotifyExit("The window was closed.");
    FrameLoop::Quit();
    AudioOutput::Close();
    // Follows Quit, so that preferences set while the world is taken down are written as well.
    Preferences::Save();
    Files::Flush();
    CancelAllPendingWork();
    // Tasks that were unwound may have saved something on their way out.
    Files::Flush();
}

}  // namespace Quorvel
