// The skill window's row under the cards, as content/ lays it out, against the skills that the game's heroes may hold.
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "battle/abilities/AbilityOffers.h"
#include "battle/windows/skill/SkillWindow.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Tables.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

// Instantiates the skill window and holds its slot lists to the ability limits in the hero table
// and to MaxActiveTrees, so a change to one of these without the others fails here.
class SkillRowContent : public SceneFixture {
protected:
    static void SetUpTestSuite() { RegisterModules(); }
};

TEST_F(SkillRowContent, TheOwnedRowHasASlotForEverySkillThatAHeroMayHold) {
    const Ref<SceneObject> window = Assets::Instantiate("SkillWindowView");
    const auto view = window->GetComponent<SkillWindowView>();
    ASSERT_TRUE(view);
    // Counts the slots that are not null. A list's size includes its null entries, so the size
    // checks further down would pass with an empty slot among them.
    const auto filled = [](const std::vector<Ref<SkillMiniIconWrapper>>& slots) {
        return std::ranges::count_if(slots, [](const auto& slot) { return bool(slot); });
    };
    EXPECT_EQ(filled(view->ActiveSkills), std::ssize(view->ActiveSkills));
    EXPECT_EQ(filled(view->PassiveSkills), std::ssize(view->PassiveSkills));
    EXPECT_TRUE(view->BlessingSkill) << "The blessing taken before a battle has a slot of its own.";

    const auto heroes = Tables::ReadRows<PlayerDefinition>();
    // With no rows the loop would check nothing and still pass.
    ASSERT_FALSE(heroes.empty());
    for (const auto& hero : heroes) {
        // Equality makes a spare slot fail as well as a missing one, and since one window serves
        // all heroes, they must share the same limits.
        EXPECT_EQ(std::ssize(view->ActiveSkills), hero->MaxActiveAbilities) << hero->Name;
        EXPECT_EQ(std::ssize(view->PassiveSkills), hero->MaxPassiveAbilities) << hero->Name;
    }
    EXPECT_EQ(std::ssize(view->ActiveSkills), MaxActiveTrees) << "The level-ups offer no active tree beyond these.";
}

}  // namespace
}  // namespace Tarnwick
