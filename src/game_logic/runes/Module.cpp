/*
 * Forwards the module's type registration to the shared rune records.
 */
#include "game_logic/runes/Module.h"

#include "game_logic/runes/shared/RuneRecords.h"

namespace Tarnwick {

void RegisterRunesTypes() {
    RegisterRuneRecords();
}

}  // namespace Tarnwick
