// Makes an object of a type that is known only at run time, through its description.
#pragma once

#include <span>

#include "runtime/TypeInfo.h"

namespace Quorvel::InstanceFactory {

/// Only a server may pass arguments, which go to the described constructor; and only there does a class with no
/// parameterless constructor give none instead of an error. Errors of construction carry the details TRACE and TYPE.
Ref<Object> Create(const TypeInfo& type, std::span<const Ref<Object>> arguments = {});

template <class T>
Ref<T> Create(std::span<const Ref<Object>> arguments = {}) {
    return Cast<T>(Create(TypeOf<T>(), arguments));
}

}  // namespace Quorvel::InstanceFactory
