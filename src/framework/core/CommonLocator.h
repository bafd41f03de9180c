// How game code finds its services. A missing service is logged and answered with none. It works with or without a
// running application: objects registered before there is one stay in a cache that wins over the application's own.
//
//     CommonLocator::Register<IGearApi>(Make<GearApi>());
//     const auto gear = CommonLocator::Get<IGearApi>();
#pragma once

#include <functional>
#include <typeinfo>

#include "runtime/Object.h"

namespace Quorvel {

/// Marks a service of which a process has one.
class ISingleton : public virtual Object {};

class CommonLocator {
public:
    template <class TObject>
    static Ref<TObject> Get() {
        return Cast<TObject>(Get(typeid(TObject)));
    }

    /// As Get, but a missing service is not logged.
    template <class TObject>
    static Ref<TObject> TryGet() {
        return Cast<TObject>(Find(typeid(TObject)).Instance);
    }

    /// True when TObject is registered, even as none.
    template <class TObject>
    static bool TryGet(Ref<TObject>& reference) {
        const Lookup found = Find(typeid(TObject));
        reference = Cast<TObject>(found.Instance);
        return found.Registered;
    }

    /// Replaces any earlier registration of TObject.
    template <class TObject>
    static void Register(Ref<TObject> reference) {
        Register(typeid(TObject), reference.GetObject());
    }

    /// False when TObject is registered already. In a running application the factory runs at the first request.
    template <class TObject, class Factory>
    static bool TryRegister(Factory factory) {
        return TryRegister(typeid(TObject), std::function<Ref<Object>()>(std::move(factory)));
    }

    /// Forgets what was registered while there was no application.
    static void Reset();

    static Ref<Object> Get(const std::type_info& type);
    static void Register(const std::type_info& type, Ref<Object> reference);
    static bool TryRegister(const std::type_info& type, std::function<Ref<Object>()> factory);

private:
    struct Lookup {
        Ref<Object> Instance;
        bool Registered = false;
    };

    static Lookup Find(const std::type_info& type);
};

}  // namespace Quorvel
