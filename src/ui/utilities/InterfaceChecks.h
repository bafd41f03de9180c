// The rules of the interface's templates that the template loader cannot state: an animator in the interface with no
// controller, whose triggers and numbers the window's code sets and which then does nothing. The bake runs them.
#pragma once

#include <string>
#include <vector>

namespace Quorvel {

/// Each fault begins with the place of the component that breaks a rule. A template that fails to load is left to the
/// bake's own loading, which reports it.
std::vector<std::string> CheckInterfaceTemplates();

/// Adds CheckInterfaceTemplates to the bake, once.
void RegisterInterfaceChecks();

}  // namespace Quorvel
