/*
 * Checks the baked rows of the record definitions and returns one text for each skill record
 * without a PrimaryAbility. RegisterLibraryChecks hands these texts one by one to the bake's fail
 * callback.
 */
#include "game_logic/data_library/shared/LibraryChecks.h"

#include "game_logic/data_library/shared/LibraryRecords.h"
#include "platform/assets/Tables.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

std::vector<std::string> CheckLibrary(const Quorvel::BakedRows& rows) {
    std::vector<std::string> faults;
    const std::string& table = TypeOf<LibraryRecordDefinition>().Name();
    const auto* records = rows.Find(table);
    // Rows without this table have nothing to check, which is no fault.
    if (!records) return faults;
    for (const auto& row : *records) {
        const auto record = As<LibraryRecordDefinition>(row);
        // Minion and weapon records derive from the skill record, so the rule holds for them as
        // well; enemy records and rows without details are passed over.
        const auto skill = record ? As<LibraryRecordSkill>(record->Data) : nullptr;
        if (!skill || !skill->PrimaryAbility.IsEmpty()) continue;
        const std::string where = Quorvel::Tables::WhereIs(table, record->Name);
        const std::string what = Format(
            "{0} {1}: a skill record needs its PrimaryAbility, the ability whose icon and "
            "name the library shows",
            table, record->Name);
        // When the place is no more than the table's name, it is left out, because the text
        // already begins with that name.
        faults.push_back(where == table ? what : where + ": " + what);
    }
    return faults;
}

void RegisterLibraryChecks() {
    Quorvel::AddBakeCheck([](const Quorvel::BakedRows& rows, const Quorvel::BakeFault& fail) {
        for (const std::string& fault : CheckLibrary(rows)) fail(fault);
    });
}

}  // namespace Tarnwick
