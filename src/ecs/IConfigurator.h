// A world's own services, one for each type, and the maker of objects that need them. It owns its services until it
// is disposed, so they may point at one another plainly. A service is found only under the type it was registered as.
#pragma once

#include <any>

#include "ecs/ConstructorArguments.h"

namespace Quorvel {

class IConfigurator : public virtual IECSService, public IDisposable {
public:
    /// Throws KeyNotFoundException.
    template <class T>
    Ref<T> Resolve() const {
        Ref<T> service;
        if (!TryResolve(service)) ThrowNoService(TypeKey::Of<T>());
        return service;
    }
    template <class T>
    bool TryResolve(Ref<T>& service) const {
        const Detail::ServicePointer found = FindByKey(TypeKey::Of<T>());
        service = Ref<T>(static_cast<T*>(found.Address), found.Owner);
        return found.Address != nullptr;
    }

    /// Throws ArgumentException when the type has a service already.
    template <std::derived_from<IECSService> T>
    void Register(const std::type_identity_t<Ref<T>>& service) {
        RegisterByKey(TypeKey::Of<T>(), service.Get(), service);
    }

    /// Makes a T. A constructor parameter that is a reference, pointer, Ref or Weak to a registered type gets that
    /// service; every other one gets the next of `extraParams`, and those left over are ignored. Of several
    /// constructors the longest that can be filled is used. Throws ArgumentException when there is none.
    template <class T, class... Extras>
    Ref<T> Create(Extras&&... extraParams) {
        static_assert(!std::is_abstract_v<T>, "An abstract class cannot be created.");
        static_assert(Detail::ConstructorArities<T> != 0, "It needs a public constructor, and no two of one length.");
        T* object = Detail::Construct<T>(*this, extraParams...);
        if (!object) ThrowNoConstructor(TypeKey::Of<T>());

        Ref<T> created(Detail::Adopt{}, object, object);
        Enrol(*object);
        Detail::FinishConstruction(*object);
        return created;
    }

    template <class T, class... Extras>
    Ref<T> CreateAndRegister(Extras&&... extraParams) {
        return CreateAs<T, T>(extraParams...);
    }
    template <class Interface, std::derived_from<Interface> T, class... Extras>
    Ref<T> CreateAndRegister(Extras&&... extraParams) {
        return CreateAs<T, Interface>(extraParams...);
    }
    template <class First, class Second, std::derived_from<Second> T, class... Extras>
    Ref<T> CreateAndRegister(Extras&&... extraParams) {
        return CreateAs<T, First, Second>(extraParams...);
    }

    /// Calls the method that the target's description names with an InjectableAttribute, if there is one. Every
    /// parameter that is no service gets `extraParam`, which must be of exactly its type; pass an object as
    /// Ref<Object>.
    virtual void InjectWithMethod(Object& target, const std::any& extraParam = {}) = 0;
    /// Fills the fields that the target's description marks as Injected.
    virtual void InjectProperties(Object& target) = 0;
    void InjectBoth(Object& target);
    /// InjectBoth for every registration, in order.
    virtual void InjectAll() = 0;

    // What the generic operations rest on. `address` is the service as the type of the key.
    virtual Detail::ServicePointer FindByKey(const TypeKey& type) const = 0;
    virtual void RegisterByKey(const TypeKey& type, void* address, Ref<IECSService> service) = 0;

protected:
    /// Ties the tasks of a WorldMember to this world.
    void Enrol(Object& object) const;

private:
    template <class T, class... Interfaces, class... Extras>
    Ref<T> CreateAs(Extras&... extraParams) {
        Ref<T> service = Create<T>(extraParams...);
        (Register<Interfaces>(service), ...);
        return service;
    }

    [[noreturn]] static void ThrowNoService(const TypeKey& type);
    [[noreturn]] static void ThrowNoConstructor(const TypeKey& type);
};

}  // namespace Quorvel
