#include "framework/core/pooling/InstanceFactory.h"

#include <algorithm>

#include "framework/core/ApplicationManager.h"
#include "framework/core/ExceptionExtensions.h"

namespace Quorvel {
namespace {

Ref<Object> CreateWithoutArguments(const TypeInfo& type) {
    if (type.CanCreate()) return type.Create();
    if (ApplicationManager::IsServer()) return nullptr;
    throw ArgumentException("Could not find empty constructor for type '" + type.FullName() + "'!");
}

Ref<Object> CreateWithArguments(const TypeInfo& type, std::span<const Ref<Object>> arguments) {
    if (!ApplicationManager::IsServer()) {
        throw NotSupportedException("Constructor with parameters is not supported " + type.FullName() + "'!");
    }
    const auto accepts = [](const TypeInfo* parameter, const Ref<Object>& argument) {
        return TypeOf(*argument).IsA(*parameter);
    };
    if (std::ranges::equal(type.Dependencies(), arguments, accepts)) return type.Construct(arguments);

    const auto names = Text::Join(",", arguments, [](const auto& argument) { return TypeOf(*argument).FullName(); });
    throw ArgumentException(Format("Did not find constructor for type '{0}' with appropriate argument list: [{1}]!",
                                   type.FullName(), names));
}

}  // namespace

Ref<Object> InstanceFactory::Create(const TypeInfo& type, std::span<const Ref<Object>> arguments) {
    if (type.IsAbstract()) {
        throw ArgumentException("Cannot create instance of abstract or interface '" + type.FullName() + "' type!",
                                "type");
    }
    try {
        return arguments.empty() ? CreateWithoutArguments(type) : CreateWithArguments(type, arguments);
    } catch (const Exception& error) {
        ExceptionExtensions::Include(ExceptionExtensions::IncludeTrace(error), "TYPE", type.FullName());
        throw;
    }
}

}  // namespace Quorvel
