/*
 * Draws one reward of any supported kind onto a single gear tile. A setup resolves a definition id
 * through the version content, picks a frame, hands an icon key and a label to the inherited
 * setters, and switches between the common visuals and the rune outline. The setups by reward type
 * resolve the type to a kind and mostly pass through SetupFromKind, which calls the same private
 * steps as the direct setups. These steps are coroutines that change one shared widget, so a setup
 * has to be awaited before the next one starts on the same tile. The last function is separate: it
 * flattens a reward table into the rows to list.
 */
#include "game/widgets/RewardItemWidget.h"

#include <algorithm>
#include <cmath>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/RewardData.h"
#include "game/widgets/RuneOutlineWidget.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/Errors.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

constexpr Color Transparent{0, 0, 0, 0};

// Gives null when no version content is registered, so callers handle that case and a missing
// definition with one null test.
template <class T>
Ref<T> Lookup(int64_t id) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    return content ? content->Find<T>(id) : nullptr;
}

// A null sprite becomes an empty key, which lets the XP, energy and ad-free setups run the same
// steps when the settings or their icon are missing.
std::string KeyOf(const Ref<Sprite>& sprite) {
    return sprite ? sprite->GetKey() : std::string();
}

/// The smallest tier that the chances name; their weights play no part.
template <class Template>
ItemTier LowestTier(const Template& definition) {
    // front() below needs at least one entry, so an empty list throws here. The callers are
    // coroutines, so the exception reaches whoever awaits them.
    if (definition.TierChances.empty())
        throw InvalidOperationException("The template " + definition.Name + " has no tier chances.");
    ItemTier lowest = definition.TierChances.front().Tier;
    // Tiers compare by their enum values, so chances listed with the values 3, 1, 2 give 1
    // whatever their order.
    for (const auto& chance : definition.TierChances) lowest = std::min(lowest, chance.Tier);
    return lowest;
}

}  // namespace

void RewardImageOverride::Describe(TypeBuilder<RewardImageOverride> type) {
    type.Fields(FIELD(OriginalKey), FIELD(OverrideKey), FIELD(OverrideScale));
}

void RewardImageOverrides::Describe(TypeBuilder<RewardImageOverrides> type) {
    type.Fields(FIELD(Overrides));
}

std::optional<RewardImageOverride> RewardImageOverrides::GetImageOverride(std::string_view imageKey) const {
    for (const auto& entry : Overrides) {
        if (entry.OriginalKey == imageKey) return entry;
    }
    return std::nullopt;
}

void RewardItemWidget::Describe(TypeBuilder<RewardItemWidget> type) {
    // currencyDefinition and CurrencyRewardImageOverrides are left out of the described fields:
    // SetupFromCurrency writes the first, and the second is a public member for the widget's user
    // to assign.
    type.Base<GearItemWidget>().Fields(FIELD(essenceIconName), FIELD(showXBeforeCurrency), FIELD(common),
                                       FIELD(runeOutlineWidget), FIELD(percentageLabel));
}

void RewardItemWidget::OnDespawn() {
    // The setup from RewardItemWidgetData is what turns this label on. Hiding it here keeps an old
    // percentage from showing on the next reward after a despawn.
    if (percentageLabel) percentageLabel->GetSceneObject()->SetActive(false);
    GearItemWidget::OnDespawn();
}

// The looks.

void RewardItemWidget::SetDisplayMode(bool runeOverride) {
    // The two objects get opposite values, so the common visuals and the rune outline are not
    // switched on together. A reference that is not set is skipped.
    if (common) common->SetActive(!runeOverride);
    if (runeOutlineWidget) runeOutlineWidget->GetSceneObject()->SetActive(runeOverride);
}

void RewardItemWidget::SetClearFrame() {
    SetFrameColors(Transparent, Transparent, Transparent, Transparent);
}

void RewardItemWidget::SetMaterialFrame() {
    // Without settings there are no colours to apply, and the frame keeps those it had.
    if (!settings) return;
    SetFrameColors(settings->materialBgBottomColor, settings->materialColor, settings->materialBgFillingColor,
                   settings->materialBgStrokeColor);
}

