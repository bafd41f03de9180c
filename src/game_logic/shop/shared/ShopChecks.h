// The rules between store items, stores and the shop's layouts that their type descriptions cannot state: an item
// that the shop offers must be in the store of its category, no item carries a second price that is shown but
// never charged, and a sale ribbon's percentage agrees with the prices it stands over (the parts of a take-a-pick
// offer, or a plain pack of the same reward, beside it or sold loose elsewhere in the shop), to the nearest whole
// percent. The bake runs them.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/Bake.h"

namespace Tarnwick {

/// Each fault begins with the place of the row that breaks a rule.
std::vector<std::string> CheckShop(const Quorvel::BakedRows& rows);

/// Adds CheckShop to the bake.
void RegisterShopChecks();

}  // namespace Tarnwick
