// The managers of the game: components that the root initialises one after another, and that register themselves in
// the CommonLocator when it does.
#pragma once

#include "runtime/Task.h"

namespace Quorvel {

class IManager : public virtual Object {
public:
    virtual Task<> Initialize() { return CompletedTask(); }
    virtual Task<> OnReload() { return CompletedTask(); }
};

/// The root's offer to start the game over, by calling every manager's OnReload.
class IGameReloader : public virtual Object {
public:
    virtual Task<> Reload() = 0;
};

}  // namespace Quorvel
