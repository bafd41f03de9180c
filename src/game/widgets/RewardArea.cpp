/*
 * Fills the reward panel through three overloads that feed each other. A table is rolled into
 * rows, rolled rows are merged with XP, currencies and energy into one reward, and that reward
 * sets the counters and the entry list. Gear is the exception: its total is kept aside and shown
 * by the middle overload. The generator and the entry loader are made on first use and kept for
 * later calls.
 */
#include "game/widgets/RewardArea.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/RewardData.h"
#include "game_logic/rewards/client/ScalableSystemClient.h"
#include "game_logic/rewards/shared/RewardGenerator.h"
#include "platform/scene/Visibility.h"
#include "runtime/Numeric.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

constexpr int32_t LabelLengthLimit = 7;

// Counters are optional; one that is not assigned is passed over.
void Count(const Ref<SimpleRewardWidget>& counter, int64_t amount) {
    if (counter) counter->SetLabel(amount);
}

}  // namespace

void SimpleRewardWidget::Describe(TypeBuilder<SimpleRewardWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(label), FIELD(icon));
}

// Without a formatting service the amount appears as plain digits, not shortened.
void SimpleRewardWidget::SetLabel(int64_t amount) {
    if (!label) return;
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    SetLocalized(label, formatting ? formatting->FormatNumberLocalized(amount, true, LabelLengthLimit).GetFinalString()
                                   : std::to_string(amount));
}

// The amount is set first, so it does not wait for the picture to load.
Task<> SimpleRewardWidget::Setup(std::string iconAssetKey, int64_t amount) {
    SetLabel(amount);
    co_await SetIcon(std::move(iconAssetKey));
}

Task<> SimpleRewardWidget::SetIcon(std::string iconAssetKey) {
    if (icon) co_await icon->SetImage(std::move(iconAssetKey));
}

void RewardArea::Describe(TypeBuilder<RewardArea> type) {
    type.Base<Behaviour>().Fields(FIELD(xpCounter), FIELD(goldCounter), FIELD(energyCounter), FIELD(gearCounter),
                                  FIELD(itemTemplate), FIELD(grid), FIELD(goldCurrency));
}

Task<> RewardArea::ShowReward(Ref<IRewardTableDefinition> reward) {
    if (!localGenerator) localGenerator = MakeRewardGenerator(CommonLocator::Get<IVersionContent>());
    // No table counts as an empty one, so the panel still refreshes and hides its counters.
    const auto rolled = reward ? localGenerator->GenerateReward(*reward) : Make<RewardTable>();
    co_await ShowReward(0, {}, {rolled}, 0);
}

Task<> RewardArea::ShowReward(int32_t xp, std::vector<Ref<CurrencyTransactionDefinition>> currencies,
                              std::vector<Ref<RewardTable>> tables, int32_t energy) {
    int32_t gearTotal = 0;
    const auto reward = Make<IGameReward>();
    reward->Currencies = std::move(currencies);
    reward->Energy = energy;
    reward->Xp = xp;
    for (const auto& table : tables) {
        if (!table) continue;
        // Rows are scaled before they are counted, so the panel shows scaled amounts.
        for (const auto& row : ScalableSystemClient::ScaleReward(table->Rewards)) {
            const auto kind = row.Reference.Kind();
            if (!kind) continue;
            const int32_t amount = row.Min;
            switch (*kind) {
                case RewardType::GearItem:
                case RewardType::GearTemplate:
                // Gear and runes share one total: two gear items and one rune count as 3. The sum
                // stops at the type's limit, where a plain addition would overflow.
                case RewardType::RuneTemplate: gearTotal = Numeric::SaturatingAdd(gearTotal, amount); break;
                // Currency rows join the transactions passed in, and the next overload pools them
                // by currency.
                case RewardType::Currency: {
                    const auto transaction = Make<CurrencyTransactionDefinition>();
                    transaction->CurrencyDefinitionId = row.Reference.DefinitionId();
                    transaction->Amount = amount;
                    reward->Currencies.push_back(transaction);
                    break;
                }
                case RewardType::Xp: reward->Xp += amount; break;
                case RewardType::Energy: reward->Energy += amount; break;
                // An unknown kind is logged and left out; the remaining rows still count.
                default: Log::Error("Unknown type of reward.", {}, {}, LogSite{"ShowReward", "RewardArea"}); break;
            }
        }
    }
    co_await ShowReward(reward);
    // Set here because the overload above does not touch the gear counter. As that call is
    // awaited, the counter changes after the entries have loaded.
    Count(gearCounter, gearTotal);
    SetActive(gearCounter, gearTotal > 0);
}

Task<> RewardArea::ShowReward(Ref<IGameReward> reward) {
    if (!reward) reward = Make<IGameReward>();
    // Needs both the grid and the template; without them the panel shows counters only.
    if (!currencyRewardLoader && grid && itemTemplate)
        currencyRewardLoader = UIContentLoader<RewardItemWidget>(grid, itemTemplate);
    Count(xpCounter, Numeric::SaturatingCast<int32_t>(reward->Xp));
    SetActive(xpCounter, reward->Xp > 0);
    Count(energyCounter, reward->Energy);
    SetActive(energyCounter, reward->Energy > 0);

    // Every gold transaction counts towards the counter, not only the first.
    int64_t gold = 0;
    // Tells whether gold occurs at all. Without it the label keeps its old text, which stays
    // unseen because the counter is hidden below.
    bool anyGold = false;
    std::vector<RewardData> entries;
    for (const auto& transaction : reward->Currencies) {
        if (!transaction) continue;
        if (transaction->DefinitionId() == goldCurrency.DefinitionId) {
            anyGold = true;
            gold += transaction->Amount;
            continue;
        }
        // Checked before pooling, so a negative amount neither makes an entry nor lowers one.
        if (transaction->Amount <= 0) continue;
        // Pooled into copies: the reward that the caller holds keeps its own amounts.
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const RewardData& entry) {
            return entry.transaction->DefinitionId() == transaction->DefinitionId();
        });
        // Amounts of 30 and 20 in one currency become one entry of 50, at the place of the first.
        if (same != entries.end()) {
            same->transaction->Amount = Numeric::SaturatingAdd(same->transaction->Amount, transaction->Amount);
        } else {
            entries.push_back(RewardData(Clone(transaction)));
        }
    }
    if (anyGold) Count(goldCounter, gold);
    SetActive(goldCounter, gold > 0);
    if (!currencyRewardLoader) co_return;
    co_await currencyRewardLoader->Load(entries, [](Ref<RewardItemWidget> widget, const RewardData& entry) -> Task<> {
        return widget->SetupFromRewardData(entry);
    });
}

// The gold counter and the loaded entries stay as they are. Afterwards the gear counter returns
// only through an overload that takes a table or tables.
void RewardArea::CleanReward() {
    SetActive(xpCounter, false);
    SetActive(energyCounter, false);
    SetActive(gearCounter, false);
}

}  // namespace Tarnwick
