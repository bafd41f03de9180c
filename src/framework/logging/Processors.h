// What the two pipelines deliver to. A processor is registered with the application context.
#pragma once

#include <span>
#include <string>

#include "runtime/Task.h"

namespace Quorvel {

class AnalyticsEvent;
class LogMessage;

template <class T>
class IPubSubSubscriber : public virtual IDisposable {
public:
    /// Valid until the task that it was given to has ended; whoever keeps entries copies them.
    using Batch = std::span<const Ref<T>>;

    virtual std::string Key() const = 0;
    virtual Task<> OnProcessAsync(Batch entries) = 0;
};

class ILogProcessor : public virtual IPubSubSubscriber<LogMessage> {};
class IAnalyticsProcessor : public virtual IPubSubSubscriber<AnalyticsEvent> {};

/// Prints "[Diagnostics] 2025-03-02T09:05:03 (WARNING) Client::Send: timeout" for each record.
class DiagnosticsConsoleWriter : public virtual ILogProcessor {
public:
    std::string Key() const override { return "DiagnosticsConsoleWriter"; }
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override {}
};

/// Prints "[Analytics] " and the JSON of each event.
class AnalyticsConsoleWriter : public virtual IAnalyticsProcessor {
public:
    std::string Key() const override { return "AnalyticsConsoleWriter"; }
    Task<> OnProcessAsync(Batch entries) override;
    void Dispose() override {}
};

}  // namespace Quorvel
