// The debug menu's memory of the engine's console: the latest lines, from the start of the process, for the console
// section. Lines arrive on whatever thread wrote them, so the list is kept under a lock and handed out as a copy.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/InstanceProvider.h"
#include "runtime/DateTime.h"

namespace Quorvel {

/// One collected line. Type follows the console: Error 0, Assert 1, Warning 2, Log 3, Exception 4.
class DebugLogCellData final : public Object {
public:
    DebugLogCellData(std::string log, std::string stack, int type, Quorvel::DateTime time)
        : Log(std::move(log)), Stack(std::move(stack)), Type(type), DateTime(time) {}

    const std::string Log;
    const std::string Stack;
    const int Type;
    /// The row height that the console measured for it; 0 until measured. Main thread only.
    float CellSize = 0;
    const Quorvel::DateTime DateTime;
};

class ILogCollector : public virtual ISingleton {
public:
    using Callback = std::function<void(const Ref<DebugLogCellData>&)>;

    /// A copy, oldest first.
    virtual std::vector<Ref<DebugLogCellData>> Logs() const = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool value) = 0;
    /// The add callback hears each new line on the writing thread; the remove callback is kept and never called.
    virtual void Subscribe(Callback onAdd, Callback onRemove) = 0;
    virtual void Unsubscribe() = 0;
    virtual void HandleLog(const std::string& message, const std::string& stackTrace, int type) = 0;
    virtual void Clear() = 0;
};

class LogCollector final : public ILogCollector {
public:
    static constexpr int DefaultCapacity = 1000;
    /// Dropped at once when the list is full, so that the front is cut once per hundred lines.
    static constexpr int TrimCount = 100;

    LogCollector() : LogCollector(DefaultCapacity) {}
    explicit LogCollector(int capacity) : capacity(capacity) {}

    std::vector<Ref<DebugLogCellData>> Logs() const override;
    bool IsActive() const override { return isActive; }
    void SetIsActive(bool value) override { isActive = value; }
    void Subscribe(Callback onAdd, Callback onRemove) override;
    void Unsubscribe() override;
    void HandleLog(const std::string& message, const std::string& stackTrace, int type) override;
    void Clear() override;

private:
    std::atomic<bool> isActive = true;
    const int capacity;
    mutable std::mutex mutex;
    Callback onAddLog;
    Callback onRemoveLog;
    std::vector<Ref<DebugLogCellData>> logs;
};

}  // namespace Quorvel
