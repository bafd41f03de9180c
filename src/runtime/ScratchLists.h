// Lists for a pass that needs a copy to walk while what it walks may change, kept from call to call so that a warm
// frame allocates nothing. Each depth of nesting has a list of its own, as a callback of the pass may run it again.
// One thread only: each user keeps its own, in a static of its source file.
#pragma once

#include <memory>
#include <vector>

namespace Quorvel {

template <class T>
class ScratchLists {
public:
    /// The list of one depth, empty; emptied again, and its items released, when the lease ends.
    class Lease {
    public:
        explicit Lease(ScratchLists& owner) : owner(owner), list(owner.Next()) {}
        ~Lease() {
            list.clear();
            --owner.depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() const { return list; }
        std::vector<T>* operator->() const { return &list; }

    private:
        ScratchLists& owner;
        std::vector<T>& list;
    };

    Lease Take() { return Lease(*this); }

private:
    std::vector<T>& Next() {
        // By pointer, so that a deeper list added later moves no list that a shallower lease still holds.
        if (depth == lists.size()) lists.push_back(std::make_unique<std::vector<T>>());
        return *lists[depth++];
    }

    std::vector<std::unique_ptr<std::vector<T>>> lists;
    size_t depth = 0;
};

}  // namespace Quorvel
