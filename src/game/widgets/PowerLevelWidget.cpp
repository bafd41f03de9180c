/*
 * Works out the player's power and a stage's required power, compares the two and shows one of
 * them. Both overloads that take a stage grade the current player against it and differ only in
 * the number shown. The overload with attack and health shows a number and leaves the background
 * alone. Pictures and thresholds come from the widget's described fields.
 */
#include "game/widgets/PowerLevelWidget.h"

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/stats/PlayerStatsCalculator.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/toolkit/Label.h"
#include "runtime/Errors.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {

void PowerLevelWidget::Describe(TypeBuilder<PowerLevelWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(playerDefinitionSelection), FIELD(powerAmount), FIELD(useShortFormat),
                                  FIELD(RightSideBackground), FIELD(EasyColor), FIELD(MediumColor), FIELD(HardColor),
                                  FIELD(MediumHardnessPercentage), FIELD(EasyThreshold), FIELD(GraveBonuses));
}

// With weights of 2 for attack and 0.5 for health, 10 attack and 101 health give 20 + 50.5 = 70.5,
// which becomes 70. Throws when no player definition is selected.
int64_t PowerLevelWidget::GetPlayerPowerLevel(int32_t attack, int32_t health) const {
    const auto player = playerDefinitionSelection.Get();
    if (!player) throw InvalidOperationException("The power level widget names no player definition.");
    const float power = player->PowerLevelAttackPower * static_cast<float>(attack) +
                        player->PowerLevelHealth * static_cast<float>(health);
    return Numeric::ToInt<int64_t>(power);
}

int64_t PowerLevelWidget::RequiredPower(const IStageDefinition& stage) {
    const auto enemies = stage.EnemySetup.Get();
    if (!enemies) throw InvalidOperationException("The stage has no enemy setup.");
    // The override is taken as it stands, without the factor of 100 below.
    if (enemies->StagePowerLevelOverride) return *enemies->StagePowerLevelOverride;
    // Multipliers of 1.25 and 1.75 have a mean of 1.5 and require 150.
    const float mean = (enemies->GlobalAttackScalingMultiplier + enemies->GlobalHealthScalingMultiplier) * 0.5f;
    return Numeric::ToInt<int64_t>(mean * 100.f);
}

// Easy is tested first and includes its bound, while Medium excludes its own. With 100 required
// and the default EasyThreshold of 1.15, a power of 115 is Easy. With a MediumHardnessPercentage
// of 0.5, 51 would be Medium and 50 Hard.
PowerLevelWidget::Grade PowerLevelWidget::GradeOf(int64_t playerPowerLevel, int64_t required) const {
    const auto level = static_cast<float>(playerPowerLevel);
    if (EasyThreshold * static_cast<float>(required) <= level) return Grade::Easy;
    if (level > MediumHardnessPercentage * static_cast<float>(required)) return Grade::Medium;
    return Grade::Hard;
}

int64_t PowerLevelWidget::PowerRequiredColorSetup(const IStageDefinition& stage, int64_t playerPowerLevel) {
    const int64_t required = RequiredPower(stage);
    if (RightSideBackground) {
        const Grade grade = GradeOf(playerPowerLevel, required);
        // The picture is not waited for, so the caller gets the required power at once.
        RightSideBackground
            ->SetImage(grade == Grade::Easy     ? EasyColor
                       : grade == Grade::Medium ? MediumColor
                                                : HardColor)
            .Forget();
    }
    return required;
}

int64_t PowerLevelWidget::CurrentPlayerPower() const {
    // Stands in when no GraveBonuses is assigned, so that the calculator gets a valid reference
    // either way.
    const GraveBonusScriptable none;
    const auto [attack, health] = PlayerStatsCalculator::CalculateStats(GraveBonuses ? *GraveBonuses : none);
    return GetPlayerPowerLevel(attack, health);
}

void PowerLevelWidget::ShowNumber(int64_t value) {
    if (!powerAmount) return;
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    const std::string text = formatting ? formatting->FormatNumberLocalized(value, useShortFormat, 7).GetFinalString()
                                        : std::to_string(value);
    SetLocalized(powerAmount, text);
}

int64_t PowerLevelWidget::SetupPlayerPowerLevel(int32_t attack, int32_t health) {
    const int64_t power = GetPlayerPowerLevel(attack, health);
    ShowNumber(power);
    return power;
}

void PowerLevelWidget::SetupPlayerPowerLevel(const IStageDefinition& stage) {
    const int64_t power = CurrentPlayerPower();
    ShowNumber(power);
    PowerRequiredColorSetup(stage, power);
}

void PowerLevelWidget::SetupStagePowerLevel(const IStageDefinition& stage) {
    // The grading returns the required power, so the number shown is the very one the player was
    // graded against.
    ShowNumber(PowerRequiredColorSetup(stage, CurrentPlayerPower()));
}

}  // namespace Tarnwick
