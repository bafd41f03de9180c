// The rules of the library's records that their type descriptions cannot state: every skill record names the ability
// that stands for it, whose icon its tile shows and whose name its window shows. The bake runs them.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/Bake.h"

namespace Tarnwick {

/// Each fault begins with the place of the row that breaks a rule.
std::vector<std::string> CheckLibrary(const Quorvel::BakedRows& rows);

/// Adds CheckLibrary to the bake.
void RegisterLibraryChecks();

}  // namespace Tarnwick
