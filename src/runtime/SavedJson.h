// Reads a file that only the game writes, such as a saved table of the player's progress.
#pragma once

#include <string_view>

#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// As ObjectFromJson, except that a number or a boolean where text is meant is refused: the game writes text as text,
/// so such a file is damaged, and read as text it would be another value than the one saved.
Ref<Object> ObjectFromSavedJson(std::string_view text, const TypeInfo& type);

}  // namespace Quorvel
