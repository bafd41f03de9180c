// The display queue: the one request, a show or a return, that a displayable made while it was busy. The navigation
// manager owns it and serves it when its running transition ends, so a request made while the manager is idle waits
// for the next one.
#pragma once

#include <optional>
#include <string>

#include "ui/navigation/IViewVortexManager.h"

namespace Quorvel {

class DisplayableQueue final : public IDisplayableQueue {
public:
    struct QueuedDisplayable {
        std::string ToType;
        Boxed Data;
    };
    struct QueuedCheckpointDisplayable {
        Boxed Data;
    };

    DisplayableQueue(ViewVortexManager& viewVortexManager, ICheckpointManager& checkpointManager)
        : viewVortexManager(viewVortexManager), checkpointManager(checkpointManager) {}
    DisplayableQueue(const DisplayableQueue&) = delete;

    // Each of these replaces whatever waited, of any kind.
    void QueueReturnToLastCheckpoint(Boxed data) override;
    void QueueReturnToFirstCheckpoint(Boxed data) override;
    void QueueDisplayable(std::string name, Boxed data) override;
    /// A show comes before a return to the last checkpoint, and that before one to the first.
    bool CheckAndShowDisplayable() override;
    bool IsEmpty() const { return !queuedDisplayable && !queuedReturnToLast && !queuedReturnToFirst; }

private:
    void Empty();

    ViewVortexManager& viewVortexManager;
    ICheckpointManager& checkpointManager;
    std::optional<QueuedDisplayable> queuedDisplayable;
    std::optional<QueuedCheckpointDisplayable> queuedReturnToLast;
    std::optional<QueuedCheckpointDisplayable> queuedReturnToFirst;
};

}  // namespace Quorvel
