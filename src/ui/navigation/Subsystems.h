// The navigation manager's record of what is shown and what was shown before. Acknowledging is bookkeeping: it chooses
// what should be on the screen. Displaying runs the displayables' steps until the screen matches that choice. Only the
// navigation manager uses these, and they live as long as it does.
#pragma once

#include <deque>

#include "ui/navigation/Displayable.h"

namespace Quorvel {

struct GlobalNavigationSettings {
    /// Windows stay on the screen under those opened over them.
    bool PersistWindows = false;
};

struct DisplayableInstanceBinding {
    DisplayableDefinition Definition;
    Ref<IDisplayable> Instance;
};

/// One showing of a screen or window. A record is shared by every list and stack that it is in.
class IDisplayableData : public Object {
public:
    IDisplayableData(DisplayableInstanceBinding binding, Boxed data)
        : DisplayableBinding(std::move(binding)), Data(std::move(data)) {}

    const Ref<IDisplayable>& Instance() const { return DisplayableBinding.Instance; }
    const std::string& Name() const { return DisplayableBinding.Definition.Name; }
    const DisplayableOptions& Options() const { return DisplayableBinding.Definition.Options; }

    DisplayableInstanceBinding DisplayableBinding;
    Boxed Data;
};

class WindowData final : public IDisplayableData {
public:
    using IDisplayableData::IDisplayableData;
};

/// From bottom to top.
using WindowList = std::vector<Ref<WindowData>>;

class ScreenData final : public IDisplayableData {
public:
    ScreenData(DisplayableInstanceBinding binding, Boxed data, WindowList openedWindows)
        : IDisplayableData(std::move(binding), std::move(data)), OpenedWindows(std::move(openedWindows)) {}

    /// The windows that were open on the screen when it was saved, from bottom to top.
    WindowList OpenedWindows;
};

/// A last-in-first-out stack of records. Peeking or popping an empty one gives none.
template <class TRecord>
class CheckpointSubsystem {
public:
    Ref<TRecord> GetFirstCheckpoint() const { return checkpoints.empty() ? nullptr : checkpoints.front(); }
    void ClearCheckpoints() { checkpoints.clear(); }
    void PushCheckpoint(Ref<TRecord> record) { checkpoints.push_back(std::move(record)); }
    Ref<TRecord> PopCheckpoint() {
        if (checkpoints.empty()) return nullptr;
        Ref<TRecord> top = std::move(checkpoints.back());
        checkpoints.pop_back();
        return top;
    }
    Ref<TRecord> PeekCheckpoint() const { return checkpoints.empty() ? nullptr : checkpoints.back(); }
    /// A copy, from bottom to top.
    std::vector<Ref<TRecord>> GetCheckpoints() const { return checkpoints; }
    size_t CheckpointCount() const { return checkpoints.size(); }

private:
    std::vector<Ref<TRecord>> checkpoints;
};

class WindowSubsystem {
public:
    WindowSubsystem() { SetScreenChangedFlag(false); }

    void AcknowledgeWindow(DisplayableInstanceBinding binding, Boxed data);
    /// Saves the acknowledged window as a checkpoint, unless none is acknowledged.
    void SaveCheckpoint();
    /// True when the window below has to be transitioned in again.
    bool GoToPreviousWindow();
    /// The screen is changing: forgets its windows, and gives those that a return to it would bring back.
    WindowList ExportWindows();
    Task<> DisplayAcknowledgedWindows(Ref<TransitionInfo> info);
    /// Takes effect at the next use.
    void UpdateNavigationSettings(GlobalNavigationSettings value) { settings = value; }

    const GlobalNavigationSettings& Settings() const { return settings; }
    Ref<WindowData> PeekPreviousWindow() const { return checkpoints.PeekCheckpoint(); }
    const Ref<WindowData>& AcknowledgedWindow() const { return acknowledged; }
    const WindowList& CurrentlyDisplayedWindows() const { return displayed; }
    const std::deque<Ref<WindowData>>& ToBeLoadedWindowsBuffer() const { return toBeLoaded; }
    const std::deque<Ref<WindowData>>& ToBeUnloadedWindowsBuffer() const { return toBeUnloaded; }
    bool ScreenChangedFlag() const { return screenChanged; }
    /// Either value also forgets the windows that were to be unloaded.
    void SetScreenChangedFlag(bool value) {
        screenChanged = value;
        toBeUnloaded.clear();
    }

    bool HasAcknowledgedWindow() const { return acknowledged != nullptr; }
    bool HasDisplayedWindow() const { return !displayed.empty(); }
    /// Windows wait under the acknowledged one.
    bool HasInactiveWindows() const { return checkpoints.CheckpointCount() > 0; }
    /// The top displayed window; none when none is displayed.
    Ref<IDisplayable> GetDisplayedDisplayable() const {
        return displayed.empty() ? nullptr : displayed.back()->Instance();
    }
    Ref<WindowData> TopDisplayed() const { return displayed.empty() ? nullptr : displayed.back(); }

private:
    Task<> UnloadAll(Ref<TransitionInfo> info);
    Task<> Load(Ref<WindowData> window, Ref<TransitionInfo> info);

    GlobalNavigationSettings settings;
    CheckpointSubsystem<WindowData> checkpoints;
    Ref<WindowData> acknowledged;
    WindowList displayed;
    std::deque<Ref<WindowData>> toBeLoaded;
    std::deque<Ref<WindowData>> toBeUnloaded;
    bool screenChanged = false;
};

class ScreenSubsystem {
public:
    explicit ScreenSubsystem(WindowSubsystem& windows) : windows(windows) {}

    /// `isCheckpoint` marks a return, which does not save the screen that it leaves.
    void AcknowledgeScreen(DisplayableInstanceBinding binding, Boxed data, WindowList openedWindows = {},
                           bool isCheckpoint = false);
    /// Pushes the acknowledged screen with the windows that are open on it.
    void SaveCheckpoint();
    /// Takes the top checkpoint and acknowledges it again with its windows.
    void GoToPreviousScreen();
    Task<> DisplayAcknowledgedScreen(Ref<TransitionInfo> info);

    /// Where a return to the last checkpoint leads; none when there is no way back.
    Ref<IDisplayableData> GetPreviousCheckpointDisplayable() const;
    Ref<ScreenData> GetFirstCheckpoint() const { return checkpoints.GetFirstCheckpoint(); }
    const Ref<ScreenData>& AcknowledgedScreen() const { return acknowledged; }
    const Ref<ScreenData>& CurrentlyDisplayedScreen() const { return displayed; }
    Ref<IDisplayable> GetDisplayedDisplayable() const { return displayed ? displayed->Instance() : nullptr; }
    size_t CheckpointCount() const { return checkpoints.CheckpointCount(); }

private:
    WindowSubsystem& windows;
    CheckpointSubsystem<ScreenData> checkpoints;
    Ref<ScreenData> acknowledged;
    Ref<ScreenData> displayed;
};

}  // namespace Quorvel
