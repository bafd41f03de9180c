// The navigation that a screen or window lends to its panels, buttons and widgets.
#pragma once

#include "runtime/Boxed.h"
#include "runtime/Task.h"

namespace Quorvel {

class IDisplayableSwitcher : public virtual Object {
public:
    /// By registered name. The task does not wait for the transition.
    Task<> ShowDisplayable(std::string name, Boxed data = {}) { return SwitchTo(std::move(name), std::move(data)); }
    /// TState may be only declared.
    template <class TState>
    Task<> ShowDisplayable(Boxed data = {}) {
        return SwitchTo(NameOf<TState>(), std::move(data));
    }

protected:
    virtual Task<> SwitchTo(std::string name, Boxed data) = 0;
};

/// A panel or a window's view.
class IUiElement : public virtual Object {
public:
    virtual Task<> Show() = 0;
    virtual Task<> Hide() = 0;
};

}  // namespace Quorvel
