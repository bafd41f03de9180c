#include "ui/navigation/Subsystems.h"

#include <algorithm>

#include "runtime/Diagnostics.h"

namespace Quorvel {
namespace {

Ref<WindowData> TakeFront(std::deque<Ref<WindowData>>& queue) {
    const Ref<WindowData> front = queue.front();
    queue.pop_front();
    return front;
}

}  // namespace

void WindowSubsystem::AcknowledgeWindow(DisplayableInstanceBinding binding, Boxed data) {
    if (acknowledged && !acknowledged->Options().Checkpoint.IgnoreCheckpoint) {
        SaveCheckpoint();
    } else {
        // A window that leaves no checkpoint is not loaded once another is chosen over it.
        std::erase(toBeLoaded, acknowledged);
    }
    acknowledged = Make<WindowData>(std::move(binding), std::move(data));
    if (!settings.PersistWindows) toBeLoaded.clear();
    toBeLoaded.push_back(acknowledged);
}

void WindowSubsystem::SaveCheckpoint() {
    if (acknowledged) checkpoints.PushCheckpoint(acknowledged);
}

bool WindowSubsystem::GoToPreviousWindow() {
    std::erase(toBeLoaded, acknowledged);
    acknowledged = checkpoints.PopCheckpoint();
    // Everything above the target goes, which includes windows that left no checkpoint.
    for (auto window = displayed.rbegin(); window != displayed.rend(); ++window) {
        if (*window == acknowledged) return false;
        toBeUnloaded.push_back(*window);
    }
    if (acknowledged && std::ranges::count(toBeLoaded, acknowledged) == 0) toBeLoaded.push_back(acknowledged);
    return bool(acknowledged);
}

WindowList WindowSubsystem::ExportWindows() {
    WindowList open = checkpoints.GetCheckpoints();
    checkpoints.ClearCheckpoints();
    if (acknowledged) open.push_back(std::exchange(acknowledged, nullptr));
    // What was waiting to come on belonged to the screen that is leaving.
    toBeLoaded.clear();
    return open;
}

Task<> WindowSubsystem::DisplayAcknowledgedWindows(Ref<TransitionInfo> info) {
    if (!screenChanged && TopDisplayed() == acknowledged) co_return;
    // Leaves the unload buffer as it is: those windows go with the others.
    if (std::exchange(screenChanged, false) || !settings.PersistWindows) co_await UnloadAll(info);

    while (!toBeUnloaded.empty()) {
        const auto window = TakeFront(toBeUnloaded);
        if (std::ranges::count(displayed, window) == 0) continue;
        co_await window->Instance()->TransitionOut(info);
        std::erase(displayed, window);
    }
    while (!toBeLoaded.empty()) {
        const auto window = TakeFront(toBeLoaded);
        const auto loaded = co_await Try(Load(window, info));
        if (!loaded) window->Instance()->Abandon();
        loaded.ThrowIfFailed();
        displayed.push_back(window);
    }
}

Task<> WindowSubsystem::UnloadAll(Ref<TransitionInfo> info) {
    std::vector<Task<>> leaving;
    for (const auto& window : WindowList(displayed)) leaving.push_back(window->Instance()->TransitionOut(info));
    const auto left = co_await Try(WhenAll(leaving));
    displayed.clear();
    left.ThrowIfFailed();
}

Task<> WindowSubsystem::Load(Ref<WindowData> window, Ref<TransitionInfo> info) {
    co_await window->Instance()->InstantiateView();
    info->SetData(window->Data);
    co_await window->Instance()->TransitionIn(info);
    if (!toBeLoaded.empty()) co_await window->Instance()->LoseFocus(info);
}

void ScreenSubsystem::AcknowledgeScreen(DisplayableInstanceBinding binding, Boxed data, WindowList openedWindows,
                                        bool isCheckpoint) {
    windows.SetScreenChangedFlag(true);
    if (!isCheckpoint && acknowledged && !acknowledged->Options().Checkpoint.IgnoreCheckpoint) {
        SaveCheckpoint();
    } else {
        // The windows leave with a screen that is not saved, and nothing may lead back to them.
        windows.ExportWindows();
    }
    if (binding.Definition.Options.Checkpoint.IsFirstCheckpoint) checkpoints.ClearCheckpoints();
    for (const auto& window : openedWindows) windows.AcknowledgeWindow(window->DisplayableBinding, window->Data);
    acknowledged = Make<ScreenData>(std::move(binding), std::move(data), std::move(openedWindows));
}

void ScreenSubsystem::SaveCheckpoint() {
    // What the windows hold now, and nothing older: windows that have closed since the screen came back must not come
    // back with it again, while those that a link only made history of are kept.
    acknowledged->OpenedWindows = windows.ExportWindows();
    checkpoints.PushCheckpoint(acknowledged);
    Diagnostics::Info("[NAVUI] Checkpoint saved: " + acknowledged->Name());
}

void ScreenSubsystem::GoToPreviousScreen() {
    const auto screen = checkpoints.PopCheckpoint();
    AcknowledgeScreen(screen->DisplayableBinding, screen->Data, screen->OpenedWindows, true);
}

Ref<IDisplayableData> ScreenSubsystem::GetPreviousCheckpointDisplayable() const {
    if (const auto window = windows.PeekPreviousWindow()) return window;
    if (windows.HasAcknowledgedWindow()) return acknowledged;
    const auto screen = checkpoints.PeekCheckpoint();
    if (!screen) return nullptr;
    if (screen->OpenedWindows.empty()) return screen;
    return screen->OpenedWindows.back();
}

Task<> ScreenSubsystem::DisplayAcknowledgedScreen(Ref<TransitionInfo> info) {
    const Ref<ScreenData> screen = acknowledged;
    if (!screen || screen == displayed) co_return;
    info->SetData(screen->Data);

    // A screen that returns to itself gives up its view before it can take one.
    const bool replacesItself = displayed && displayed->Instance() == screen->Instance();
    if (!replacesItself) co_await screen->Instance()->InstantiateView();
    if (displayed) co_await displayed->Instance()->TransitionOut(info);
    if (replacesItself) co_await screen->Instance()->InstantiateView();

    displayed = screen;
    co_await screen->Instance()->TransitionIn(info);
    // Its windows are about to come back on top.
    if (windows.HasAcknowledgedWindow()) co_await screen->Instance()->LoseFocus(info);
}

}  // namespace Quorvel
