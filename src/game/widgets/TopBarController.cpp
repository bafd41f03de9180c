#include "game/widgets/TopBarController.h"
#include "runtime/TypeInfo.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"

namespace Tarnwick {

namespace {

void ShowAmount(const Ref<Label>& label, const Ref<ICurrencyApi>& currencies, int64_t definitionId) {
    if (!label || !currencies || definitionId == 0) return;
    label->SetText(std::to_string(currencies->GetCurrencyByDefinitionId(definitionId)->Amount));
}

}  // namespace

void TopBarController::Describe(TypeBuilder<TopBarController> type) {
    type.Base<Behaviour>().Fields(FIELD(LevelText), FIELD(XpFill), FIELD(EnergyText), FIELD(GoldText), FIELD(GemsText));
}

Task<> TopBarController::Populate() {
    if (const auto profile = CommonLocator::TryGet<IPlayerProfileManager>()) {
        const LevelInfo level = profile->GetLevelInfo();
        if (LevelText) LevelText->SetText(std::to_string(level.currentLevel));
        if (XpFill) {
            XpFill->SetFillAmount(level.currentMaxXp > 0
                                      ? static_cast<float>(level.currentXp) / static_cast<float>(level.currentMaxXp)
                                      : 0.f);
        }
    }
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto settings = content ? content->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    if (!settings) co_return;
    const auto currencies = CommonLocator::TryGet<ICurrencyApi>();
    ShowAmount(EnergyText, currencies, settings->EnergyCurrency);
    ShowAmount(GoldText, currencies, settings->GoldCurrency);
    ShowAmount(GemsText, currencies, settings->GemsCurrency);
}

}  // namespace Tarnwick
