// The user: the identity that owns all of a player's records.
#pragma once

namespace Tarnwick {

void RegisterUserTypes();

}  // namespace Tarnwick
