/*
 * Registers what the data library shares in one call: first the records, then the messages, then
 * the checks.
 */
#include "game_logic/data_library/Module.h"

#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "game_logic/data_library/shared/LibraryChecks.h"
#include "game_logic/data_library/shared/LibraryRecords.h"

namespace Tarnwick {

void RegisterDataLibraryTypes() {
    RegisterLibraryRecords();
    RegisterDataLibraryMessages();
    RegisterLibraryChecks();
}

}  // namespace Tarnwick
