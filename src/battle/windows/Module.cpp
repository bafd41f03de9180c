/*
 * Registers the types behind the skill cards and the learned-skill widgets in one call, the
 * setting structs along with the components that hold lists of them, then calls the cheat skills
 * window's own registration.
 */
#include "battle/windows/Module.h"

#include "battle/windows/CheatSkillsWindow.h"
#include "battle/windows/LearnedSkills.h"
#include "battle/windows/SkillCards.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterBattleWindowParts() {
    RegisterTypes<SingleCardRaritySetting, CardRaritySettings, SingleTagDefinition, AbilityTagSettings,
                  DynamicStarsWidget, SkillMiniIconWrapper, SkillCardController>();
    RegisterTypes<RarityDot::RarityColors, RarityDot, SkillWidget, PassiveSkillWidget, StarsWidget,
                  LearnedSkillsPanelController>();
    RegisterCheatSkillsWindow();
}

}  // namespace Tarnwick
