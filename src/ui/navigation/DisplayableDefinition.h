// What the navigation knows of a displayable class. A module declares its own in its Register function:
//
//     DeclareWindow<RewardWindow>();
//     DeclareScreen<MainState>({.IsFirstCheckpoint = true});
#pragma once

#include "runtime/TypeInfo.h"
#include "ui/navigation/Fwd.h"

namespace Quorvel {

enum class DisplayableType { Screen, Window };
ENUM_NAMES(DisplayableType, Screen, Window);

struct CheckpointOptions {
    /// Showing this screen starts a new history.
    bool IsFirstCheckpoint = false;
    /// Nothing leads back to it once it is left for another of its kind.
    bool IgnoreCheckpoint = false;
};

struct DisplayableOptions {
    DisplayableType Type = DisplayableType::Screen;
    CheckpointOptions Checkpoint;
    /// It is ticked under a window too.
    bool UpdateInactive = false;
};

struct DisplayableDefinition {
    template <class T>
    static DisplayableDefinition Of(DisplayableOptions options) {
        return {NameOf<T>(), options, [] { return Ref<IDisplayable>(Make<T>()); }};
    }

    bool IsWindow() const { return Options.Type == DisplayableType::Window; }

    std::string Name;
    DisplayableOptions Options;
    Ref<IDisplayable> (*Create)() = nullptr;
};

/// Every navigation manager of the process knows the displayable from now on. Declaring again replaces it.
void DeclareDisplayable(DisplayableDefinition definition);
/// In the order of declaring.
std::vector<DisplayableDefinition> DeclaredDisplayables();

/// These register the class of the view too.
template <class T>
void DeclareDisplayable(DisplayableOptions options) {
    RegisterTypes<typename T::ViewType>();
    DeclareDisplayable(DisplayableDefinition::Of<T>(options));
}
template <class T>
void DeclareScreen(CheckpointOptions checkpoint = {}) {
    DeclareDisplayable<T>({DisplayableType::Screen, checkpoint});
}
template <class T>
void DeclareWindow(CheckpointOptions checkpoint = {}) {
    DeclareDisplayable<T>({DisplayableType::Window, checkpoint});
}

}  // namespace Quorvel
