/*
 * Fills and closes the two rune dialogs: one describes the rune in a slot with a bonus line per
 * tier, the other lists the runes that may go into that slot. Each gets its slot and its callbacks
 * as data in OnShow, fills its widgets while still transparent, and then fades in. Neither changes
 * the equipment itself: a tap goes through Hide and Close, which fade the dialog out, have the
 * dialog manager hide it and only then run the callback. The rows of the list report their rune to
 * the dialog in the same way.
 */
#include "screens/rune_management/RuneDialogs.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/TierBonusLabelWidget.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

// Shared by scaling and fading, so that waiting for the fade alone also covers the scaling.
constexpr float DialogSeconds = 0.16f;
constexpr float OpenOvershoot = 0.05f;

// Only the fade is awaited; without a group the task ends as soon as the scaling has started. The
// scale is reset to zero here because Disappear leaves it at 0.8.
Task<> Appear(Ref<Transform> content, Ref<CanvasGroup> group) {
    if (content) {
        content->SetLocalScale(Vector3::Zero);
        Tweens::Scale(content, 1.f, DialogSeconds).Eased(Ease::OutBack, OpenOvershoot);
    }
    if (group) co_await Tweens::Fade(group, 1.f, DialogSeconds).ToTask();
}

Task<> Disappear(Ref<Transform> content, Ref<CanvasGroup> group) {
    if (content) Tweens::Scale(content, 0.8f, DialogSeconds).Eased(Ease::InQuad);
    if (group) co_await Tweens::Fade(group, 0.f, DialogSeconds).ToTask();
}

// Zero stands for a rune without a definition.
int64_t FamilyOf(const Ref<IRuneDefinition>& definition) {
    return definition ? definition->MinionFamily.DefinitionId : 0;
}

}  // namespace

RuneDetailDialogData::RuneDetailDialogData(RuneInSlot slot, std::function<void()> replace,
                                           std::function<void()> unequip)
    : Slot(std::move(slot)), ReplaceRuneAction(std::move(replace)), UnequipRuneAction(std::move(unequip)) {
    DialogAssetKey = "RuneDetailDialog";
    TextSetter = [](const Ref<Label>& label, const std::string& text) { SetLocalizedIfPresent(label, text); };
}

void RuneDetailDialog::Describe(TypeBuilder<RuneDetailDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(closeButton), FIELD(replaceButton), FIELD(unequipButton), FIELD(nameLabel),
                                    FIELD(rarity), FIELD(descriptionLabel), FIELD(uiSettings), FIELD(runeIcon),
                                    FIELD(canvasGroup), FIELD(content), FIELD(tierBonusLabels), FIELD(elementalIcon));
}

// The dialog starts transparent so that nothing shows before Appear. The buttons are bound before
// any data has arrived, so each handler reads its action from the data at the moment of the tap.
void RuneDetailDialog::OnCreated() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (closeButton) closeButton->AddEventTrigger(this, [this] { Hide(nullptr).Forget(); });
    if (replaceButton) {
        replaceButton->AddEventTrigger(this, [this] { Hide(data ? data->ReplaceRuneAction : nullptr).Forget(); });
    }
    if (unequipButton) {
        unequipButton->AddEventTrigger(this, [this] { Hide(data ? data->UnequipRuneAction : nullptr).Forget(); });
    }
}

