// The part of a query that does not depend on its component types: choosing the list that drives the walk, and
// delaying changes to all its lists while the walk lasts.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "ecs/Fwd.h"

namespace Quorvel {

/// Scratch arrays in which one-off queries sort their lists, reused so that a query allocates nothing.
class QueryBufferPools {
public:
    using Buffer = std::vector<IComponentList*>;

    Buffer Get(size_t size);
    void Return(Buffer buffer);

private:
    std::vector<Buffer>& GetOrCreateStackOfBuffers(size_t size);

    std::vector<std::vector<Buffer>> queryBuffers;  // By length.
};

/// One walk. It is closed on every way out, and only Close passes on an error from applying the changes.
class QueryPass {
public:
    /// Sorts `keyArray` in place; a tie goes to the list that stands first.
    explicit QueryPass(std::span<IComponentList*> keyArray);
    QueryPass(IEntityManager& manager, std::initializer_list<IComponentList*> lists);
    QueryPass(const QueryPass&) = delete;
    ~QueryPass();

    /// The shortest list first, a tie kept in the order given, as a pass orders the lists of its walk.
    static void SortByCount(std::span<IComponentList*> lists);

    /// The shortest list.
    const IComponentList& Driver() const { return *keyArray.front(); }
    /// Applies the delayed changes of every list, even when one of them fails.
    void Close();

private:
    void Open();

    QueryBufferPools* pools = nullptr;
    QueryBufferPools::Buffer borrowed;
    std::span<IComponentList*> keyArray;
};

}  // namespace Quorvel
