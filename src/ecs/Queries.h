// Walks over the entities that hold all of some component types, in the order of the shortest of their lists. While a
// walk lasts those lists take only LateAdd and LateRemove, and no entity can be deleted.
#pragma once

#include <array>
#include <functional>
#include <iterator>
#include <tuple>

#include "ecs/IEntityManager.h"
#include "ecs/QueryPass.h"
#include "runtime/Diagnostics.h"

namespace Quorvel {

/// A stored callback of the shape that queries call.
template <IComponent... T>
using ActionRef = std::function<void(int32_t entityId, Stored<T>&...)>;

/// True keeps the entity. It is asked only about entities that hold every type of the query.
using InclusionFilter = std::function<bool(int32_t entityId)>;

namespace Detail {

/// A callback may change a list that a nested pass has released, so nothing about a list is kept between steps.
/// Inlined beside WalkSparseSets, its calls would make the compiler keep that loop's variables on the stack too.
template <class Action, class... T>
[[gnu::noinline]] void Walk(const IComponentList& driver, const InclusionFilter& filter, Action& action,
                            ComponentList<T>&... lists) {
    for (int32_t position = 0; position < driver.Count(); ++position) {
        const int32_t id = driver.EntityIds()[position];
        [&](auto... at) {
            if ((at | ...) >= 0 && (!filter || filter(id))) action(id, lists.Values().data()[at]...);
        }((sizeof...(T) == 1 ? position : lists.FindIndex(id))...);
    }
}

/// The same over sparse sets with no filter. It makes no call of its own, so the loop can stay in registers.
template <class Action, class... T>
void WalkSparseSets(const IComponentList& driver, Action& action, ComponentList<T>&... lists) {
    for (int32_t position = 0; position < driver.Count(); ++position) {
        const int32_t id = driver.EntityIds().data()[position];
        [&](auto... at) {
            if ((at | ...) >= 0) action(id, lists.Values().data()[at]...);
        }(lists.SparseIndex()[id]...);
    }
}

InclusionFilter ExcludeAll(std::vector<const IComponentList*> lists);

}  // namespace Detail

/// A standing query, made once and run every frame without allocating. Its lists must exist when it is made.
template <class... T>
class QueryView {
public:
    explicit QueryView(IEntityManager& manager, InclusionFilter inclusionFilter = {})
        : lists{&manager.GetListFor<T>()...}, keyArray{TypeOrder()}, inclusionFilter(std::move(inclusionFilter)) {}

    /// Calls `action(entityId, components&...)`. An error ends the walk; it is logged and passed on.
    template <class Action>
    void Run(Action&& action) {
        // Of two lists the first wins a tie; more lists start from the order of the last run.
        if constexpr (sizeof...(T) == 2) keyArray = TypeOrder();
        // Most of a battle's views walk lists that are empty nearly all the time, in every pass of every frame. Such a
        // walk visits nothing, and changes nothing either while no list of it delays or holds changes: then only the
        // order that a walk leaves more lists in is kept.
        if (VisitsNothing()) {
            if constexpr (sizeof...(T) > 2) QueryPass::SortByCount(keyArray);
            return;
        }
        QueryPass pass(keyArray);
        try {
            if (!inclusionFilter && (std::get<ComponentList<T>*>(lists)->SparseIndex() && ...)) {
                Detail::WalkSparseSets(pass.Driver(), action, *std::get<ComponentList<T>*>(lists)...);
            } else {
                Detail::Walk(pass.Driver(), inclusionFilter, action, *std::get<ComponentList<T>*>(lists)...);
            }
        } catch (...) {
            Diagnostics::ReportException(std::current_exception());
            throw;
        }
        pass.Close();
    }

private:
    using KeyArray = std::array<IComponentList*, sizeof...(T)>;

    KeyArray TypeOrder() const { return {std::get<ComponentList<T>*>(lists)...}; }
    bool VisitsNothing() const {
        const auto settled = [](const IComponentList& list) {
            return !list.IsDelayingChanges() && !list.HasQueuedChanges();
        };
        return ((std::get<ComponentList<T>*>(lists)->Count() == 0) || ...) &&
               (settled(*std::get<ComponentList<T>*>(lists)) && ...);
    }

    std::tuple<ComponentList<T>*...> lists;
    KeyArray keyArray;
    InclusionFilter inclusionFilter;
};

/// A query for a range-based loop. It reads nothing until the loop begins, and every loop is a pass of its own.
template <class... T>
class LazyQuery {
public:
    class Iterator {
    public:
        explicit Iterator(const LazyQuery& query)
            : inclusionFilter(query.inclusionFilter),
              lists{&query.manager->GetListFor<T>()...},
              pass(*query.manager, {std::get<ComponentList<T>*>(lists)...}) {
            ++*this;
        }

        /// A RefAccess, or for several types a tuple of them.
        auto operator*() const {
            if constexpr (sizeof...(T) == 1) {
                return RefAccess<T...>(entityId, *std::get<0>(lists));
            } else {
                return std::tuple(RefAccess<T>(entityId, *std::get<ComponentList<T>*>(lists))...);
            }
        }
        Iterator& operator++() {
            while (!finished && nextPosition < pass.Driver().Count()) {
                entityId = pass.Driver().EntityIds()[nextPosition++];
                if (Matches()) return *this;
            }
            finished = true;
            pass.Close();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return finished; }

    private:
        bool Matches() const {
            return (std::get<ComponentList<T>*>(lists)->Contains(entityId) && ...) &&
                   (!inclusionFilter || inclusionFilter(entityId));
        }

        InclusionFilter inclusionFilter;
        std::tuple<ComponentList<T>*...> lists;
        QueryPass pass;
        int32_t nextPosition = 0;
        int32_t entityId = -1;
        bool finished = false;
    };

    LazyQuery(IEntityManager& manager, InclusionFilter inclusionFilter)
        : manager(&manager), inclusionFilter(std::move(inclusionFilter)) {}

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    template <class Predicate>
    int32_t Count(Predicate counts) const {
        int32_t count = 0;
        for (auto match : *this) count += counts(match) ? 1 : 0;
        return count;
    }
    int32_t Count() const {
        return Count([](const auto&) { return true; });
    }

private:
    IEntityManager* manager;
    InclusionFilter inclusionFilter;
};

namespace Queries {

/// Calls `action(entityId, components&...)` for every match.
template <IComponent... T, class Action>
void ForEach(IEntityManager& manager, Action&& action) {
    QueryPass pass(manager, {&manager.GetListFor<T>()...});
    Detail::Walk(pass.Driver(), {}, action, manager.GetListFor<T>()...);
    pass.Close();
}

template <IComponent... T>
LazyQuery<T...> Query(IEntityManager& manager, InclusionFilter inclusionFilter = {}) {
    return {manager, std::move(inclusionFilter)};
}

/// Passes the entities that hold none of the types.
template <IComponent... T>
InclusionFilter CreateExcludeFilter(IEntityManager& manager) {
    return Detail::ExcludeAll({&manager.GetListFor<T>()...});
}

}  // namespace Queries

namespace QueryViews {

template <IComponent... T>
QueryView<T...> GetQueryView(IEntityManager& entityManager, InclusionFilter inclusionFilter = {}) {
    return QueryView<T...>(entityManager, std::move(inclusionFilter));
}

}  // namespace QueryViews
}  // namespace Quorvel
