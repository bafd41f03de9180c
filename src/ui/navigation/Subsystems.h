// The navigation manager's record of what is shown and what was shown before. Acknowledging is bookkeeping: it chooses
// what should be on the screen. Displaying runs the displayables' steps until the screen matches that choice.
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

/// One showing of a screen or window, shared by every list that it is in.
struct DisplayableData final : Object {
    DisplayableData(DisplayableInstanceBinding binding, Boxed data)
        : DisplayableBinding(std::move(binding)), Data(std::move(data)) {}

    const Ref<IDisplayable>& Instance() const { return DisplayableBinding.Instance; }
    const std::string& Name() const { return DisplayableBinding.Definition.Name; }
    const DisplayableOptions& Options() const { return DisplayableBinding.Definition.Options; }

    DisplayableInstanceBinding DisplayableBinding;
    Boxed Data;
    /// Of a saved screen, from bottom to top.
    std::vector<Ref<DisplayableData>> OpenedWindows;
};

/// From bottom to top.
using DisplayableList = std::vector<Ref<DisplayableData>>;

class WindowSubsystem {
public:
    void AcknowledgeWindow(DisplayableInstanceBinding binding, Boxed data);
    /// True when the window below has to be transitioned in again.
    bool GoToPreviousWindow();
    /// The screen is changing: forgets its windows, and gives those that a return to it would bring back.
    DisplayableList ExportWindows();
    Task<> DisplayAcknowledgedWindows(Ref<TransitionInfo> info);

    Ref<DisplayableData> PeekPreviousWindow() const { return checkpoints.empty() ? nullptr : checkpoints.back(); }
    const Ref<DisplayableData>& AcknowledgedWindow() const { return acknowledged; }
    const DisplayableList& CurrentlyDisplayedWindows() const { return displayed; }
    Ref<DisplayableData> TopDisplayed() const { return displayed.empty() ? nullptr : displayed.back(); }

    GlobalNavigationSettings Settings;

private:
    Task<> UnloadAll(Ref<TransitionInfo> info);
    Task<> Load(Ref<DisplayableData> window, Ref<TransitionInfo> info);

    DisplayableList checkpoints;
    Ref<DisplayableData> acknowledged;
    DisplayableList displayed;
    std::deque<Ref<DisplayableData>> toBeLoaded;
    std::deque<Ref<DisplayableData>> toBeUnloaded;
    bool screenChanged = false;
};

class ScreenSubsystem {
public:
    explicit ScreenSubsystem(WindowSubsystem& windows) : windows(windows) {}

    /// `isCheckpoint` marks a return, which does not save the screen that it leaves.
    void AcknowledgeScreen(DisplayableInstanceBinding binding, Boxed data, DisplayableList openedWindows = {},
                           bool isCheckpoint = false);
    /// Takes the top checkpoint and acknowledges it again with its windows.
    void GoToPreviousScreen();
    Task<> DisplayAcknowledgedScreen(Ref<TransitionInfo> info);

    /// Where a return to the last checkpoint leads; none when there is no way back.
    Ref<DisplayableData> GetPreviousCheckpointDisplayable() const;
    Ref<DisplayableData> GetFirstCheckpoint() const { return checkpoints.empty() ? nullptr : checkpoints.front(); }
    const Ref<DisplayableData>& AcknowledgedScreen() const { return acknowledged; }
    const Ref<DisplayableData>& CurrentlyDisplayedScreen() const { return displayed; }

private:
    WindowSubsystem& windows;
    DisplayableList checkpoints;
    Ref<DisplayableData> acknowledged;
    Ref<DisplayableData> displayed;
};

}  // namespace Quorvel
