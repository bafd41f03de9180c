// Registers the formatting manager.
#pragma once

namespace Tarnwick {

void RegisterFormatting();

}  // namespace Tarnwick
