// Reads a file that only the game writes, such as a saved table of the player's progress.
#pragma once

#include <string_view>

#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

/// As ObjectFromJson, except that a number or a boolean where text is meant, a member or key that appears twice, and a
/// value below zero in a field described as NeverNegative are refused: the game writes none of them, so such a file is
/// damaged, and read anyway it would give another value than the one saved.
Ref<Object> ObjectFromSavedJson(std::string_view text, const TypeInfo& type);

}  // namespace Quorvel
