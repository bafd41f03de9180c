// Entries that are looked up by their `Id()`, in the order of registering. Several may share an id.
#pragma once

#include <algorithm>

#include "framework/logging/Log.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

template <class TKey>
class IEntry : public virtual Object {
public:
    virtual TKey Id() const = 0;
};

template <class TEntry, class TKey>
class CommonListRegister {
public:
    /// None when there is none.
    Ref<TEntry> GetFirst(const TKey& id) const {
        const auto matches = GetAll(id);
        return matches.empty() ? nullptr : matches.front();
    }

    std::vector<Ref<TEntry>> GetAll(const TKey& id) const {
        std::vector<Ref<TEntry>> matches;
        std::ranges::copy_if(Entries, std::back_inserter(matches),
                             [&](const auto& entry) { return entry && entry->Id() == id; });
        return matches;
    }

    bool RegisterEntry(const Ref<TEntry>& entry) {
        if (std::ranges::count(Entries, entry) > 0) {
            Log::Error("Entry is already registered " + NameOf<TEntry>());
            return false;
        }
        Entries.push_back(entry);
        return true;
    }

    bool Unregister(const Ref<TEntry>& entry) {
        if (std::erase(Entries, entry) > 0) return true;
        Log::Warning("Entry " + NameOf<TEntry>() + " is not registered");
        return false;
    }

    std::vector<Ref<TEntry>> Entries;
};

}  // namespace Quorvel
