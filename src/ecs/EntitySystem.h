// The bases of systems. The scheduler owns a system, and the world outlives it.
#pragma once

#include "ecs/IRunContext.h"
#include "ecs/Queries.h"

namespace Quorvel {

class AEntitySystem : public WorldMember {
public:
    virtual void Run() = 0;

    IEntityManager& Manager() const { return runContext.Manager(); }

protected:
    explicit AEntitySystem(IRunContext& runContext) : runContext(runContext) { JoinWorldOf(runContext); }

    float DeltaTime() const { return runContext.DeltaTime(); }
    float TotalTime() const { return runContext.TotalTime(); }
    Entity GetEntity(int32_t entityId) const { return Manager().GetEntity(entityId); }

    IRunContext& runContext;
};

/// A system that does one thing to every entity that holds all of its component types.
template <class... T>
class ACommonEntitySystem : public AEntitySystem {
public:
    void Run() override {
        if (exclusionSystemFilter && exclusionSystemFilter()) return;
        queryView.Run([this](int32_t entityId, Stored<T>&... components) { RunMethod(entityId, components...); });
    }

protected:
    /// While `exclusionSystemFilter` is true the whole run is skipped.
    explicit ACommonEntitySystem(IRunContext& runContext, InclusionFilter inclusionFilter = {},
                                 std::function<bool()> exclusionSystemFilter = {})
        : AEntitySystem(runContext),
          exclusionSystemFilter(std::move(exclusionSystemFilter)),
          queryView(runContext.Manager(), std::move(inclusionFilter)) {}

    /// Components of the system's own types are added and removed with LateAdd and LateRemove here.
    virtual void RunMethod(int32_t entityId, Stored<T>&... components) = 0;

private:
    std::function<bool()> exclusionSystemFilter;
    QueryView<T...> queryView;
};

}  // namespace Quorvel
