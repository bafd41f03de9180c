/*
 * Builds a filter that rejects an entity held by any of the given lists, which must outlive it.
 */
#include "ecs/Queries.h"

namespace Quorvel {

InclusionFilter Detail::ExcludeAll(std::vector<const IComponentList*> lists) {
    return [lists = std::move(lists)](int32_t entityId) {
        return std::ranges::none_of(lists, [&](const IComponentList* list) { return list->Contains(entityId); });
    };
}

}  // namespace Quorvel
