// The store's in-app rating prompt, as a routine that the frame's routine runner advances.
#pragma once

#include "platform/scene/Routine.h"
#include "platform/services/PlatformServices.h"

namespace Quorvel {

class IPluginWrap : public virtual Object {
public:
    virtual Routine ShowRateMe() = 0;
};

/// Asks the store for a review flow and, when it may, launches it. The caller does not learn whether a prompt showed.
class AndroidStorePlugin final : public IPluginWrap {
public:
    Routine ShowRateMe() override { return Run(this); }

private:
    /// The routine keeps the plug-in alive.
    static Routine Run(Ref<AndroidStorePlugin> self);

    Ref<Platform::IReviewFlow> manager;
};

/// For platforms without a store prompt: the routine ends at once.
class DefaultStorePlugin final : public IPluginWrap {
public:
    Routine ShowRateMe() override { co_return; }
};

class PlatformStoreWrap final : public Object {
public:
    PlatformStoreWrap() : plugin(Make<AndroidStorePlugin>()) {}
    explicit PlatformStoreWrap(Ref<IPluginWrap> plugin) : plugin(std::move(plugin)) {}

    Routine ShowRateMe() { return plugin->ShowRateMe(); }

private:
    Ref<IPluginWrap> plugin;
};

}  // namespace Quorvel