Task<> RuneDetailDialog::OnShow(Ref<Data> dialogData) {
    const Ref<RuneDetailDialog> self(this);
    data = dialogData;
    rune = data->Slot.Rune;
    runeDefinition = rune ? rune->Definition.Get() : nullptr;
    if (!rune || !runeDefinition) co_return;
    data->TextSetter(nameLabel, LocalizationExtensions::ToLocalized(runeDefinition->DisplayName));
    if (uiSettings) data->TextSetter(rarity, ItemTierExtension::ToLocalized(uiSettings->GetTier(rune->Tier).tier));
    data->TextSetter(descriptionLabel, LocalizationExtensions::ToLocalized(runeDefinition->Description));
    // Needed before SetupGearBonuses, which returns at once without it.
    bonusLocalizer = Make<GearBonusLocalizer>();
    if (elementalIcon && uiSettings) elementalIcon->SetSprite(uiSettings->GetElementIcon(runeDefinition->Element));
    SetupGearBonuses();
    // The icon is awaited first, so the dialog fades in complete.
    if (runeIcon) co_await runeIcon->Set(runeDefinition, rune->Tier);
    co_await Appear(content, canvasGroup);
}

// Gathers both ends of every merge recipe and each tier at which this rune has a bonus, without
// repeats and in ascending order. Recipes from 1 to 2 and from 2 to 3 with bonuses at 2 and 4 give
// 1, 2, 3, 4. Without content or settings only the bonus tiers remain.
std::vector<ItemTier> RuneDetailDialog::TiersOf(const IRuneDefinition& definition, const IVersionContent* content) {
    std::vector<ItemTier> tiers;
    const auto add = [&tiers](ItemTier tier) {
        if (std::ranges::find(tiers, tier) == tiers.end()) tiers.push_back(tier);
    };
    const auto settings = content ? content->FirstOrDefault<RuneSettingsDefinition>() : nullptr;
    for (const auto& recipe : settings ? settings->MergeRecipes : std::vector<Ref<RuneMergeRecipe>>{}) {
        if (!recipe) continue;
        add(recipe->Tier);
        add(recipe->NewTier);
    }
    for (const auto& setup : definition.Bonuses) {
        if (setup.Bonus) add(setup.Tier);
    }
    std::ranges::stable_sort(tiers);
    return tiers;
}

void RuneDetailDialog::SetupGearBonuses() {
    if (!rune || !runeDefinition || !bonusLocalizer) return;
    // A line for every tier that a rune can reach, so that the rune's own tier is among them; a tier that brings no
    // bonus of its own says so.
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto lines = TierBonusLabelWidget::StandFor(tierBonusLabels, TiersOf(*runeDefinition, content.Get()));
    for (const auto& label : lines) {
        const ItemTier lineTier = label->ItemTier;
        // Tiers add up: a rune of tier 3 has reached the lines for 1, 2 and 3, but not the one for
        // 4.
        const bool reached = rune->Tier >= lineTier;
        const auto setup = std::ranges::find_if(
            runeDefinition->Bonuses, [lineTier](const GearBonusSetup& each) { return each.Tier == lineTier; });
        std::string text;
        if (setup != runeDefinition->Bonuses.end() && setup->Bonus) {
            if (reached) {
                // One localizer serves all the lines, so the wrapper must be set before each
                // description is built. The other branch puts the plain one back; otherwise a
                // green left by an earlier line would colour a bonus not yet reached.
                bonusLocalizer->VarWrapper = [](const std::string& value) {
                    return "<color=green>" + value + "</color>";
                };
            } else {
                bonusLocalizer->VarWrapper = [](const std::string& value) { return value; };
            }
            text = setup->Bonus->GetDescription(*bonusLocalizer);
        } else {
            text = LocalizationExtensions::ToLocalized(NO_NEW_BONUS_TEXT_ID);
        }
        label->Setup(text, reached);
    }
}

// The captured reference keeps the dialog alive while the guarded close runs.
Task<> RuneDetailDialog::Hide(std::function<void()> closingAction) {
    const Ref<RuneDetailDialog> self(this);
    co_await block.Guard([this, self, closingAction] { return Close(closingAction); });
}

// The action comes last on purpose. The manager's Hide names no dialog, so if the action opened
// another one first, that one could be hidden instead.
Task<> RuneDetailDialog::Close(std::function<void()> closingAction) {
    const Ref<RuneDetailDialog> self(this);
    co_await Disappear(content, canvasGroup);
    if (const auto dialogs = CommonLocator::TryGet<IDialogManager>()) dialogs->Hide();
    if (closingAction) closingAction();
}

