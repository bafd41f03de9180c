/*
 * Holds the parts of the handle that need the manager's full definition. Component operations
 * reach their list through ListByKey and so through EntityManager, which is where None is refused.
 */
#include "ecs/Entity.h"

#include "ecs/IEntityManager.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Quorvel {

std::function<std::string(Entity)> Entity::customDescriptionGetter = &Entity::DefaultDescriptionGetter;

std::string Entity::DefaultDescriptionGetter(Entity entity) {
    return entity.IsNone() ? "None" : Format("Entity {0}", entity.id);
}

std::string Entity::ToString() const {
    // Calling an empty function would throw, so clearing the getter brings back the default text.
    return customDescriptionGetter ? customDescriptionGetter(*this) : DefaultDescriptionGetter(*this);
}

bool Entity::Exists() const {
    // Equality includes the version: once slot 5 is reused at version 3, a handle of version 2 no
    // longer matches.
    return !IsNone() && manager && manager->GetEntity(id) == *this;
}

IEntityManager& Entity::EntityManager() const {
    if (IsNone()) throw InvalidOperationException("No operations allowed on Entity None");
    if (!manager) Detail::ThrowNullReference();
    return *manager;
}

Entity Entity::MarkForDeletion() const {
    return Add<DestroyedComponent>();
}

IComponentList& Entity::ListByKey(const TypeKey& type) const {
    return EntityManager().GetList(type);
}

bool Entity::TryRemoveByKey(const TypeKey& type, const std::function<void()>& callback) const {
    // Without this, ListByKey would throw for None.
    if (IsNone()) return false;

    // The callback may move the component that this handle is a field of.
    const Entity entity = *this;
    IComponentList& list = ListByKey(type);
    if (!list.Contains(entity)) return false;

    // From here on only the locals `entity` and `list` are used, not the handle itself.
    if (callback) callback();
    list.Remove(entity);
    return true;
}

void Entity::ThrowMissing(const TypeKey& type) const {
    throw KeyNotFoundException(
        Format("Accessing nonexistent component {0} on the entity {1}: {2}", type.Name(), id, ToString()));
}

}  // namespace Quorvel
