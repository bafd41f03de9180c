// A panel that shows what a reward holds: counters of XP, gold, energy and gear, and one entry for each other currency,
// amounts of one currency pooled. It takes a reward table that it rolls itself, already rolled tables with XP,
// currencies and energy, or a finished reward. The idle windows and the inbox's messages own one each.
#pragma once

#include <optional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game/widgets/RewardItemWidget.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

class IRewardGenerator;

/// An icon and an amount.
class SimpleRewardWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<SimpleRewardWidget> type);

    /// Shortened past seven characters: 12.5M.
    void SetLabel(int64_t amount);
    Task<> Setup(std::string iconAssetKey, int64_t amount);
    Task<> SetIcon(std::string iconAssetKey);

private:
    Ref<Label> label;
    Ref<UIAddressableImage> icon;
};

class RewardArea final : public Behaviour {
public:
    static void Describe(TypeBuilder<RewardArea> type);

    /// Rolls the table here, as a preview.
    Task<> ShowReward(Ref<IRewardTableDefinition> reward);
    /// The gear counter counts the gear and rune rows of the tables.
    Task<> ShowReward(int32_t xp, std::vector<Ref<CurrencyTransactionDefinition>> currencies,
                      std::vector<Ref<RewardTable>> reward, int32_t energy);
    /// Counters and entries; the gear counter is left as it was.
    Task<> ShowReward(Ref<IGameReward> reward);
    /// Hides the XP, energy and gear counters.
    void CleanReward();

private:
    Ref<SimpleRewardWidget> xpCounter;
    Ref<SimpleRewardWidget> goldCounter;
    Ref<SimpleRewardWidget> energyCounter;
    Ref<SimpleRewardWidget> gearCounter;
    Ref<RewardItemWidget> itemTemplate;
    Ref<Transform> grid;
    Selection<ICurrencyDefinition> goldCurrency;
    std::optional<UIContentLoader<RewardItemWidget>> currencyRewardLoader;
    Ref<IRewardGenerator> localGenerator;
};

}  // namespace Tarnwick
