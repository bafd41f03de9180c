// A fixed table of entity slots and the component lists that go with it. The world's registry owns it.
#pragma once

#include "ecs/IEntityManager.h"
#include "ecs/QueryPass.h"

namespace Quorvel {

class EntityManager final : public IEntityManager {
public:
    EntityManager(IConfigurator& configurator, int32_t capacity);

    int32_t EntityCapacity() const override { return static_cast<int32_t>(entities.size()); }
    bool CanCreateEntity() const override;
    bool TryCreateEntity(Entity& entity) override;
    Entity CreateEntity() override;
    void AskAheadForNextEntity(std::span<const IComponentList* const> lists) const override;
    Entity GetEntity(int32_t entityId) const override;
    void DeleteEntity(Entity entity) override;
    void DeleteEntities(std::span<const int32_t> entitiesToDelete) override;

    std::vector<IComponentList*> GetAllComponentsOnEntity(Entity entity) const override;
    QueryBufferPools& QueryBuffers() override { return queryBuffers; }
    void ReleaseRetiredStorage() override;

private:
    /// DeleteEntity once every list is known to allow removals.
    void DeleteLiveEntity(Entity entity);
    /// Whether a batch can be deleted list by list with nothing able to tell it from one entity after another: no one
    /// hears of the deletions, and the removal handlers of every list that may hold one of the entities are
    /// self-contained. Every id is a slot.
    bool CanDeleteListByList(std::span<const int32_t> entitiesToDelete) const;
    /// Frees the slots in the order given, then takes the entities out of each list that holds any of them, in the
    /// order given: each list ends as it would one entity after another, and so does the stack of free slots.
    void DeleteListByList(std::span<const int32_t> entitiesToDelete);
    /// The first marked list from `from` on, or MarkedLists when there is none.
    static size_t NextMarked(const uint64_t* marks, size_t from);
    /// Calls `visit` with the index of each list that the marks say may hold an entity, and of every list past the
    /// marked ones, in order, until it answers false; whether it went to the end. The marks and the lists' count are
    /// read afresh at each step, so a visit may change either.
    template <typename Visit>
    bool VisitMarkedLists(const uint64_t* marks, Visit visit) const;
    /// Adds the entity's marks to `held`.
    void AddMarks(uint64_t* held, int32_t id) const;

    static constexpr int32_t INVALID_ID = -1;

    IComponentList* FindList(const TypeKey& component) const override;
    int32_t NextComponentId() const override { return static_cast<int32_t>(componentLists.size()) + 1; }
    void AddList(const TypeKey& component, const TypeKey& service, IComponentList& list, void* typedList) override;
    bool IsLive(int32_t entityId) const;

    IConfigurator& configurator;
    QueryBufferPools queryBuffers;
    std::vector<Ref<IComponentList>> componentLists;
    /// The lists that left something to free since the last release, each once.
    std::vector<IComponentList*> retiring;
    std::vector<IComponentList*> listsByType;  // By TypeKey::Index.
    /// For each entity, a bit for each of the first lists that holds a component of it, set and cleared by the lists:
    /// a deletion visits those, where a battle has a couple of hundred lists and an entity is in a few dozen at most.
    /// Lists beyond them are asked, as all were before.
    static constexpr size_t MembershipWords = 4;
    static constexpr size_t MarkedLists = MembershipWords * 64;
    std::vector<uint64_t> memberships;
    /// The entities of the batch being deleted list by list, with room for every slot.
    std::vector<Entity> deleting;

    /// A live slot holds its entity's handle. A free one holds the id of the next free slot and the version that its
    /// next occupant will have.
    std::vector<Entity> entities;
    int32_t destroyedId = INVALID_ID;  // The top of the stack of free slots.
    int32_t waterMark = 0;             // The slots from here on were never used.
};

}  // namespace Quorvel
