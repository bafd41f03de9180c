// The player's wallet as the reports for tests print it: the game's --report lines and the scripted player's state.
#pragma once

#include "runtime/JsonValue.h"

namespace Tarnwick {

/// Each currency the player holds, by the name of its definition (its id where the definition has no name); an
/// empty object before the currencies are known.
JsonValue WalletAsJson();

}  // namespace Tarnwick
