#include "ui/navigation/Subsystems.h"

#include <algorithm>
#include <ranges>

#include "runtime/Diagnostics.h"

namespace Quorvel {
namespace {

Ref<DisplayableData> TakeFront(std::deque<Ref<DisplayableData>>& queue) {
    const Ref<DisplayableData> front = queue.front();
    queue.pop_front();
    return front;
}

Ref<DisplayableData> Pop(DisplayableList& stack) {
    if (stack.empty()) return nullptr;
    const Ref<DisplayableData> top = stack.back();
    stack.pop_back();
    return top;
}

}  // namespace

void WindowSubsystem::AcknowledgeWindow(DisplayableInstanceBinding binding, Boxed data) {
    if (acknowledged && !acknowledged->Options().Checkpoint.IgnoreCheckpoint) {
        checkpoints.push_back(acknowledged);
    } else {
        std::erase(toBeLoaded, acknowledged);
    }
    acknowledged = Make<DisplayableData>(std::move(binding), std::move(data));
    if (!Settings.PersistWindows) toBeLoaded.clear();
    toBeLoaded.push_back(acknowledged);
}

bool WindowSubsystem::GoToPreviousWindow() {
    std::erase(toBeLoaded, acknowledged);
    acknowledged = Pop(checkpoints);
    // Everything above the target goes, which includes windows that left no checkpoint.
    for (const auto& window : displayed | std::views::reverse) {
        if (window == acknowledged) return false;
        toBeUnloaded.push_back(window);
    }
    if (acknowledged && std::ranges::count(toBeLoaded, acknowledged) == 0) toBeLoaded.push_back(acknowledged);
    return bool(acknowledged);
}

DisplayableList WindowSubsystem::ExportWindows() {
    DisplayableList open = std::exchange(checkpoints, {});
    if (acknowledged) open.push_back(std::exchange(acknowledged, nullptr));
    toBeLoaded.clear();
    toBeUnloaded.clear();
    screenChanged = true;
    return displayed.empty() ? DisplayableList{} : open;
}

Task<> WindowSubsystem::DisplayAcknowledgedWindows(Ref<TransitionInfo> info) {
    if (!screenChanged && TopDisplayed() == acknowledged) co_return;
    if (std::exchange(screenChanged, false) || !Settings.PersistWindows) co_await UnloadAll(info);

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
    for (const auto& window : DisplayableList(displayed)) leaving.push_back(window->Instance()->TransitionOut(info));
    const auto left = co_await Try(WhenAll(leaving));
    displayed.clear();
    left.ThrowIfFailed();
}

Task<> WindowSubsystem::Load(Ref<DisplayableData> window, Ref<TransitionInfo> info) {
    co_await window->Instance()->InstantiateView();
    info->SetData(window->Data);
    co_await window->Instance()->TransitionIn(info);
    if (!toBeLoaded.empty()) co_await window->Instance()->LoseFocus(info);
}

void ScreenSubsystem::AcknowledgeScreen(DisplayableInstanceBinding binding, Boxed data, DisplayableList openedWindows,
                                        bool isCheckpoint) {
    DisplayableList leftOpen = windows.ExportWindows();
    if (!isCheckpoint && acknowledged && !acknowledged->Options().Checkpoint.IgnoreCheckpoint) {
        acknowledged->OpenedWindows = std::move(leftOpen);
        checkpoints.push_back(acknowledged);
        Diagnostics::Info("[NAVUI] Checkpoint saved: " + acknowledged->Name());
    }
    if (binding.Definition.Options.Checkpoint.IsFirstCheckpoint) checkpoints.clear();
    for (const auto& window : openedWindows) windows.AcknowledgeWindow(window->DisplayableBinding, window->Data);
    acknowledged = Make<DisplayableData>(std::move(binding), std::move(data));
}

void ScreenSubsystem::GoToPreviousScreen() {
    const auto screen = Pop(checkpoints);
    AcknowledgeScreen(screen->DisplayableBinding, screen->Data, screen->OpenedWindows, true);
}

Ref<DisplayableData> ScreenSubsystem::GetPreviousCheckpointDisplayable() const {
    if (const auto window = windows.PeekPreviousWindow()) return window;
    if (windows.AcknowledgedWindow()) return acknowledged;
    if (checkpoints.empty()) return nullptr;
    const auto& screen = checkpoints.back();
    return screen->OpenedWindows.empty() ? screen : screen->OpenedWindows.back();
}

Task<> ScreenSubsystem::DisplayAcknowledgedScreen(Ref<TransitionInfo> info) {
    const Ref<DisplayableData> screen = acknowledged;
    if (!screen || screen == displayed) co_return;
    info->SetData(screen->Data);

    // A screen that returns to itself gives up its view before it can take one.
    const bool replacesItself = displayed && displayed->Instance() == screen->Instance();
    if (!replacesItself) co_await screen->Instance()->InstantiateView();
    if (displayed) co_await displayed->Instance()->TransitionOut(info);
    if (replacesItself) co_await screen->Instance()->InstantiateView();

    displayed = screen;
    co_await screen->Instance()->TransitionIn(info);
    if (windows.AcknowledgedWindow()) co_await screen->Instance()->LoseFocus(info);
}

}  // namespace Quorvel
