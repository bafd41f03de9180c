// One entry of a reward list: a currency with its amount, a gear item in its tier's frame, or runes. The result
// windows, the chest window and the reward panels fill lists of them.
#pragma once

#include "data/assets/Poolable.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {

using namespace Quorvel;

struct RewardData;

class RewardItemWidget : public Poolable {
public:
    static void Describe(TypeBuilder<RewardItemWidget> type);

    /// XP and energy entries show nothing.
    Task<> SetupFromRewardData(RewardData data);
    /// With `noFade` the entry is opaque at once; else it fades in.
    Task<> SetupFromCurrency(Ref<CurrencyTransactionDefinition> transaction, bool noFade = false);
    Task<> SetupFromGear(Ref<IGearItem> gearItem, bool noFade = false);
    Task<> SetupFromRuneReward(RuneReward rune, bool noFade = false);
    /// One row of a reward table: its icon, and its amount or range. Gold and gems, the basic currencies, show their
    /// coin; other currencies, gear, XP and runes their own picture.
    Task<> SetupFromReward(RewardTypeReference reference, int32_t lowest, int32_t highest,
                           std::vector<int64_t> basicCurrencies);
    /// The materials of a table, gathered into one entry.
    Task<> SetEssence(int32_t amount);
    /// A short bounce of the amount, for an entry that just grew.
    Task<> PlayLevelLabelBump();

    /// The frame of a tier: the sprite of its card.
    static std::string FrameOf(ItemTier tier);

    const Ref<IGearItem>& Item() const { return item; }
    int64_t CurrencyDefinition() const { return currencyDefinitionId; }

private:
    Task<> Show(std::string iconKey, std::string frame, std::string amountText, bool noFade);

    Ref<UIAddressableImage> icon;
    Ref<Image> frame;
    Ref<Label> amount;
    Ref<CanvasGroup> group;
    Ref<IGearItem> item;
    int64_t currencyDefinitionId = 0;
};

}  // namespace Tarnwick