std::string RewardItemWidget::FormatAmount(int64_t amount, bool isBasicCurrency) const {
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    // Without a formatter the amount is written as bare digits, with no unit, whichever way the
    // flags stand.
    if (!formatting) return std::to_string(amount);
    if (isBasicCurrency || !showXBeforeCurrency) return formatting->FormatNumberShortLocalized(amount).GetFinalString();
    return formatting->FormatUnitLocalized(amount, "x", false).GetFinalString();
}

std::string RewardItemWidget::FormatAmountWithPercentage(float amount) {
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    // The value is already in per cent, so the fallback just appends the sign. std::to_string
    // writes six decimals: 12.5 becomes "12.500000%".
    return formatting ? formatting->FormatPercentageLocalized(amount, false) : std::to_string(amount) + "%";
}

// Gives the icon key to load and the scale to draw it at. With an entry from "A" to "B" at 1.5,
// the key "A" gives "B" and 1.5; a key without an entry comes back unchanged at 1.
std::pair<std::string, float> RewardItemWidget::OverrideCurrencyImageKey(const std::string& imageKey) const {
    if (CurrencyRewardImageOverrides) {
        if (const auto found = CurrencyRewardImageOverrides->GetImageOverride(imageKey))
            return {found->OverrideKey, found->OverrideScale};
    }
    return {imageKey, 1.0f};
}

// The setups.

Task<Ref<RewardItemWidget>> RewardItemWidget::SetCurrency(Ref<ICurrencyDefinition> currency, std::string label) {
    co_await ShowCurrencyLook(currency, std::move(label));
    co_return Ref<RewardItemWidget>(this);
}

// Accepts a null currency: the key is then empty, while the label is still passed on. The display
// mode changes after the icon step has finished, so a tile that was showing a rune keeps its
// outline until the new look is ready.
Task<> RewardItemWidget::ShowCurrencyLook(Ref<ICurrencyDefinition> currency, std::string label) {
    SetClearFrame();
    const auto [key, scale] = OverrideCurrencyImageKey(currency ? currency->Asset2DKey.Asset2DKey : std::string());
    co_await SetSimple(key, std::move(label), scale);
    SetDisplayMode(false);
}

// Differs from ShowCurrencyLook in the frame alone: the material colours from the settings instead
// of a transparent one.
Task<> RewardItemWidget::SetMaterial(Ref<ICurrencyDefinition> currency, std::string label) {
    SetMaterialFrame();
    const auto [key, scale] = OverrideCurrencyImageKey(currency ? currency->Asset2DKey.Asset2DKey : std::string());
    co_await SetSimple(key, std::move(label), scale);
    SetDisplayMode(false);
}

Task<> RewardItemWidget::SetEssence(int32_t count) {
    SetMaterialFrame();
    // The icon key comes straight from the described field, so the image overrides do not apply to
    // it.
    co_await SetSimple(essenceIconName, FormatAmount(count, false), 1);
    SetDisplayMode(false);
}

Task<> RewardItemWidget::SetAsXp(int64_t amount) {
    SetClearFrame();
    // XP counts as a basic amount and is written without the "x". SetAsEnergy passes false and
    // gets the "x" when showXBeforeCurrency is set.
    co_await SetSimple(KeyOf(settings ? settings->xpIcon : nullptr), FormatAmount(amount, true), 1);
    SetDisplayMode(false);
}

Task<> RewardItemWidget::SetAsEnergy(int64_t amount) {
    SetClearFrame();
    co_await SetSimple(KeyOf(settings ? settings->energyIcon : nullptr), FormatAmount(amount, false), 1);
    SetDisplayMode(false);
}

