// The rows of other tables that a definition names, found by the descriptions of its types, so that a walk over what a
// battle can meet needs no code for a new kind of reference: a selection of any table, or an id in a field that says
// whose it is, anywhere in the definition's tree.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace Tarnwick {

using namespace Quorvel;

/// A table's name, and the id of a row in it.
using RowId = std::pair<std::string, int64_t>;

/// The rows that `definition` names, in the order met, repeats included. The objects that it holds are walked, the
/// rows that it names are not.
std::vector<RowId> RowsNamedBy(const Object& definition);

}  // namespace Tarnwick
