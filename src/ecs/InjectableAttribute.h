// Names the method through which a world's registry hands services to an object that it did not construct:
//     type.With(InjectableAttribute::For<&Turret::Connect>({"manager", "range"}));
#pragma once

#include <any>

#include "ecs/IConfigurator.h"

namespace Quorvel {

// Turns a pointer to a member function into a stored injection step. For wraps the method in a
// function without captures, and Inject packs the registry, the target and the extra value into a
// Call and runs it. Invoke then asks that Call for one argument per parameter, which comes from
// the registry or the extra value, and applies the method to the target.
class InjectableAttribute {
public:
    /// The method takes its services as Ref. The names are for error messages.
    template <auto Method>
    static InjectableAttribute For(std::vector<std::string> parameterNames) {
        return InjectableAttribute([](Call& call) { Invoke(call, Method); }, std::move(parameterNames));
    }

    void Inject(IConfigurator& configurator, Object& target, const std::any& extraParam) const {
        Call call{configurator, target, extraParam, parameterNames};
        invoke(call);
    }

private:
    struct Call {
        // For a Ref the registry is asked first. The extra value serves only if it is held as a
        // Ref to Object whose object is exactly of the wanted type, so a derived one does not
        // match. Other parameters match without conversion: an int does not serve a float.
        template <class Parameter>
        Parameter Next() {
            ++taken;
            if constexpr (IsRef<Parameter>) {
                if (Parameter service; configurator.TryResolve(service)) return service;

                using Target = Parameter::ElementType;
                const auto* extra = std::any_cast<Ref<Object>>(&extraParam);
                const Object* object = extra ? extra->Get() : nullptr;
                if (object && typeid(*object) == typeid(Target)) return As<Target>(*extra);
            } else if (const auto* value = std::any_cast<Parameter>(&extraParam)) {
                return *value;
            }
            ThrowUnmatched();
        }
        [[noreturn]] void ThrowUnmatched() const;

        IConfigurator& configurator;
        Object& target;
        const std::any& extraParam;
        const std::vector<std::string>& parameterNames;
        size_t taken = 0;
    };

    InjectableAttribute(void (*invoke)(Call&), std::vector<std::string> parameterNames)
        : invoke(invoke), parameterNames(std::move(parameterNames)) {}

    template <class Owner, class... Parameters>
    static void Invoke(Call& call, void (Owner::*method)(Parameters...)) {
        // The braces fix evaluation from left to right, so arguments are taken in parameter order.
        // Decayed types let the tuple own what a const reference parameter refers to until the
        // call returns.
        std::tuple<Owner&, std::decay_t<Parameters>...> arguments{dynamic_cast<Owner&>(call.target),
                                                                  call.Next<std::decay_t<Parameters>>()...};
        std::apply(method, arguments);
    }

    void (*invoke)(Call&);
    std::vector<std::string> parameterNames;
};

}  // namespace Quorvel
