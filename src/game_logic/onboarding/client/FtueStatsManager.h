// Serves the first-time tutorials their waiting times and their finished flags, and can move the flags that older
// versions kept on the device to the server.
#pragma once

#include <string>
#include <vector>

#include "framework/core/ApplicationManager.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

class IFtueStats : public virtual Object {
public:
    virtual bool IsFinished(const std::string& key) const = 0;
    virtual Task<> SetAsFinished(std::string key) = 0;
    /// In milliseconds, by tutorial key.
    virtual const OrderedMap<std::string, int32_t>& WaitingTimes() const = 0;
};

/// One of the root's managers. Initialize enters it in the common locator.
class FtueStatsManager final : public IFtueStats, public IManager {
public:
    explicit FtueStatsManager(int32_t joystickWaitTime = 2500) : joystickWaitTime(joystickWaitTime) {}

    Task<> Initialize() override;

    bool IsFinished(const std::string& key) const override;
    Task<> SetAsFinished(std::string key) override;
    const OrderedMap<std::string, int32_t>& WaitingTimes() const override { return waitingTimes; }

    /// The device forgets its flags only once the server has them.
    Task<> Migrate();

private:
    const int32_t joystickWaitTime;
    OrderedMap<std::string, int32_t> waitingTimes;
    std::vector<std::string> keysToMigrate;
};

}  // namespace Tarnwick
