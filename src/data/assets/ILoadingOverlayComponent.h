// The loading cover: a progress bar, a status line and the version label. The start-up counts its steps on it, and
// the bundle downloader shows it while it downloads and feeds it byte counts. Found through the CommonLocator.
#pragma once

#include <string>
#include <vector>

#include "runtime/Task.h"

namespace Quorvel {

class ILoadingOverlayComponent : public virtual Object {
public:
    /// Resolves to the overlay itself.
    virtual Task<Ref<ILoadingOverlayComponent>> Show(bool useFade) = 0;
    /// Clears the counts; the bar keeps its target.
    virtual void Hide() = 0;
    /// Counts each task as a finished unit when it ends, well or not, and shows the texts over equal segments of the
    /// list. Returns at once.
    virtual void TrackOnCompleted(const std::vector<Task<>>& preload, const std::vector<std::string>& texts) = 0;
    /// A duration above 1 s fills the bar towards the unit's end while the task runs. Gives the task's result.
    template <class T>
    Task<T> TrackOnCompleted(Task<T> task, std::string text, float duration) {
        co_await TrackTimed(Finished(task), std::move(text), duration);
        co_return task.Result();
    }
    virtual Task<> TrackTimed(Task<> task, std::string text, float duration) = 0;
    /// A task that fails is not counted, and its error passes through.
    virtual Task<> TrackOnCompleted(Task<> task, std::string text) = 0;
    /// Ends once the bar's target is full, however far the bar itself still is.
    virtual Task<> IsProgressBarDone() = 0;
    /// Shows the fraction at once; call it once the total is known.
    virtual void SetProgress(int64_t bytesDownloaded, int64_t bytesTotal, std::string text) = 0;
    virtual void AddToTotalTasks(int32_t count) = 0;
    virtual void AddToTotalTasks() = 0;
    virtual void AddToTasksDone() = 0;
    virtual void SetText(std::string text) = 0;
    virtual void SetVariant() = 0;

private:
    template <class T>
    static Task<> Finished(Task<T> task) {
        co_await task;
    }
};

}  // namespace Quorvel
