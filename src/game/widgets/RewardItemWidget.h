// The one widget that shows a single reward of any kind: a currency or material with its amount, XP, energy, the
// ad-free unlock, a gear item, token or random-gear template, a rune or random-rune template, a skin or a nested
// reward table. It is a gear tile, and the shop's offers, the reward windows, the battle's result and chest windows,
// the reward panels and the reward area fill lists of them. It holds no game state: it reads definitions at the
// moment of the setup, and every setup that draws sets the display mode, so a reused widget always shows right.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/widgets/GearItemWidget.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/runes/shared/RuneRecords.h"

namespace Tarnwick {

class RuneOutlineWidget;
struct RewardData;

/// A reward described by its type's name, as the shop's offers list them.
struct RewardItemWidgetData {
    /// The name of a RewardType member.
    std::string Type;
    int64_t DefinitionId = 0;
    /// Shown for gear and rune templates.
    Tarnwick::ItemTier ItemTier{};
    /// In per cent: 12.5 is twelve and a half per cent. 0 shows none.
    float Percentage = 0;
};

/// Shows another icon in place of one, at its own scale.
struct RewardImageOverride {
    std::string OriginalKey;
    std::string OverrideKey;
    float OverrideScale = 1;

    static void Describe(TypeBuilder<RewardImageOverride> type);
};

struct RewardImageOverrides {
    std::vector<RewardImageOverride> Overrides;

    /// The first entry for exactly that key.
    std::optional<RewardImageOverride> GetImageOverride(std::string_view imageKey) const;

    static void Describe(TypeBuilder<RewardImageOverrides> type);
};

struct RewardTableDefinitionExtensions {
    /// The rows in table order, nested tables without a picture of their own expanded in place; none without a
    /// version content.
    static std::optional<std::vector<Ref<RewardRowDefinition>>> GetRewardRowsDefinitions(
        const IRewardTableDefinition& table);
};

class RewardItemWidget final : public GearItemWidget {
public:
    static void Describe(TypeBuilder<RewardItemWidget> type);

    /// Shows the minimum amount; `maxAmount` is not shown. A currency of `basicCurrencies` is written as a plain
    /// number. A type that names nothing, or a definition that is missing, leaves the widget as it was.
    Task<Ref<RewardItemWidget>> SetupFromReward(RewardTypeReference reward, int32_t minAmount, int32_t maxAmount,
                                                std::optional<std::vector<int64_t>> basicCurrencies = std::nullopt);
    Task<Ref<RewardItemWidget>> SetupFromReward(std::string type, int64_t definitionId, int32_t minAmount);
    /// Icons only, with the percentage when there is one. XP, energy, the ad-free unlock and tables draw nothing.
    Task<Ref<RewardItemWidget>> SetupFromReward(RewardItemWidgetData data);
    /// The transaction, the gear item or the rune, whichever comes first; XP and energy are not shown.
    Task<Ref<RewardItemWidget>> SetupFromRewardData(RewardData data);
    /// A missing currency draws nothing. A resource shows in the Common tier's frame, a currency in a clear one.
    Task<Ref<RewardItemWidget>> SetupFromCurrency(Ref<CurrencyTransactionDefinition> transaction, bool noFade = false);
    Task<Ref<RewardItemWidget>> SetupFromGear(Ref<IGearItem> gearItem, bool noFade = false);
    /// The rune's amount is not shown.
    Task<Ref<RewardItemWidget>> SetupFromRuneReward(RuneReward runeReward, bool noFade = false);
    /// As a new item of the definition's own tier.
    Task<Ref<RewardItemWidget>> SetupFromGearDefinition(Ref<IGearDefinition> gearDefinition, bool noFade = false);
    Task<Ref<RewardItemWidget>> SetupFromGearTokenDefinition(Ref<IGearDefinition> gearDefinition, bool noFade = false);
    Task<Ref<RewardItemWidget>> SetupFromSkinDefinition(Ref<ISkinDefinition> skinDefinition);
    /// Without a tier, the lowest that the template can give.
    Task<Ref<RewardItemWidget>> SetAsGearTemplate(Ref<IGearTemplateDefinition> gearTemplate,
                                                  std::optional<Tarnwick::ItemTier> itemTier = std::nullopt);
    Task<Ref<RewardItemWidget>> SetAsRuneTemplate(Ref<IRuneTemplateDefinition> runeTemplate,
                                                  std::optional<Tarnwick::ItemTier> itemTier = std::nullopt);
    Task<Ref<RewardItemWidget>> SetupFromXp(int64_t amount);
    Task<Ref<RewardItemWidget>> SetupFromEnergy(int64_t amount);
    /// The label is shown as given.
    Task<Ref<RewardItemWidget>> SetCurrency(Ref<ICurrencyDefinition> currencyDefinition, std::string label);
    Task<Ref<RewardItemWidget>> SetupFromNestedTable(Ref<IRewardTableDefinition> rewardTableDefinition,
                                                     std::string label);
    /// The materials of a table, gathered into one entry.
    Task<> SetEssence(int32_t count);

    /// The currency last shown by SetupFromCurrency; nothing else changes it.
    const Ref<ICurrencyDefinition>& CurrencyDefinition() const { return currencyDefinition; }
    /// Icon substitutions for this widget; none by default.
    std::optional<RewardImageOverrides> CurrencyRewardImageOverrides;

protected:
    void OnDespawn() override;

private:
    Task<> SetAsAdFree();
    Task<> SetAsXp(int64_t amount);
    Task<> SetAsEnergy(int64_t amount);
    Task<> SetMaterial(Ref<ICurrencyDefinition> currency, std::string label);
    /// Plain amounts are short numbers; the others, unless the template says not to, are "15x".
    std::string FormatAmount(int64_t amount, bool isBasicCurrency) const;
    static std::string FormatAmountWithPercentage(float amount);
    std::pair<std::string, float> OverrideCurrencyImageKey(const std::string& imageKey) const;
    /// The rune mode shows the rune outline in place of the common visuals.
    void SetDisplayMode(bool runeOverride);
    void SetClearFrame();
    void SetMaterialFrame();
    /// What the by-reference and by-name setups share; a missing definition or an unknown kind draws nothing.
    Task<> SetupFromKind(RewardType kind, int64_t definitionId, int32_t minAmount, bool basic,
                         std::optional<Tarnwick::ItemTier> templateTier);
    Task<> ShowRuneTemplate(Ref<IRuneTemplateDefinition> runeTemplate, std::optional<Tarnwick::ItemTier> itemTier);
    Task<> ShowGearTemplate(Ref<IGearTemplateDefinition> gearTemplate, std::optional<Tarnwick::ItemTier> itemTier);
    Task<> ShowGearDefinition(Ref<IGearDefinition> gearDefinition);
    Task<> ShowCurrencyLook(Ref<ICurrencyDefinition> currency, std::string label);

    std::string essenceIconName = "Essence";
    bool showXBeforeCurrency = true;
    Ref<SceneObject> common;
    Ref<RuneOutlineWidget> runeOutlineWidget;
    Ref<Label> percentageLabel;
    Ref<ICurrencyDefinition> currencyDefinition;
};

}  // namespace Tarnwick
