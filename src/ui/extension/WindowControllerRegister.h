// Which windows are open and which have finished appearing, by view key, for the tutorial and for screens that wait
// before they open a popup.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace Quorvel {

/// A set of view keys that keeps its room, and the room of each key that leaves it: windows open and close all through
/// a battle, a skill window at every level-up, and their keys come and go with nothing taken from the heap.
class WindowKeys {
public:
    bool contains(std::string_view key) const { return Find(key) != live; }
    void insert(std::string_view key) {
        if (contains(key)) return;
        if (live == keys.size()) keys.emplace_back();
        keys[live++].assign(key);
    }
    void erase(std::string_view key) {
        const size_t found = Find(key);
        if (found == live) return;
        std::swap(keys[found], keys[--live]);
    }
    void clear() { live = 0; }

private:
    size_t Find(std::string_view key) const {
        return static_cast<size_t>(std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(live), key) -
                                   keys.begin());
    }

    /// The first `live` are in the set; the others keep their room for the next.
    std::vector<std::string> keys;
    size_t live = 0;
};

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

    static inline WindowKeys ActiveWindows;
    static inline WindowKeys TransitionInFinishedWindow;
};

enum class WindowChange { TransitionIn, TransitionInFinished, FocusGainedFinished, TransitionOut };

/// The tutorial registers one with CommonLocator, to follow every window.
class IWindowObserver : public virtual Object {
public:
    virtual void OnWindowChange(WindowChange change, const std::string& viewKey) = 0;
};

}  // namespace Quorvel
