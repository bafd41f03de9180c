// The rules between the fields of stage and battle definitions that their type descriptions cannot state: a wave that
// can never fill, a unit that can never strike, a reaction that the battle ignores on its event. The bake runs them,
// so that such a row is caught before it ships.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/Bake.h"

namespace Tarnwick {

/// Each fault begins with the place of the row that breaks a rule.
std::vector<std::string> CheckDefinitions(const Quorvel::BakedRows& rows);

/// Adds CheckDefinitions to the bake.
void RegisterDefinitionChecks();

}  // namespace Tarnwick
