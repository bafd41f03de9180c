// Base of every feature's client side: it owns the feature's facade, and keeps what the server last said.
// The application makes each once, with Make, after the hub and the clock are in the common locator.
#pragma once

#include "communication/AServiceFacade.h"
#include "communication/IApi.h"
#include "framework/core/CommonLocator.h"

namespace Quorvel {

template <std::derived_from<AServiceFacade> TFacade>
class AApi : public virtual IApi {
public:
    void Update() final { OnUpdate(); }
    void OnQuit() override {}
    void OnPause(bool) override {}

protected:
    virtual void OnUpdate() {}
    /// The place to subscribe to the context data that refreshes this API's caches.
    virtual void OnRegisterContextDataActions(TFacade&) {}

    void OnConstructed() override { OnRegisterContextDataActions(*serviceFacade); }

    template <class T>
    static Ref<T> ResolveDependency() {
        return CommonLocator::Get<T>();
    }
    template <class T>
    static void RegisterDependency(Ref<T> dependency) {
        CommonLocator::Register<T>(std::move(dependency));
    }

    const Ref<TFacade> serviceFacade = Make<TFacade>();
};

}  // namespace Quorvel
