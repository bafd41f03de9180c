/*
 * Feeds library records written as JSON to CheckLibrary and compares the faults it returns. The
 * fixture collects the rows by type name and points the shared content root at a folder of its
 * own, which its destructor resets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game_logic/data_library/Module.h"
#include "game_logic/data_library/shared/LibraryChecks.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "game_logic/definitions/Module.h"
#include "platform/assets/Content.h"
#include "runtime/Json.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LibraryChecks : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterGameDefinitions();
        RegisterDataLibraryTypes();
    }

    // No content: a fault names the table instead of a file.
    LibraryChecks() {
        // Succeeds as well when an earlier run has left the folder behind.
        std::filesystem::create_directories(root);
        Content::SetRoot(root);
    }
    ~LibraryChecks() override { Content::SetRoot({}); }

    // Files the row under its registered type name, the key of its table.
    void Add(std::string_view json) {
        rows[TypeOf<LibraryRecordDefinition>().Name()].push_back(FromJson<LibraryRecordDefinition>(json));
    }

    Quorvel::BakedRows rows;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "library_checks";
};

// Every kind of skill shows its primary ability; enemies and records without data have none to show.
TEST_F(LibraryChecks, RejectOnlyASkillRecordWithoutItsPrimaryAbility) {
    Add(R"({"Id":1,"Name":"Skill_Scythe","Data":{"$type":"LibraryRecordWeapon","SkillType":"Weapon",
            "Ability":{"DefinitionId":1},"PrimaryAbility":{"DefinitionId":7}}})");
    Add(R"({"Id":2,"Name":"Skill_Vigour","Data":{"$type":"LibraryRecordSkill","SkillType":"Passive",
            "Ability":{"DefinitionId":20}}})");
    // A PrimaryAbility with id 0 counts as missing, just like the absent one in record 2.
    Add(R"({"Id":3,"Name":"Skill_Horde","Data":{"$type":"LibraryRecordMinion","SkillType":"Minion",
            "Ability":{"DefinitionId":2},"PrimaryAbility":{"DefinitionId":0}}})");
    Add(R"({"Id":4,"Name":"Enemy_Imp","Data":{"$type":"LibraryRecordEnemy","EnemyType":"Enemy"}})");
    Add(R"({"Id":5,"Name":"Hidden"})");
    // ElementsAre wants exactly these two faults in row order, so a complaint about record 1, 4 or
    // 5 fails the test too.
    EXPECT_THAT(CheckLibrary(rows), ElementsAre(HasSubstr("Skill_Vigour: a skill record needs its PrimaryAbility"),
                                                HasSubstr("Skill_Horde: a skill record needs its PrimaryAbility")));
}

}  // namespace
}  // namespace Tarnwick