void RuneSelectionWidget::Describe(TypeBuilder<RuneSelectionWidget> type) {
    type.Base<Poolable>().Fields(FIELD(settings), FIELD(runeOutlineWidget), FIELD(runeName), FIELD(runeRarity),
                                 FIELD(equipButton), FIELD(replaceButton), FIELD(selectedFrame), FIELD(elementIcon));
}

// Both buttons do the same; Set decides which of them is seen. They are bound once, and Select
// reads the rune at the tap, so a row that is set again reports its present rune.
void RuneSelectionWidget::OnCreated() {
    for (const auto& button : {equipButton, replaceButton}) {
        if (button) button->Clicked.Add(this, [this] { Select(); });
    }
}

void RuneSelectionWidget::Select() {
    if (OnRuneSelected && rune) OnRuneSelected(rune);
}

// Gives back the row itself, even when the rune or its definition is missing and the widgets were
// left as they were.
Task<Ref<RuneSelectionWidget>> RuneSelectionWidget::Set(Ref<IRune> rowRune, Ref<IRuneDefinition> definition,
                                                        Ref<IRune> slotRune) {
    const Ref<RuneSelectionWidget> self(this);
    rune = rowRune;
    if (!rune || !definition) co_return self;
    // Named after its rune, so that the tutorial and the scripts find the row as a player does.
    GetSceneObject()->SetName(definition->Name + "_" + EnumName(rune->Tier));
    const Color color = settings ? settings->GetTier(rune->Tier).tierColor : Color::White;
    if (runeName) {
        SetLocalized(runeName, LocalizationExtensions::ToLocalized(definition->DisplayName));
        runeName->SetColor(color);
    }
    if (runeRarity) {
        SetLocalized(runeRarity,
                     ItemTierExtension::ToLocalized(settings ? settings->GetTier(rune->Tier).tier : rune->Tier));
        runeRarity->SetColor(color);
    }
    // Three states: an empty slot offers equip, a slot with another rune offers replace, and the
    // row of the slot's own rune has no button, only the frame.
    SetActive(equipButton, !slotRune);
    SetActive(replaceButton, slotRune && slotRune != rune);
    if (selectedFrame) selectedFrame->SetActive(slotRune && slotRune == rune);
    if (elementIcon && settings) elementIcon->SetSprite(settings->GetElementIcon(definition->Element));
    if (runeOutlineWidget) co_await runeOutlineWidget->Set(definition, rune->Tier);
    co_return self;
}

RuneSelectionDialogData::RuneSelectionDialogData(RuneInSlot slot, std::function<void(Ref<IRune>)> select)
    : Slot(std::move(slot)), SelectAction(std::move(select)) {
    DialogAssetKey = "RuneSelectionDialog";
    TextSetter = [](const Ref<Label>& label, const std::string& text) { SetLocalizedIfPresent(label, text); };
}

void RuneSelectionDialog::Describe(TypeBuilder<RuneSelectionDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(closeButton), FIELD(contentArea), FIELD(canvasGroup), FIELD(content),
                                    FIELD(rowTemplate));
}

void RuneSelectionDialog::OnCreated() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (closeButton) closeButton->AddEventTrigger(this, [this] { Hide(nullptr).Forget(); });
    if (rowTemplate) rowTemplate->GetSceneObject()->SetActive(false);
    // The loader is set up only when both parts exist; OnShow tests it before loading.
    if (contentArea && rowTemplate) contentLoader = UIContentLoader<RuneSelectionWidget>(contentArea, rowTemplate);
}

