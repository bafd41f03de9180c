/*
 * Holds at most one request, since each new one empties all three slots before it fills its own.
 * Serving takes the request out and hands it to the navigation manager or the checkpoint manager,
 * and the result tells the caller whether anything was waiting.
 */
#include "ui/navigation/DisplayableQueue.h"

#include "ui/navigation/ViewVortexManager.h"

namespace Quorvel {

void DisplayableQueue::Empty() {
    queuedDisplayable.reset();
    queuedReturnToLast.reset();
    queuedReturnToFirst.reset();
}

void DisplayableQueue::QueueReturnToLastCheckpoint(Boxed data) {
    Empty();
    queuedReturnToLast = QueuedCheckpointDisplayable{std::move(data)};
}

void DisplayableQueue::QueueReturnToFirstCheckpoint(Boxed data) {
    Empty();
    queuedReturnToFirst = QueuedCheckpointDisplayable{std::move(data)};
}

void DisplayableQueue::QueueDisplayable(std::string name, Boxed data) {
    Empty();
    queuedDisplayable = QueuedDisplayable{std::move(name), std::move(data)};
}

bool DisplayableQueue::CheckAndShowDisplayable() {
    // The slot is emptied before the call, so a request queued while the call runs is not wiped
    // afterwards.
    if (auto request = std::exchange(queuedDisplayable, std::nullopt)) {
        viewVortexManager.StartShow(std::move(request->ToType), std::move(request->Data));
        return true;
    }
    if (auto request = std::exchange(queuedReturnToLast, std::nullopt)) {
        checkpointManager.ReturnToLastCheckpoint(std::move(request->Data));
        return true;
    }
    if (auto request = std::exchange(queuedReturnToFirst, std::nullopt)) {
        checkpointManager.ReturnToFirstCheckpoint(std::move(request->Data));
        return true;
    }
    return false;
}

}  // namespace Quorvel
