// A world's entities and their component lists. Main thread only, like everything in this module.
#pragma once

#include <optional>
#include <span>

#include "ecs/ComponentStorage.h"

namespace Quorvel {

class QueryBufferPools;

struct IEntityManagerActivity {
    Event<Entity> OnEntityCreated;
    /// Raised with the old handle, after the components are gone.
    Event<Entity> OnEntityDestroyed;
};

class IEntityManager : public virtual IECSService, public IEntityManagerActivity {
public:
    virtual int32_t EntityCapacity() const = 0;
    /// Keeps the last fresh slot back for CreateEntity.
    virtual bool CanCreateEntity() const = 0;
    /// Gives None when CanCreateEntity is false.
    virtual bool TryCreateEntity(Entity& entity) = 0;
    /// Takes the slot freed last. Throws IndexOutOfRangeException when there is none.
    virtual Entity CreateEntity() = 0;
    /// Asks for the memory that the next CreateEntity and the additions of its components to these lists would touch,
    /// and returns at once: a wave's demons take the slots that the last crowd's bodies freed, whose entries rested
    /// out of the cache.
    virtual void AskAheadForNextEntity(std::span<const IComponentList* const> lists) const = 0;
    /// The handle in that slot; for a slot that is not in use, one that does not exist. Throws for an id out of range.
    virtual Entity GetEntity(int32_t entityId) const = 0;

    /// Ignores an entity that is gone already. During any pass it throws and changes nothing.
    virtual void DeleteEntity(Entity entity) = 0;
    virtual void DeleteEntities(std::span<const int32_t> entitiesToDelete) = 0;

    /// Makes the list of a common component and registers it as the service ComponentList<T>.
    template <IComponent T>
    ComponentList<T>& CreateComponentList(std::optional<int32_t> overrideDataSize = {}) {
        return Adopt<T>(
            Make<SparseSetComponentList<T>>(ListName<T>(), NextComponentId(), EntityCapacity(), overrideDataSize));
    }
    /// The same for a component that few entities hold, with room for `capacity` of them from the start.
    template <IComponent T>
    ComponentList<T>& CreateSmallComponentList(size_t capacity = SmallComponentList<T>::InitialCapacity) {
        return Adopt<T>(Make<SmallComponentList<T>>(ListName<T>(), NextComponentId(), capacity));
    }

    /// Throws KeyNotFoundException before the list is created.
    template <IComponent T>
    ComponentList<T>& GetListFor() const {
        return static_cast<ComponentList<T>&>(GetList(TypeKey::Of<T>()));
    }
    template <IComponent T>
    bool Contains() const {
        return FindList(TypeKey::Of<T>()) != nullptr;
    }
    IComponentList& GetList(const TypeKey& component) const;

    /// The lists that hold a component of the entity, in the order they were created.
    virtual std::vector<IComponentList*> GetAllComponentsOnEntity(Entity entity) const = 0;
    virtual QueryBufferPools& QueryBuffers() = 0;
    /// The scheduler calls this when a frame ends.
    virtual void ReleaseRetiredStorage() = 0;

protected:
    virtual IComponentList* FindList(const TypeKey& component) const = 0;
    virtual int32_t NextComponentId() const = 0;
    virtual void AddList(const TypeKey& component, const TypeKey& service, IComponentList& list, void* typedList) = 0;

private:
    template <class T>
    static std::string ListName() {
        return TypeKey::Of<T>().Name() + "List";
    }
    template <class T>
    ComponentList<T>& Adopt(const Ref<ComponentList<T>>& list) {
        AddList(TypeKey::Of<T>(), TypeKey::Of<ComponentList<T>>(), *list, list.Get());
        return *list;
    }
};

}  // namespace Quorvel
