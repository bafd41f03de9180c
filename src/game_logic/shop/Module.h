// The shop's offers: its layouts of store items, what of them is shown, the rotating offers and the state of the
// collection offers.
#pragma once

namespace Tarnwick {

void RegisterShopTypes();

}  // namespace Tarnwick
