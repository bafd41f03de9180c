/*
 * Keeps console lines in the order they take the lock and passes each new record to the subscribed
 * callback. One mutex guards both the list and the callbacks.
 */
#include "debug/menu/LogCollector.h"

#include "framework/logging/Log.h"

namespace Quorvel {

std::vector<Ref<DebugLogCellData>> LogCollector::Logs() const {
    const std::lock_guard lock(mutex);
    return logs;
}

void LogCollector::Subscribe(Callback onAdd, Callback onRemove) {
    const std::lock_guard lock(mutex);
    onAddLog = std::move(onAdd);
    onRemoveLog = std::move(onRemove);
}

void LogCollector::Unsubscribe() {
    const std::lock_guard lock(mutex);
    onAddLog = nullptr;
    onRemoveLog = nullptr;
}

void LogCollector::HandleLog(const std::string& message, const std::string& stackTrace, int type) {
    if (!isActive) return;
    try {
        const auto record = Make<DebugLogCellData>(message, stackTrace, type, DateTime::Now());
        Callback added;
        {
            const std::lock_guard lock(mutex);
            if (static_cast<int>(logs.size()) >= capacity) {
                // With a capacity of 1000, the line that finds 1000 entries drops the oldest 100
                // and leaves 901 after the push. The min covers capacities below TrimCount.
                logs.erase(logs.begin(), logs.begin() + std::min<size_t>(TrimCount, logs.size()));
            }
            logs.push_back(record);
            added = onAddLog;
        }
        // Runs on a copy after the lock is released, so the callback may call Logs or Unsubscribe
        // without deadlock.
        if (added) added(record);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {.Options = LogWriteOptions::SkipMessageReceivedCallback},
                   LogSite::Current("HandleLog"));
    }
}

void LogCollector::Clear() {
    const std::lock_guard lock(mutex);
    logs.clear();
}

}  // namespace Quorvel