// Leaves out every rune whose family is worn in another slot. With families 1, 2 and 3 worn and
// slot 1 chosen, 1 and 3 are blocked, while runes of family 2 stay, the worn one included. The
// equipped list is taken by value because it is edited here.
std::vector<RuneSelectionDialog::Candidate> RuneSelectionDialog::Candidates(const std::vector<Ref<IRune>>& all,
                                                                            std::vector<Ref<IRune>> equipped,
                                                                            int32_t slotIndex) {
    Ref<IRune> replaced;
    if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < equipped.size()) {
        replaced = equipped[static_cast<size_t>(slotIndex)];
        // Emptied so that the family of the rune being replaced does not block its own successors.
        // An index out of range empties nothing, and all worn families are blocked.
        equipped[static_cast<size_t>(slotIndex)] = nullptr;
    }
    std::vector<int64_t> blocked;
    for (const auto& worn : equipped) {
        if (worn) blocked.push_back(FamilyOf(worn->Definition.GetOrDefault()));
    }
    std::vector<Candidate> candidates;
    for (const auto& each : all) {
        if (!each) continue;
        const auto definition = each->Definition.GetOrDefault();
        if (!definition || std::ranges::find(blocked, FamilyOf(definition)) != blocked.end()) continue;
        candidates.emplace_back(each, definition);
    }
    // Higher tiers first, then the lower family id; equal runes keep the order they came in.
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        if (a.first->Tier != b.first->Tier) return a.first->Tier > b.first->Tier;
        return FamilyOf(a.second) < FamilyOf(b.second);
    });
    // The slot's own rune goes to the top by changing places with the first row, not by shifting
    // the others: A, B, C, D with C worn becomes C, B, A, D. It is matched by id.
    if (replaced) {
        const auto own =
            std::ranges::find_if(candidates, [&](const Candidate& each) { return each.first->Id == replaced->Id; });
        if (own != candidates.end()) std::iter_swap(candidates.begin(), own);
    }
    return candidates;
}

Task<> RuneSelectionDialog::OnShow(Ref<Data> dialogData) {
    const Ref<RuneSelectionDialog> self(this);
    data = dialogData;
    const auto runes = CommonLocator::Get<IRuneManagementApi>();
    const std::vector<Ref<IRune>> equipped = runes->GetEquippedRunes();
    const int32_t slot = data->Slot.SlotIndex;
    // Worked out here as well, since each row needs it to choose between equip, replace and the
    // frame.
    const Ref<IRune> replaced =
        slot >= 0 && static_cast<size_t>(slot) < equipped.size() ? equipped[static_cast<size_t>(slot)] : nullptr;
    const auto candidates = Candidates(runes->GetAllRunes(), equipped, slot);
    if (contentLoader) {
        // All rows are loaded before the dialog appears. The callback is assigned anew for each
        // row, so a tap closes this dialog with the chosen rune.
        co_await contentLoader.Load(candidates, [this, replaced](Ref<RuneSelectionWidget> row, const Candidate& each) {
            row->OnRuneSelected = [this](Ref<IRune> chosen) { Hide(std::move(chosen)).Forget(); };
            return row->Set(each.first, each.second, replaced);
        });
    }
    co_await Appear(content, canvasGroup);
}

// A null rune means closing without a choice, as the close button does; Close then skips the
// select action.
Task<> RuneSelectionDialog::Hide(Ref<IRune> selected) {
    const Ref<RuneSelectionDialog> self(this);
    co_await block.Guard([this, self, selected] { return Close(selected); });
}

Task<> RuneSelectionDialog::Close(Ref<IRune> selected) {
    const Ref<RuneSelectionDialog> self(this);
    co_await Disappear(content, canvasGroup);
    if (const auto dialogs = CommonLocator::TryGet<IDialogManager>()) dialogs->Hide();
    if (selected && data && data->SelectAction) data->SelectAction(selected);
}

// Takes the three types here that have a Describe; the data classes are built in code and have
// none.
void RegisterRuneDialogs() {
    RegisterTypes<RuneDetailDialog, RuneSelectionWidget, RuneSelectionDialog>();
}

}  // namespace Tarnwick
