// The registry of one world. Whoever starts the world keeps it, and disposes it between frames to end the world: that
// cancels the world's tasks, tells every service, and lets go of them in the reverse of their order of registration.
#pragma once

#include "ecs/IConfigurator.h"

namespace Quorvel {

class Configurator final : public IConfigurator {
public:
    static Ref<IConfigurator> Create();

    Configurator();
    ~Configurator() override;

    void Dispose() override;
    TaskScope* GetTaskScope() const override { return scope.Get(); }

    void InjectWithMethod(Object& target, const std::any& extraParam) override;
    void InjectProperties(Object& target) override;
    void InjectAll() override;

    Detail::ServicePointer FindByKey(const TypeKey& type) const override;
    void RegisterByKey(const TypeKey& type, void* address, Ref<IECSService> service) override;

private:
    struct Registration {
        const TypeKey* Type;
        void* Address;
        Ref<IECSService> Service;
    };

    const Registration* Find(const TypeKey& type) const;
    Ref<Object> FindByFullName(std::string_view fullName);

    std::vector<Registration> services;  // Without the registry itself, which would keep itself alive.
    Ref<TaskScope> scope;
};

}  // namespace Quorvel