Task<> RewardItemWidget::SetAsAdFree() {
    SetClearFrame();
    co_await SetSimple(KeyOf(settings ? settings->addFreeIcon : nullptr), std::string(), 1);
    SetDisplayMode(false);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromXp(int64_t amount) {
    co_await SetAsXp(amount);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromEnergy(int64_t amount) {
    co_await SetAsEnergy(amount);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromNestedTable(Ref<IRewardTableDefinition> table,
                                                                   std::string label) {
    SetClearFrame();
    // The overrides are keyed by image and not by currency, so they also replace the picture of a
    // nested table.
    const auto [key, scale] = OverrideCurrencyImageKey(table ? table->RewardInfo.Asset2DKey : std::string());
    co_await SetSimple(key, std::move(label), scale);
    SetDisplayMode(false);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromSkinDefinition(Ref<ISkinDefinition> skinDefinition) {
    SetClearFrame();
    co_await SetSimple(skinDefinition ? skinDefinition->CardIcon.Asset2DKey : std::string(), std::string(), 1);
    SetDisplayMode(false);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromCurrency(Ref<CurrencyTransactionDefinition> transaction, bool) {
    const auto currency = transaction ? Lookup<ICurrencyDefinition>(transaction->DefinitionId()) : nullptr;
    // Leaves before anything is written, so the tile and the remembered currencyDefinition both
    // stay as they were.
    if (!currency) co_return Ref<RewardItemWidget>(this);
    currencyDefinition = currency;
    const std::string label = FormatAmount(transaction->Amount, false);
    if (currency->Type != CurrencyType::Currency) {
        // Neither a slot nor a tier is passed here, and the key does not go through
        // OverrideCurrencyImageKey. In this setup the image overrides reach the other branch
        // alone.
        co_await SetWithParameters(currency->Asset2DKey.Asset2DKey, std::nullopt, std::nullopt, false, label, false);
    } else {
        co_await ShowCurrencyLook(currency, label);
    }
    // Needed for the SetWithParameters branch, which has not left the rune mode by itself; after
    // ShowCurrencyLook it merely repeats the same state.
    SetDisplayMode(false);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromGear(Ref<IGearItem> gearItem, bool noFade) {
    co_await Set(gearItem, noFade);
    SetDisplayMode(false);
    co_return Ref<RewardItemWidget>(this);
}

Task<> RewardItemWidget::ShowGearDefinition(Ref<IGearDefinition> gearDefinition) {
    // A transient item of the definition's own tier, owned by nobody.
    const auto transient = Make<GearItem>();
    transient->Id = 0;
    // A null definition gives an item with definition 0 at the Common tier. SetupFromKind filters
    // null out beforehand, but the public gear setups pass on what they are given.
    transient->Definition = gearDefinition ? gearDefinition->Id : 0;
    transient->Tier = gearDefinition ? gearDefinition->Tier : ItemTier::Common;
    transient->UserId = 0;
    co_await Set(transient, false);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromGearDefinition(Ref<IGearDefinition> gearDefinition, bool) {
    co_await ShowGearDefinition(gearDefinition);
    SetDisplayMode(false);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromGearTokenDefinition(Ref<IGearDefinition> gearDefinition, bool) {
    // Here the rune mode is left before the item loads, whereas SetupFromGearDefinition leaves it
    // afterwards.
    SetDisplayMode(false);
    co_await ShowGearDefinition(gearDefinition);
    co_return Ref<RewardItemWidget>(this);
}

Task<> RewardItemWidget::ShowGearTemplate(Ref<IGearTemplateDefinition> gearTemplate, std::optional<ItemTier> itemTier) {
    // Returning before the display mode changes keeps the previous look whole when the template is
    // missing.
    if (!gearTemplate) co_return;
    SetDisplayMode(false);
    // A given tier wins, and LowestTier runs just when there is none. A template without tier
    // chances is therefore accepted as long as the caller names a tier.
    const ItemTier tier = itemTier ? *itemTier : LowestTier(*gearTemplate);
    // The chance is a fraction, and a value within 0.01 of 1 counts as a certain relic: 0.995
    // differs by 0.005 and passes, 0.98 differs by 0.02 and does not.
    const bool relic = std::abs(gearTemplate->RelicChance - 1.0f) < 0.01f;
    co_await SetWithParameters(gearTemplate->Icon.Asset2DKey, gearTemplate->OptionalItemSlot, tier, relic,
                               std::string(), true);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetAsGearTemplate(Ref<IGearTemplateDefinition> gearTemplate,
                                                                std::optional<ItemTier> itemTier) {
    co_await ShowGearTemplate(gearTemplate, itemTier);
    co_return Ref<RewardItemWidget>(this);
}

Task<> RewardItemWidget::ShowRuneTemplate(Ref<IRuneTemplateDefinition> runeTemplate, std::optional<ItemTier> itemTier) {
    if (!runeTemplate) co_return;
    const ItemTier tier = itemTier ? *itemTier : LowestTier(*runeTemplate);
    // The outline is filled before SetDisplayMode reveals it, so the rune it held earlier does not
    // flash up.
    if (runeOutlineWidget) co_await runeOutlineWidget->SetWithKey(runeTemplate->Icon.Asset2DKey, tier);
    SetDisplayMode(true);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetAsRuneTemplate(Ref<IRuneTemplateDefinition> runeTemplate,
                                                                std::optional<ItemTier> itemTier) {
    co_await ShowRuneTemplate(runeTemplate, itemTier);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromRuneReward(RuneReward runeReward, bool) {
    const auto rune = Lookup<IRuneDefinition>(runeReward.RuneDefinitionId);
    // The reward's Amount is not read here; RewardWindowController::ListOf makes one entry per
    // unit instead.
    if (rune && runeOutlineWidget) co_await runeOutlineWidget->Set(rune, runeReward.Tier);
    SetDisplayMode(true);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromRewardData(RewardData data) {
    // The first part that is set decides, and the later ones are ignored. Of the flags passed here
    // just the one for gear has an effect, since the currency and rune setups leave that parameter
    // unnamed.
    if (data.transaction) co_return co_await SetupFromCurrency(data.transaction, false);
    if (data.gearItem) co_return co_await SetupFromGear(data.gearItem, false);
    if (data.runeReward) co_return co_await SetupFromRuneReward(*data.runeReward, true);
    co_return Ref<RewardItemWidget>(this);
}

// The setups by reward type.

Task<> RewardItemWidget::SetupFromKind(RewardType kind, int64_t definitionId, int32_t minAmount, bool basic,
                                       std::optional<ItemTier> templateTier) {
    // The lookups can give null. Gear, currency, table and skin are tested here, while the two
    // template steps test for themselves. A kind without a case falls through and draws nothing.
    switch (kind) {
        case RewardType::GearItem:
            if (const auto gear = Lookup<IGearDefinition>(definitionId)) co_await SetupFromGearDefinition(gear);
            break;
        case RewardType::GearTemplate:
            co_await ShowGearTemplate(Lookup<IGearTemplateDefinition>(definitionId), templateTier);
            break;
        case RewardType::Currency: {
            const auto currency = Lookup<ICurrencyDefinition>(definitionId);
            if (!currency) break;
            if (currency->Type != CurrencyType::Currency) {
                // The basic flag is not consulted for a material: an amount of 15 is written with
                // its "x" even when the material's id is in the caller's basic list.
                co_await SetMaterial(currency, FormatAmount(minAmount, false));
            } else {
                co_await ShowCurrencyLook(currency, FormatAmount(minAmount, basic));
            }
            break;
        }
        case RewardType::Xp: co_await SetAsXp(minAmount); break;
        case RewardType::Energy: co_await SetAsEnergy(minAmount); break;
        case RewardType::AdFreeUnlock: co_await SetAsAdFree(); break;
        case RewardType::NestedTable:
            if (const auto table = Lookup<IRewardTableDefinition>(definitionId))
                co_await SetupFromNestedTable(table, FormatAmount(minAmount, false));
            break;
        case RewardType::RuneTemplate:
            co_await ShowRuneTemplate(Lookup<IRuneTemplateDefinition>(definitionId), templateTier);
            break;
        case RewardType::Skin:
            if (const auto skin = Lookup<ISkinDefinition>(definitionId)) co_await SetupFromSkinDefinition(skin);
            break;
    }
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromReward(RewardTypeReference reward, int32_t minAmount, int32_t,
                                                              std::optional<std::vector<int64_t>> basicCurrencies) {
    const auto kind = reward.Kind();
    if (!kind) co_return Ref<RewardItemWidget>(this);
    const int64_t id = reward.DefinitionId();
    // Without a list no currency is basic. With the list {7, 9}, the id 9 is basic and its amount
    // is written as a plain number, while 8 gets the "x".
    const bool basic =
        basicCurrencies && std::find(basicCurrencies->begin(), basicCurrencies->end(), id) != basicCurrencies->end();
    // No tier is known here, so gear and rune templates fall back to the lowest tier among their
    // chances.
    co_await SetupFromKind(*kind, id, minAmount, basic, std::nullopt);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromReward(std::string type, int64_t definitionId,
                                                              int32_t minAmount) {
    RewardTypeReference reference;
    // The reference serves just to turn the name into a kind. The definition id travels beside it
    // as its own argument.
    reference.Type = std::move(type);
    const auto kind = reference.Kind();
    if (!kind) co_return Ref<RewardItemWidget>(this);
    co_await SetupFromKind(*kind, definitionId, minAmount, false, std::nullopt);
    co_return Ref<RewardItemWidget>(this);
}

Task<Ref<RewardItemWidget>> RewardItemWidget::SetupFromReward(RewardItemWidgetData data) {
    RewardTypeReference reference;
    reference.Type = data.Type;
    const auto kind = reference.Kind();
    if (!kind) co_return Ref<RewardItemWidget>(this);
    switch (*kind) {
        case RewardType::Currency: {
            // The icon alone: the offer writes its own amounts.
            const auto currency = Lookup<ICurrencyDefinition>(data.DefinitionId);
            if (!currency) break;
            if (currency->Type != CurrencyType::Currency) {
                co_await SetMaterial(currency, std::string());
            } else {
                co_await ShowCurrencyLook(currency, std::string());
            }
            break;
        }
        case RewardType::Xp:
        case RewardType::Energy:
        case RewardType::AdFreeUnlock:
        case RewardType::NestedTable: break;
        // The kinds that arrive here are gear, the two templates and skins. None of them reads the
        // amount, so 0 is passed.
        default: co_await SetupFromKind(*kind, data.DefinitionId, 0, false, data.ItemTier); break;
    }
    // Runs after the switch, so the percentage also appears for kinds that drew no icon. A
    // percentage of 0 leaves the label as it is.
    if (data.Percentage != 0 && percentageLabel) {
        percentageLabel->GetSceneObject()->SetActive(true);
        SetLocalized(percentageLabel, FormatAmountWithPercentage(data.Percentage));
    }
    co_return Ref<RewardItemWidget>(this);
}

std::optional<std::vector<Ref<RewardRowDefinition>>> RewardTableDefinitionExtensions::GetRewardRowsDefinitions(
    const IRewardTableDefinition& table) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return std::nullopt;
    std::vector<Ref<RewardRowDefinition>> rows;
    // The path of tables from the root down to the one being expanded, used to recognise a table
    // that contains itself.
    std::vector<const IRewardTableDefinition*> open{&table};
    // A lambda cannot name itself, so it receives itself as the first argument. The explicit void
    // return type lets it call itself inside its own body.
    const auto expand = [&](const auto& self, const IRewardTableDefinition& current) -> void {
        for (const auto& row : current.RewardRowDefinitions) {
            if (!row) continue;
            const auto nested =
                row->IsNestedTable() ? content->Find<RewardTableDefinition>(row->Reference.DefinitionId()) : nullptr;
            // A table that contains itself is shown as its row rather than expanded for ever.
            const bool cycle = nested && std::find(open.begin(), open.end(), nested.Get()) != open.end();
            // A row is expanded when its table was found, has no picture and is not already on the
            // path. If A holds x, B, y and B, without a picture, holds p and A, the result is x,
            // p, the row for A, y.
            if (nested && nested->RewardInfo.Asset2DKey.empty() && !cycle) {
                open.push_back(nested.Get());
                self(self, *nested);
                // Removing the table again means that just its ancestors count as a cycle, so a
                // table that appears twice side by side is expanded both times.
                open.pop_back();
            } else {
                rows.push_back(row);
            }
        }
    };
    expand(expand, table);
    return rows;
}

}  // namespace Tarnwick
