// A badge with a power number whose background tells whether the player is strong enough for a stage: easy, medium
// or hard. The home screen grades the selected stage with it; the gear screen shows the player's power.
#pragma once

#include <string>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {
class Label;
class UIAddressableImage;
}  // namespace Quorvel

namespace Tarnwick {

class GraveBonusScriptable;

class PowerLevelWidget final : public Behaviour {
public:
    enum class Grade { Easy, Medium, Hard };

    static void Describe(TypeBuilder<PowerLevelWidget> type);

    /// The player definition's weights of attack and health, truncated toward zero.
    int64_t GetPlayerPowerLevel(int32_t attack, int32_t health) const;
    /// The stage's required power: its override, else the mean of its enemy scaling times 100.
    static int64_t RequiredPower(const IStageDefinition& stage);
    Grade GradeOf(int64_t playerPowerLevel, int64_t required) const;
    /// Grades the player against the stage, shows the grade's picture and gives the stage's required power.
    int64_t PowerRequiredColorSetup(const IStageDefinition& stage, int64_t playerPowerLevel);
    int64_t SetupPlayerPowerLevel(int32_t attack, int32_t health);
    /// Shows the player's power and grades it against the stage.
    void SetupPlayerPowerLevel(const IStageDefinition& stage);
    /// Grades the player against the stage and shows the stage's required power.
    void SetupStagePowerLevel(const IStageDefinition& stage);

    Selection<IPlayerDefinition> playerDefinitionSelection;
    Ref<Label> powerAmount;
    bool useShortFormat = true;
    Ref<UIAddressableImage> RightSideBackground;
    std::string EasyColor;
    std::string MediumColor;
    std::string HardColor;
    float MediumHardnessPercentage = 0;
    float EasyThreshold = 1.15f;
    Ref<GraveBonusScriptable> GraveBonuses;

private:
    int64_t CurrentPlayerPower() const;
    void ShowNumber(int64_t value);
};

}  // namespace Tarnwick
