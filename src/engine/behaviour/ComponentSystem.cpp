/*
 * Does the type-independent part of the component table: the header's templates turn T into a type
 * index, and these functions search, erase, copy and log.
 */
#include "engine/behaviour/ComponentSystem.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr LogSite Site(const char* member) {
    return {member, "ComponentSystem"};
}

}  // namespace

// Matches the exact type used at registration, so an entry stored under a derived type is not
// found by its base.
Ref<Object> ComponentSystem::Find(std::type_index type) const {
    const auto found = std::ranges::find(components, type, &Entry::Type);
    return found == components.end() ? nullptr : found->Component;
}

void ComponentSystem::Erase(std::type_index type) {
    std::erase_if(components, [type](const Entry& entry) { return entry.Type == type; });
}

// Copying the references lets an action register or unregister while ForEach walks; entries added
// meanwhile wait for the next walk.
std::vector<Ref<Object>> ComponentSystem::Snapshot() const {
    std::vector<Ref<Object>> entries;
    entries.reserve(components.size());
    for (const Entry& entry : components) entries.push_back(entry.Component);
    return entries;
}

void ComponentSystem::Guard(const char* member, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        LogFailure(member, error);
    }
}

void ComponentSystem::LogFailure(const char* member, const std::exception& error) {
    Log::Error(error, {}, {}, {}, Site(member));
}

void ComponentSystem::ThrowNotA(const std::type_info& type) {
    throw InvalidCastException("The entry is not a " + TypeOf(type).FullName() + ".");
}

}  // namespace Quorvel
