#include "ecs/EntityManager.h"

#include <bit>

#include "ecs/IConfigurator.h"
#include "runtime/Format.h"

namespace Quorvel {

IComponentList& IEntityManager::GetList(const TypeKey& component) const {
    IComponentList* list = FindList(component);
    if (!list) throw KeyNotFoundException(Format("Unrecognized component {0}", component.FullName()));
    return *list;
}

EntityManager::EntityManager(IConfigurator& configurator, int32_t capacity)
    : configurator(configurator),
      memberships(Detail::RequireListSize(capacity) * MembershipWords),
      entities(Detail::RequireListSize(capacity), Entity(0, 0, nullptr)) {
    deleting.reserve(entities.size());
}

bool EntityManager::CanCreateEntity() const {
    return destroyedId != INVALID_ID || waterMark < EntityCapacity() - 1;
}

bool EntityManager::TryCreateEntity(Entity& entity) {
    entity = CanCreateEntity() ? CreateEntity() : Entity::None;
    return !entity.IsNone();
}

Entity EntityManager::CreateEntity() {
    const bool isFresh = destroyedId == INVALID_ID;
    const int32_t id = isFresh ? waterMark : destroyedId;
    const Entity slot = GetEntity(id);
    if (isFresh) {
        ++waterMark;
    } else {
        destroyedId = slot.id;
    }

    const Entity entity(id, slot.version, this);
    entities[id] = entity;
    OnEntityCreated.Raise(entity);
    return entity;
}

void EntityManager::AskAheadForNextEntity(std::span<const IComponentList* const> lists) const {
    // The slot that CreateEntity takes, which also names the one freed before it.
    const int32_t id = destroyedId == INVALID_ID ? waterMark : destroyedId;
    if (id < 0 || id >= EntityCapacity()) return;
    __builtin_prefetch(&entities[static_cast<size_t>(id)], 1);
    for (const IComponentList* list : lists) list->AskAheadForAddition(id);
}

Entity EntityManager::GetEntity(int32_t entityId) const {
    if (entityId < 0 || entityId >= EntityCapacity()) {
        throw IndexOutOfRangeException(Format("There is no entity slot {0} among {1}.", entityId, EntityCapacity()));
    }
    return entities[entityId];
}

bool EntityManager::IsLive(int32_t entityId) const {
    return GetEntity(entityId).id == entityId && entityId < waterMark;
}

void EntityManager::DeleteEntity(Entity entity) {
    if (!IsLive(entity.id) || entities[entity.id] != entity) return;
    for (const auto& list : componentLists) list->RequireRemovable();
    DeleteLiveEntity(entity);
}

template <typename Visit>
bool EntityManager::VisitMarkedLists(const uint64_t* marks, Visit visit) const {
    for (size_t i = 0; i < componentLists.size(); ++i) {
        if (i < MarkedLists) {
            i = NextMarked(marks, i);
            if (i >= componentLists.size()) break;
        }
        if (!visit(i)) return false;
    }
    return true;
}

void EntityManager::AddMarks(uint64_t* held, int32_t id) const {
    const uint64_t* marks = memberships.data() + static_cast<size_t>(id) * MembershipWords;
    for (size_t word = 0; word < MembershipWords; ++word) held[word] |= marks[word];
}

void EntityManager::DeleteLiveEntity(Entity entity) {
    entities[entity.id] = Entity(destroyedId, static_cast<int16_t>(entity.version + 1), this);
    destroyedId = entity.id;
    // By index: a removal handler may create a list. The lists belong to the manager and live as long as it does; each
    // was found removable for the whole deletion before it began, so those that do not hold the entity, most of them,
    // are passed over here without a call.
    // Among the marked lists, from one mark to the next, read afresh after each removal: a handler may add the
    // entity's component to a later list, or remove one, as it could before the marks.
    const uint64_t* marks = memberships.data() + static_cast<size_t>(entity.id) * MembershipWords;
    VisitMarkedLists(marks, [&](size_t i) {
        IComponentList& list = *componentLists[i].GetEvenIfDestroyed();
        if (list.Count() > 0 && list.Contains(entity.id)) list.Remove(entity);
        return true;
    });
    OnEntityDestroyed.Raise(entity);
}

void EntityManager::DeleteEntities(std::span<const int32_t> entitiesToDelete) {
    // Checked once for the whole batch: no removal handler can leave a list in the middle of a pass over it.
    if (entitiesToDelete.empty()) return;
    for (const auto& list : componentLists) list->RequireRemovable();
    // A crowd's bodies go together: list by list, each list's entries and the end that fills their gaps are read once
    // for all of them, where one entity after another read every list afresh for each.
    if (entitiesToDelete.size() > 1 && CanDeleteListByList(entitiesToDelete)) return DeleteListByList(entitiesToDelete);
    for (const int32_t id : entitiesToDelete) {
        if (IsLive(id)) DeleteLiveEntity(entities[id]);
    }
}

bool EntityManager::CanDeleteListByList(std::span<const int32_t> entitiesToDelete) const {
    if (OnEntityDestroyed.HasHandlers()) return false;
    uint64_t held[MembershipWords] = {};
    for (const int32_t id : entitiesToDelete) {
        // One entity after another fails at that id, having deleted those before it.
        if (id < 0 || id >= EntityCapacity()) return false;
        AddMarks(held, id);
    }
    return VisitMarkedLists(held, [&](size_t i) {
        const IComponentList& list = *componentLists[i].GetEvenIfDestroyed();
        return list.Count() == 0 || list.RemovalsCanBeBatched();
    });
}

void EntityManager::DeleteListByList(std::span<const int32_t> entitiesToDelete) {
    deleting.clear();
    uint64_t held[MembershipWords] = {};
    for (const int32_t id : entitiesToDelete) {
        // An id given twice is deleted once.
        if (!IsLive(id)) continue;
        const Entity entity = entities[id];
        deleting.push_back(entity);
        entities[id] = Entity(destroyedId, static_cast<int16_t>(entity.version + 1), this);
        destroyedId = id;
        AddMarks(held, id);
    }
    VisitMarkedLists(held, [&](size_t i) {
        IComponentList& list = *componentLists[i].GetEvenIfDestroyed();
        for (const Entity entity : deleting) {
            if (list.Count() > 0 && list.Contains(entity.id)) list.Remove(entity);
        }
        return true;
    });
    deleting.clear();
}

std::vector<IComponentList*> EntityManager::GetAllComponentsOnEntity(Entity entity) const {
    std::vector<IComponentList*> holders;
    if (entity.IsNone()) return holders;

    for (const auto& list : componentLists) {
        if (list->Contains(entity)) holders.push_back(list.Get());
    }
    return holders;
}

void EntityManager::ReleaseRetiredStorage() {
    // Only the lists that removed or grew since the last release: the others, most of them, are not read. By index,
    // as a value freed here may end an object whose destruction removes a component from a list, which then files
    // itself again and is released in this same pass.
    for (size_t i = 0; i < retiring.size(); ++i) retiring[i]->ReleaseRetiredStorage();
    retiring.clear();
}

IComponentList* EntityManager::FindList(const TypeKey& component) const {
    const size_t index = component.Index();
    return index < listsByType.size() ? listsByType[index] : nullptr;
}

size_t EntityManager::NextMarked(const uint64_t* marks, size_t from) {
    for (size_t word = from / 64; word < MembershipWords; ++word) {
        const uint64_t ahead = marks[word] & (~uint64_t{0} << (word == from / 64 ? from % 64 : 0));
        if (ahead) return word * 64 + static_cast<size_t>(std::countr_zero(ahead));
    }
    // The lists beyond the marked ones, if any, are each asked.
    return MarkedLists;
}

void EntityManager::AddList(const TypeKey& component, const TypeKey& service, IComponentList& list, void* typedList) {
    if (FindList(component)) throw ArgumentException("There is a list for " + component.Name() + " already.");

    configurator.RegisterByKey(service, typedList, &list);
    const size_t index = componentLists.size();
    componentLists.emplace_back(&list);
    if (index < MarkedLists) {
        list.MarkMembersIn(memberships.data() + index / 64, MembershipWords, static_cast<uint32_t>(entities.size()),
                           uint64_t{1} << (index % 64));
    }
    // Room for each list to file itself once, so that filing takes nothing from the heap in a frame.
    retiring.reserve(componentLists.size());
    list.FileRetiringIn(&retiring);
    listsByType.resize(std::max(listsByType.size(), component.Index() + 1));
    listsByType[component.Index()] = &list;
}

}  // namespace Quorvel
