#include "game/widgets/RewardItemWidget.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/RewardData.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "platform/assets/Assets.h"
#include "platform/tween/Tweens.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

constexpr float FadeSeconds = 0.25f;

}  // namespace

void RewardItemWidget::Describe(TypeBuilder<RewardItemWidget> type) {
    type.Base<Poolable>().Fields(FIELD(icon), FIELD(frame), FIELD(amount), FIELD(group));
}

std::string RewardItemWidget::FrameOf(ItemTier tier) {
    switch (tier) {
        case ItemTier::Common: return "CardCommon";
        case ItemTier::Uncommon: return "CardUncommon";
        case ItemTier::Rare: return "CardRare";
        case ItemTier::Epic:
        case ItemTier::Epic1:
        case ItemTier::Epic2: return "CardEpic";
        case ItemTier::Legendary:
        case ItemTier::Legendary1:
        case ItemTier::Legendary2:
        case ItemTier::Legendary3: return "CardLegendary";
        default: return "CardMythic";
    }
}

Task<> RewardItemWidget::SetupFromRewardData(RewardData data) {
    if (data.transaction) co_return co_await SetupFromCurrency(data.transaction);
    if (data.gearItem) co_return co_await SetupFromGear(data.gearItem);
    if (data.runeReward) co_return co_await SetupFromRuneReward(*data.runeReward);
}

Task<> RewardItemWidget::SetupFromCurrency(Ref<CurrencyTransactionDefinition> transaction, bool noFade) {
    item = nullptr;
    currencyDefinitionId = transaction ? transaction->DefinitionId() : 0;
    const auto definition = transaction ? transaction->CurrencyDefinitionId.GetOrDefault() : nullptr;
    co_await Show(definition ? definition->Asset2DKey.Asset2DKey : std::string(), "CardCommon",
                  transaction ? std::to_string(transaction->Amount) : std::string(), noFade);
}

Task<> RewardItemWidget::SetupFromGear(Ref<IGearItem> gearItem, bool noFade) {
    item = gearItem;
    currencyDefinitionId = 0;
    const auto definition = gearItem ? gearItem->Definition.GetOrDefault() : nullptr;
    co_await Show(definition ? definition->Icon.Asset2DKey : std::string(),
                  FrameOf(gearItem ? gearItem->Tier : ItemTier::Common), "", noFade);
}

Task<> RewardItemWidget::SetupFromRuneReward(RuneReward rune, bool noFade) {
    item = nullptr;
    currencyDefinitionId = 0;
    co_await Show("Rune", FrameOf(rune.Tier), std::to_string(rune.Amount), noFade);
}

Task<> RewardItemWidget::SetupFromReward(RewardTypeReference reference, int32_t lowest, int32_t highest,
                                         std::vector<int64_t>) {
    item = nullptr;
    currencyDefinitionId = 0;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const std::string amountText =
        lowest == highest ? std::to_string(lowest) : std::to_string(lowest) + "-" + std::to_string(highest);
    std::string icon;
    std::string frameKey = "CardCommon";
    switch (reference.Kind().value_or(RewardType::NestedTable)) {
        case RewardType::Currency: {
            currencyDefinitionId = reference.DefinitionId();
            const auto currency = content ? content->Find<ICurrencyDefinition>(reference.DefinitionId()) : nullptr;
            if (currency) icon = currency->Asset2DKey.Asset2DKey;
            break;
        }
        case RewardType::GearItem: {
            const auto gear = content ? content->Find<IGearDefinition>(reference.DefinitionId()) : nullptr;
            if (gear) icon = gear->Icon.Asset2DKey;
            frameKey = "CardRare";
            break;
        }
        case RewardType::GearTemplate: {
            const auto gear = content ? content->Find<GearTemplateDefinition>(reference.DefinitionId()) : nullptr;
            if (gear) icon = gear->Icon.Asset2DKey;
            frameKey = "CardRare";
            break;
        }
        case RewardType::Xp: icon = "Star"; break;
        case RewardType::Energy: icon = "Energy"; break;
        case RewardType::RuneTemplate: icon = "Rune"; break;
        default: icon = "🎁"; break;
    }
    co_await Show(icon, frameKey, amountText, true);
}

Task<> RewardItemWidget::SetEssence(int32_t amountOfMaterials) {
    item = nullptr;
    currencyDefinitionId = 0;
    co_await Show("Essence", "CardEpic", std::to_string(amountOfMaterials), true);
}

Task<> RewardItemWidget::Show(std::string iconKey, std::string frameKey, std::string amountText, bool noFade) {
    // A key that names no sprite keeps the template's frame.
    if (const auto sprite = frame ? Assets::Load<Sprite>(frameKey) : nullptr) frame->SetSprite(sprite);
    if (amount) {
        amount->SetText(amountText);
        amount->GetSceneObject()->SetActive(!amountText.empty());
    }
    if (group) group->SetAlpha(noFade ? 1 : 0);
    if (icon) co_await icon->SetImage(iconKey);
    if (group && !noFade) co_await Extensions::ToTask(Tweens::Field(group, &CanvasGroup::Alpha, 1.0f, FadeSeconds));
}

Task<> RewardItemWidget::PlayLevelLabelBump() {
    if (!amount) co_return;
    co_await Extensions::ToTask(Tweens::PunchScale(amount, Vector3(0.3f, 0.3f, 0.3f), 0.4f));
}

}  // namespace Tarnwick
