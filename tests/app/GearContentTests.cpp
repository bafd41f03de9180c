// The game's own gear, read from content/, as a battle takes its lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Modules.h"
#include "game_logic/definitions/shared/DinoBonuses.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/ShadowBonuses.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "platform/assets/Tables.h"
#include "runtime/Enum.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

/// The status that a line puts on the hero itself, or none: the shadow form's, the one that a hit on the hero may
/// bring, and those that every snack or every green snack gives.
Ref<IStatusDefinition> StatusOnTheHero(const Ref<IGearBonus>& bonus) {
    if (const auto form = As<ShadowFormStatusApply>(bonus)) return form->StatusDefinition;
    if (const auto hit = As<PlayerStatusOnBeingHit>(bonus)) return hit->Status;
    if (const auto snack = As<DinoBonusStatus>(bonus)) return snack->StatusToAdd;
    if (const auto green = As<DinoGreenSnackAdditionalStatus>(bonus)) return green->StatusToAdd;
    return nullptr;
}

bool ServesTheHero(const Ref<IStatusDefinition>& status) {
    return Is<CriticalBonusStatusDefinition>(status) || Is<GradualSpeedupStatusDefinition>(status) ||
           Is<HealthRegenStatusDefinition>(status) || Is<InvulnerabilityStatusDefinition>(status) ||
           Is<OverhealStatusDefinition>(status) || Is<ShieldStatusDefinition>(status);
}

// A line that puts a status on the hero is a gift: the Shadow Grips' legendary line slowed the hero by 40% as it took
// on the shadow form, whose speed it was to raise, and the Dino Tooth stunned it at every snack.
TEST(GearContent, EveryStatusThatALinePutsOnTheHeroServesIt) {
    RegisterModules();
    std::vector<std::string> harmful;
    int statuses = 0;
    for (const auto& gear : Tables::ReadRows<GearDefinition>()) {
        for (const GearBonusSetup& line : gear->Bonuses) {
            const auto status = StatusOnTheHero(line.Bonus);
            if (!status) continue;
            ++statuses;
            if (!ServesTheHero(status)) {
                harmful.push_back(gear->Name + " " + EnumName(line.Tier) + ": " + TypeOf(*status).Name());
            }
        }
    }
    EXPECT_GE(statuses, 4);
    EXPECT_THAT(harmful, testing::IsEmpty());
}

}  // namespace
}  // namespace Tarnwick
