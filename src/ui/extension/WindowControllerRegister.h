// Which windows are open and which have finished appearing, by view key, for the tutorial and for screens that wait
// before they open a popup.
#pragma once

#include <set>
#include <string>

#include "runtime/Object.h"

namespace Quorvel {

class WindowControllerRegister {
public:
    static bool IsWindowActive(const std::string& key) { return ActiveWindows.contains(key); }
    static bool IsWindowTransitionInFinished(const std::string& key) {
        return TransitionInFinishedWindow.contains(key);
    }

    static void WindowOpened(const std::string& key) { ActiveWindows.insert(key); }
    static void WindowTransitionInFinished(const std::string& key) { TransitionInFinishedWindow.insert(key); }
    static void WindowClosed(const std::string& key) {
        ActiveWindows.erase(key);
        TransitionInFinishedWindow.erase(key);
    }
    /// Leaves the record of finished transitions.
    static void ClearActiveWindows() { ActiveWindows.clear(); }

    static inline std::set<std::string> ActiveWindows;
    static inline std::set<std::string> TransitionInFinishedWindow;
};

enum class WindowChange { TransitionIn, TransitionInFinished, FocusGainedFinished, TransitionOut };

/// The tutorial registers one with CommonLocator, to follow every window.
class IWindowObserver : public virtual Object {
public:
    virtual void OnWindowChange(WindowChange change, const std::string& viewKey) = 0;
};

}  // namespace Quorvel
