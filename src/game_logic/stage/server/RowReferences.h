// The rows of other tables that a definition names, found by the descriptions of its types, so that a walk over what a
// battle can meet needs no code for a new kind of reference: a selection of any table, or an id in a field that says
// whose it is, anywhere in the definition's tree.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {
struct RowReference;
}

namespace Tarnwick {

using namespace Quorvel;

/// The name of the table that holds the definitions of `T`.
template <class T>
const std::string& TableOf() {
    return VersionContentDefinition::GetDefinitionName<T>();
}

/// Whether `table` holds whole stages. No walk over what a battle can meet enters them: a stage that another row names
/// (an event's, a dungeon's, a minigame's) is played as a battle of its own, with its own world.
bool HoldsStages(const std::string& table);

/// A table's name, and the id of a row in it.
using RowId = std::pair<std::string, int64_t>;

/// Walks the objects that definitions hold, anywhere in their trees, by the descriptions of their types: each object
/// once, however many of the definitions walked hold it, and notes on the way the rows that they name.
class DefinitionWalk {
public:
    explicit DefinitionWalk(std::function<void(const Object&)> visit = {}) : visit(std::move(visit)) {}

    /// Visits `object` and what it holds, unless this walk has been there already.
    void Of(const Object& object);

    /// The rows named so far, in the order met, repeats included.
    std::vector<RowId> Named;

private:
    void Fields(const TypeInfo& type, const void* owner);
    /// `row` is what the field says that its ids name, for ids that do not say it themselves.
    void Value(const TypeInfo& type, const void* value, const RowReference* row);
    void Selection(const TypeInfo& type, const void* value, const RowReference* row);

    std::function<void(const Object&)> visit;
    std::set<const Object*> seen;
};

/// The rows that `definition` names, in the order met, repeats included. The objects that it holds are walked, the
/// rows that it names are not.
std::vector<RowId> RowsNamedBy(const Object& definition);

}  // namespace Tarnwick
