// The options of one cache, and the configuration section "caching" that holds them by cache name. A cache keeps the
// options object it was made with and reads it on every use, so a changed section acts at once.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

#include "framework/core/Configuration.h"
#include "runtime/DateTime.h"

namespace Quorvel {

class CustomTable;

class CacheOptions : public IConfig {
public:
    CacheOptions() = default;
    explicit CacheOptions(TimeSpan expiration, bool slidingExpiration = true, bool disposeDisposable = true,
                          bool enabled = true);

    /// Carried and configurable; the caches themselves do not consult it.
    bool Enabled() const { return enabled; }
    /// How long an entry lives after its last access or store. Zero: a cache made with it never expires anything.
    TimeSpan Expiration() const { return expiration; }
    /// Whether reads move an entry's access time.
    bool SlidingExpiration() const { return slidingExpiration; }
    /// Whether an expired value that can be disposed of is.
    bool DisposeDisposable() const { return disposeDisposable; }

    /// Every key falls back to its default when absent, so an empty table restores the defaults.
    void FillFrom(const CustomTable& table) override;

private:
    std::atomic<bool> enabled{true};
    std::atomic<TimeSpan> expiration{TimeSpan::Zero};
    std::atomic<bool> slidingExpiration{true};
    std::atomic<bool> disposeDisposable{true};
};

/// The section "caching": for each cache name a table of "enabled", "expiration" (a number of milliseconds or a
/// duration text), "slidingExpiration" and "disposeDisposable".
class CachingOptions : public IConfigSection {
public:
    static constexpr char KEY[] = "caching";

    std::string Key() const override { return KEY; }
    /// Refills the options of every name in place; a name that the table no longer holds gets the defaults.
    void FillFrom(const CustomTable& table) override;
    /// The options kept under the name (letter case counts). Without them: `defaultOptions` when given, else new
    /// default options, which are then kept under the name.
    Ref<CacheOptions> Get(const std::string& name, Ref<CacheOptions> defaultOptions = nullptr);

private:
    std::mutex mutex;
    std::unordered_map<std::string, Ref<CacheOptions>> caches;
};

}  // namespace Quorvel
