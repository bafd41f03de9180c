// The header above a pass's track (season title and number, the pass's picture, the bar of the stage in progress, the
// time left and the offers of the paid tracks), the home screen's widget of the pass, and the text keys of the pass
// screens.
#pragma once

#include <vector>

#include "game/widgets/MainScreenWidget.h"
#include "screens/battle_pass/BattlePassEvents.h"

namespace Quorvel {
class ITextsApi;
class ITime;
class Label;
class PlayableTween;
class Slider;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class ATimerView;
class IShopOffersManager;
class IStoreApi;
class UINotificationButton;

struct BattlePassConstants {
    static constexpr std::string_view BATTLE_PASS_DIALOG_HEADER_TEXT = "UI/States/BattlePass/InfoDialog/Header";
    static constexpr std::string_view BATTLE_PASS_DIALOG_INFO_TEXT = "UI/States/BattlePass/InfoDialog/Info";
    static constexpr std::string_view BATTLE_PASS_ICON_STROKE_KEY = "Icon_Rsc_BattlePass_S_Stroke";
    static constexpr std::string_view BATTLE_PASS_BUY_STAGE_DIALOG_HEADER_TEXT = "UI/BattlePass/BuyStageDialog/Header";
    static constexpr std::string_view ACTIVATE_TEXT = "UI/Buttons/Activate";
    static constexpr std::string_view BUYNOW_TEXT = "UI/Buttons/BuyNow";
    static constexpr std::string_view UNLOCK_NOW_TEXT_BUYBUTTONS = "UI/BattlePass/BuyButtons/Text";
    static constexpr std::string_view BATTLE_PASS_ADVANCED_NAME = "UI/BattlePass/AdvancedTier/Text";
    static constexpr std::string_view BATTLE_PASS_PREMIUM_NAME = "UI/BattlePass/PremiumTier/Text";
    static constexpr std::string_view SEASON_TEXT = "UI/BattlePass/Season/Text";
    static constexpr std::string_view BONUS_REWARD = "UI/BattlePass/BonusReward";
    static constexpr std::string_view BONUS_REWARD_DESCRIPTION = "UI/BattlePass/BonusReward/Description";
};

/// The title key and the season number that a pass shows at that date.
struct SeasonTitle {
    std::string Key;
    int32_t Number = 0;

    /// A monthly pass counts its seasons from September 2024, the month of season 0, with one title for each month.
    static SeasonTitle Of(const IBattlePassDefinition& definition, DateTime now);
};

/// The points done and required in the stage in progress, never below none nor beyond the stage.
std::pair<int32_t, int32_t> StageProgress(const BattlePassStageDefinition& stage, int32_t pointsLeft);

class BattlePassInfoContainerController final : public Behaviour {
public:
    static void Describe(TypeBuilder<BattlePassInfoContainerController> type);

    Task<> Setup(Ref<BattlePassModel> model, int32_t battlePassPoints, Ref<EventBuilder> eventBuilder);
    void UpdateProgressBar(const BattlePassStageDefinition& stageDefinition, int32_t pointsLeft,
                           const std::string& level);
    void UpdateTimer(const BattlePassModel& model);
    void DisablePayments(const BattlePassModel& model);

    Ref<UIAddressableImage> image;
    Ref<Slider> topSlider;
    Ref<Label> topSliderText;
    Ref<PlayableTween> topSliderTextPlayableTween;
    Ref<Label> topSliderStageText;
    Ref<ATimerView> timer;
    Ref<Label> eventNameText;
    Ref<Label> seasonText;
    Ref<SceneObject> advancedSkullRoot;
    Ref<UIButton> advancedSkullButton;
    Ref<SceneObject> advancedSkullText;
    Ref<SceneObject> premiumSkullRoot;
    Ref<UIButton> premiumSkullButton;
    Ref<SceneObject> premiumSkullText;
    /// What holds both offers, which goes when neither may be offered; and the captions over the paid tracks' columns,
    /// which go with their offers.
    Ref<SceneObject> offers;
    Ref<SceneObject> advancedCaption;
    Ref<SceneObject> premiumCaption;

private:
    void SetupTrack(const Ref<BattlePassModel>& model, int64_t storeItemId, bool active, const Ref<UIButton>& button,
                    const Ref<SceneObject>& owned, const Ref<EventBuilder>& eventBuilder);

    Ref<ITime> time;
    Ref<ITextsApi> textApi;
    Ref<IStoreApi> storeApi;
    Ref<IShopOffersManager> shopOffersManager;
};

/// The home screen's button of the pass: the stage in progress, its progress, and a count of the rewards to claim.
class BattlePassWidgetMainScreen final : public AMainScreenWidget {
public:
    static void Describe(TypeBuilder<BattlePassWidgetMainScreen> type);

    /// From the season pass as the client holds it; hidden while no pass runs or the pass is still locked.
    Task<> Setup(Ref<EventBuilder> eventBuilder) override;
    void Setup(Ref<EventBuilder> eventBuilder, const BattlePassModel& model, int32_t battlePassPoints);
    void UpdateNotification(const BattlePassModel& model, int32_t stageIndex, bool isLastStage,
                            int32_t currentMissingStagePoints);
    void UpdateProgressBar(const BattlePassStageDefinition& stageDefinition, int32_t pointsLeft);

    Ref<UINotificationButton> button;
    Ref<Label> amountText;
    Ref<Label> currentStageText;
    Ref<Slider> progressBar;
    bool notificationWithNumber = true;
};

}  // namespace Tarnwick
