// How screens and windows, together "displayables", are opened and left; find both interfaces with CommonLocator.
// A displayable goes by the short name of its class, so opening one needs no include. Main thread only.
#pragma once

#include "runtime/Boxed.h"
#include "ui/navigation/Fwd.h"

namespace Quorvel {

enum class ViewVortexState { Idle, Transitioning, PostTransitioning, ForwardTransitioning };
ENUM_NAMES(ViewVortexState, Idle, Transitioning, PostTransitioning, ForwardTransitioning);

/// Holds one request, the latest, until the running or next transition ends.
class IDisplayableQueue {
public:
    virtual void QueueReturnToLastCheckpoint(Boxed data) = 0;
    virtual void QueueReturnToFirstCheckpoint(Boxed data) = 0;
    virtual void QueueDisplayable(std::string name, Boxed data) = 0;
    /// Starts the waiting request; false when there is none.
    virtual bool CheckAndShowDisplayable() = 0;

protected:
    ~IDisplayableQueue() = default;
};

/// Requests run on their own. One made while the state is Transitioning is logged and dropped.
class IViewVortexManager : public virtual Object {
public:
    void ShowDisplayable(std::string name, Boxed data = {}) { RequestShow(std::move(name), std::move(data)); }
    /// T may be only declared.
    template <class T>
    void ShowDisplayable(Boxed data = {}) {
        RequestShow(NameOf<T>(), std::move(data));
    }
    /// "Home/Shop=gems": the last name is shown, and those before it become its history.
    virtual void ShowDisplayableUrl(std::string url) = 0;

    virtual bool IsRegistered(std::string_view name) const = 0;
    virtual ViewVortexState State() const = 0;
    /// The top window, else the screen, else none.
    virtual Ref<IDisplayable> GetDisplayedDisplayable() const = 0;
    /// Empty when nothing is displayed.
    virtual std::string GetDisplayedName() const = 0;
    virtual IDisplayableQueue& Queue() = 0;
    /// Destroys every view, shown or pooled. The history stays.
    virtual void Clear() = 0;

protected:
    virtual void RequestShow(std::string name, Boxed data) = 0;
};

class ICheckpointManager : public virtual Object {
public:
    /// Closes the top window, or goes back to the screen before with the windows that were open on it. Data replaces
    /// what the target was shown with.
    virtual void ReturnToLastCheckpoint(Boxed data = {}) = 0;
    /// Goes back to the bottom of the history, without its windows.
    virtual void ReturnToFirstCheckpoint(Boxed data = {}) = 0;
};

}  // namespace Quorvel
