// The definitions of stages and of everything in a battle: plain records, read-only once the tables are loaded.
#pragma once

namespace Tarnwick {

void RegisterGameDefinitions();

}  // namespace Tarnwick
