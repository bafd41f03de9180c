// Entries that are looked up by their `Id()`, in the order of registering. Several may share an id.
#pragma once

#include <algorithm>

#include "framework/logging/Log.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

template <class TEntryKeyType>
class IEntry : public virtual Object {
public:
    // Asked anew at every lookup and not stored by the register, so an entry whose id changes is
    // found under the new one.
    virtual TEntryKeyType Id() const = 0;
};

template <class TEntryType, class TEntryKeyType>
class CommonListRegister {
public:
    /// None when there is none.
    Ref<TEntryType> GetFirst(const TEntryKeyType& id) const {
        // Collects all matches and takes the front one, which is the earliest registered.
        const auto matches = GetAll(id);
        return matches.empty() ? nullptr : matches.front();
    }

    std::vector<Ref<TEntryType>> GetAll(const TEntryKeyType& id) const {
        std::vector<Ref<TEntryType>> matches;
        // Empty references are skipped before Id() is called on them.
        std::ranges::copy_if(Entries, std::back_inserter(matches),
                             [&](const auto& entry) { return entry && entry->Id() == id; });
        return matches;
    }

    bool RegisterEntry(const Ref<TEntryType>& entry) {
        // Compares the entries, not their ids: two different entries with id 7 both get in, while
        // the same one twice is refused.
        if (std::ranges::count(Entries, entry) > 0) {
            Log::Error("Entry is already registered " + NameOf<TEntryType>());
            return false;
        }
        Entries.push_back(entry);
        return true;
    }

    bool Unregister(const Ref<TEntryType>& entry) {
        // std::erase returns how many it removed, so 0 means the entry was not listed.
        if (std::erase(Entries, entry) > 0) return true;
        Log::Warning("Entry " + NameOf<TEntryType>() + " is not registered");
        return false;
    }

    std::vector<Ref<TEntryType>> Entries;
};

}  // namespace Quorvel
