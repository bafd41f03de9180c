/*
 * Draws what the worn runes do from the elemental manager's current answers. Each panel's Refresh
 * takes one reading, hands its child widgets their minions and awaits their image loads together.
 * Absence is treated in two ways: a portrait entry without a minion keeps its last picture, while
 * a bonus widget without one hides its block.
 */
#include "screens/rune_management/RunePanels.h"

#include "framework/core/CommonLocator.h"
#include "game/elemental/ElementalManager.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {
namespace {

std::string Percentage(float fraction) {
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    // Both ways scale the fraction first: 0.125 becomes 12.5, which the fallback writes as
    // "12.5%". Its format drops a zero decimal, so 0.5 gives "50%".
    return formatting ? formatting->FormatPercentageLocalized(fraction * 100, true)
                      : Format("{0:0.#}%", fraction * 100);
}

}  // namespace

void MinionElementIconWidget::Describe(TypeBuilder<MinionElementIconWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(uiSettings), FIELD(minionIcon), FIELD(elementIcon));
}

Task<> MinionElementIconWidget::Set(Ref<IMinionDefinition> minionDefinition) {
    const Ref<MinionElementIconWidget> self(this);
    // Without a minion the widget keeps the icon and badge it had.
    if (!minionDefinition) co_return;
    if (minionIcon) co_await minionIcon->SetImage(minionDefinition->MinionIcon.Asset2DKey);
    if (elementIcon && uiSettings) elementIcon->SetSprite(uiSettings->GetElementIcon(minionDefinition->Element));
}

void MinionPortraitsPanel::MinionImage::Describe(TypeBuilder<MinionImage> type) {
    // ShownPortraitKey is left out of the described fields, as it is set by a refresh and not part
    // of the layout.
    type.Fields(FIELD(image), FIELD(minionFamily), FIELD(element), FIELD(CurrentPortraitKey));
}

void MinionPortraitsPanel::Describe(TypeBuilder<MinionPortraitsPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(MinionImages));
}

Task<> MinionPortraitsPanel::Refresh() {
    const Ref<MinionPortraitsPanel> self(this);
    const auto elemental = CommonLocator::Get<IElementalManager>();
    const auto selections = elemental->GetMinionFamilySelections();
    std::vector<Task<>> tasks;
    for (MinionImage& entry : MinionImages) {
        const auto* found = selections.Find(entry.minionFamily.DefinitionId);
        const Ref<IMinionDefinition> minion = found ? *found : nullptr;
        // Skipped before the key is recorded, so an entry that could not be drawn is not taken for
        // up to date.
        if (!minion || !entry.element) continue;
        // Against what the entry shows now, not as it was laid out: a pooled entry may have shown another minion.
        const std::string& portrait = minion->MinionPortrait.Asset2DKey;
        // Say an entry was laid out with portrait A. A refresh to B redraws it and records B;
        // going back to A differs from B and redraws again, where a test against
        // CurrentPortraitKey would have left B standing.
        if (portrait == entry.PortraitShown()) continue;
        // Recorded before the images have loaded, so a second refresh meanwhile does not draw the
        // same minion twice.
        entry.ShownPortraitKey = portrait;
        tasks.push_back(entry.element->Set(minion));
    }
    co_await WhenAll(std::move(tasks));
}

void RuneBonusWidget::Describe(TypeBuilder<RuneBonusWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(minionBlock), FIELD(minionIcon), FIELD(bonusText));
}

Task<> RuneBonusWidget::Set(Ref<IMinionDefinition> definition, float bonus) {
    const Ref<RuneBonusWidget> self(this);
    if (!definition) {
        // Only the block is hidden; icon and text keep their old content until a later call with a
        // minion replaces them.
        if (minionBlock) minionBlock->SetActive(false);
        co_return;
    }
    if (minionBlock) minionBlock->SetActive(true);
    if (minionIcon) co_await minionIcon->SetImage(definition->MinionIcon.Asset2DKey);
    // P0 multiplies by 100 itself and keeps no decimals, so the fraction goes in unscaled, unlike
    // in Percentage.
    SetLocalizedIfPresent(bonusText, Format("+{0:P0}", bonus));
}

void RuneBonusPanel::Describe(TypeBuilder<RuneBonusPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(runeBonuses), FIELD(playerDamageReductionText), FIELD(skeletalBonus),
                                  FIELD(spectralBonus), FIELD(demonicBonus));
}

Task<> RuneBonusPanel::Refresh() {
    const Ref<RuneBonusPanel> self(this);
    const auto elemental = CommonLocator::Get<IElementalManager>();
    const RuneBonusInfo info = elemental->GetRuneBonusInfo();
    SetLocalizedIfPresent(playerDamageReductionText, Percentage(info.PlayerDamageReduction));
    std::vector<Task<>> tasks;
    size_t index = 0;
    for (const auto& [minion, bonus] : info.MinionBonuses) {
        // One bonus for each worn rune, and the panel has a widget for each slot.
        if (index >= runeBonuses.size()) break;
        if (runeBonuses[index]) tasks.push_back(runeBonuses[index]->Set(minion, bonus));
        // Counts even when the widget is missing, so that later bonuses keep their places.
        ++index;
    }
    // Goes on from where the bonuses ended: with 2 bonuses and 4 widgets, widgets 2 and 3 are
    // hidden, which clears away runes taken out since the last refresh.
    for (; index < runeBonuses.size(); ++index) {
        if (runeBonuses[index]) tasks.push_back(runeBonuses[index]->Set(nullptr, 0));
    }
    const auto modifier = [&info](EntityElement element) {
        const float* value = info.ElementModifiers.Find(element);
        // An element without an entry counts as 0, so its label shows zero per cent and not an old
        // figure.
        return value ? *value : 0.f;
    };
    SetLocalizedIfPresent(skeletalBonus, Percentage(modifier(EntityElement::Skeletal)));
    SetLocalizedIfPresent(spectralBonus, Percentage(modifier(EntityElement::Spectral)));
    SetLocalizedIfPresent(demonicBonus, Percentage(modifier(EntityElement::Demonic)));
    co_await WhenAll(std::move(tasks));
}

void RegisterRunePanels() {
    // MinionImage is no Behaviour but is registered too, since the portraits panel lists its
    // entries as a described field.
    RegisterTypes<MinionElementIconWidget, MinionPortraitsPanel::MinionImage, MinionPortraitsPanel, RuneBonusWidget,
                  RuneBonusPanel>();
}

}  // namespace Tarnwick
