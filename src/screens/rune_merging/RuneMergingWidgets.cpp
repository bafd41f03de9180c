/*
 * Shows runes on the merging screen and plays a merge's animation. A tap on an inventory tile goes
 * out through its callback with the piece and the tile itself; a food slot given that tile keeps
 * it, so that the tile's check mark goes on and off with the food. Slots load their icon invisibly
 * and appear once it is ready. The progress panel hides its content, fills its slots from pieces,
 * waits for all of them and only then sets an animator trigger, so each sequence must be awaited
 * to the end of its loads.
 */
#include "screens/rune_merging/RuneMergingWidgets.h"

#include "framework/core/CommonLocator.h"
#include "game/widgets/EquipmentEvents.h"
#include "game/widgets/GearItemWidget.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Pointer.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

constexpr float FadeSeconds = 0.08f;
// The panel does not ask the animator when it is done: RunMassSequence waits this long and then
// hides. It has to cover the mass merge animation, or the end would be cut off.
constexpr float MassMergeSeconds = 3.5f;
const NameHash TriggerStartMerge{"start_merge"};
const NameHash TriggerStartMassMerge{"start_mass_merge"};
const NameHash TriggerClose{"close"};

}  // namespace

void RuneSlotWidget::Describe(TypeBuilder<RuneSlotWidget> type) {
    type.Base<Poolable>().Fields(FIELD(runeOutline), FIELD(cg), FIELD(clickButton));
}

void RuneSlotWidget::OnCreated() {
    if (clickButton) clickButton->AddEventTrigger(this, [this] { Tap(); });
}

// An occupied slot without a Clicked handler ignores the tap; it does not fall through to
// ClickedEmpty. The handler gets its own copy of the piece, so it may clear or refill this slot
// while it runs.
void RuneSlotWidget::Tap() {
    if (Item) {
        if (Clicked) Clicked(*Item);
    } else if (ClickedEmpty) {
        ClickedEmpty();
    }
}

// The slot turns invisible before the load and opaque after it, so the previous rune's icon is not
// seen under the new Item. A caller that wants another opacity, as the food slot's ghost does, has
// to set it after this task ends. The self reference keeps the widget alive across the wait.
Task<Ref<RuneSlotWidget>> RuneSlotWidget::Set(RunePiece piece) {
    const Ref<RuneSlotWidget> self(this);
    Item = piece;
    OverrideTransparency(0);
    if (runeOutline) {
        runeOutline->GetSceneObject()->SetActive(true);
        if (piece.Rune) co_await runeOutline->Set(piece.Rune->Definition.GetOrDefault(), piece.Rune->Tier);
    }
    OverrideTransparency(1);
    co_return self;
}

void RuneSlotWidget::Clear() {
    Item.reset();
    if (runeOutline) runeOutline->GetSceneObject()->SetActive(false);
}

Task<> RuneSlotWidget::FadeIn() {
    if (cg) co_await Tweens::Fade(cg, 1.f, FadeSeconds).ToTask();
}

Task<> RuneSlotWidget::FadeOut() {
    if (cg) co_await Tweens::Fade(cg, 0.f, FadeSeconds).ToTask();
}

// Despite the name, the value is an opacity: 0 is invisible and 1 fully shown.
void RuneSlotWidget::OverrideTransparency(float alpha) {
    if (cg) cg->SetAlpha(alpha);
}

void RuneFoodSlotWrapper::Describe(TypeBuilder<RuneFoodSlotWrapper> type) {
    type.Base<Behaviour>().Fields(FIELD(Slot));
}

// The ghost is kept as templatePiece so that RemoveFoodItem can bring it back later. Its number is
// -1, as it stands for no particular rune of the inventory.
Task<> RuneFoodSlotWrapper::Show(Ref<RuneMergeRecipe> /*recipe*/, Ref<IRune> templateRune) {
    const Ref<RuneFoodSlotWrapper> self(this);
    templatePiece = RunePiece{templateRune, -1};
    if (Slot) {
        co_await Slot->Set(*templatePiece);
        // Set ends at full opacity, so the dimming to 0.4 that tells a ghost from real food must
        // follow it.
        Slot->OverrideTransparency(0.4f);
    }
    GetSceneObject()->SetActive(true);
    Filled = false;
}

// The template stays untouched, as the slot returns to it when the food is taken out. The source
// tile is remembered because this slot is what later removes its check mark.
Task<> RuneFoodSlotWrapper::Fill(RunePiece piece, Ref<MergingRuneWidget> source) {
    const Ref<RuneFoodSlotWrapper> self(this);
    if (Slot) {
        co_await Slot->Set(piece);
        Slot->OverrideTransparency(1);
    }
    sourceWidget = source;
    if (sourceWidget) sourceWidget->SetCheckMark(true);
    Filled = true;
}

// The tile's mark and Filled are reset before the ghost loads, so the slot counts as empty without
// waiting for the icon. With no template, as after Hide, there is no ghost to go back to and the
// slot is emptied instead.
Task<> RuneFoodSlotWrapper::RemoveFoodItem() {
    const Ref<RuneFoodSlotWrapper> self(this);
    if (sourceWidget) sourceWidget->SetCheckMark(false);
    sourceWidget = nullptr;
    Filled = false;
    if (!Slot) co_return;
    if (!templatePiece) {
        Slot->Clear();
        Slot->OverrideTransparency(0);
        co_return;
    }
    co_await Slot->Set(*templatePiece);
    Slot->OverrideTransparency(0.4f);
}

void RuneFoodSlotWrapper::Hide(bool /*immediately*/) {
    // Dropping the template first sends RemoveFoodItem down its clearing branch; otherwise it
    // would load a ghost into a slot that is about to disappear.
    templatePiece.reset();
    RemoveFoodItem().Forget();
    GetSceneObject()->SetActive(false);
}

void MergingRuneWidget::Describe(TypeBuilder<MergingRuneWidget> type) {
    type.Base<Poolable>().Fields(FIELD(checkMark), FIELD(overlay), FIELD(equipped), FIELD(mergingFlag), FIELD(item),
                                 FIELD(clickButton));
}

void MergingRuneWidget::OnCreated() {
    if (clickButton) clickButton->AddEventTrigger(this, [this] { Tap(); });
}

// A tile whose rune cannot be picked stays silent, as does one that has not been given a piece
// yet.
void MergingRuneWidget::Tap() {
    if (runeValid && OnClicked && RunePiece) OnClicked(*RunePiece, Ref<MergingRuneWidget>(this));
}

Task<Ref<MergingRuneWidget>> MergingRuneWidget::Set(Tarnwick::RunePiece piece, bool valid) {
    const Ref<MergingRuneWidget> self(this);
    // Taken before the early return: after another rune is kept, a tile can show the same piece as
    // before and yet change from pickable to not pickable.
    runeValid = valid;
    if (RunePiece && *RunePiece == piece) co_return self;
    // A tile of the list that its tap sorted anew, showing another rune under the finger, is no longer what the tap
    // meant: the second touch of a double tap on it must not pick that rune too.
    Pointers::Repurposed(*this);
    RunePiece = piece;
    if (piece.Rune) {
        // Named after its stack and number, so that the tutorial and the scripts find a rune as a player does.
        const auto definition = piece.Rune->Definition.GetOrDefault();
        GetSceneObject()->SetName((definition ? definition->Name : std::string("Rune")) + "_" +
                                  std::string(EnumName(piece.Rune->Tier)) + "_" + std::to_string(piece.VirtualId));
        if (item) co_await item->Set(definition, piece.Rune->Tier);
    }
    co_return self;
}

// The object's own active flag is the only record of the mark, so there is no second value to keep
// in step with it.
bool MergingRuneWidget::HasCheckMark() const {
    return checkMark && checkMark->IsActiveSelf();
}

void MergingRuneWidget::SetCheckMark(bool shown) {
    SetActive(checkMark, shown);
}

void MergingRuneWidget::SetEquipped(bool shown) {
    SetActive(equipped, shown);
}

void MergingRuneWidget::SetOverlay(bool shown) {
    SetActive(overlay, shown);
}

void MergingRuneWidget::SetMergingFlag(bool shown) {
    SetActive(mergingFlag, shown);
}

void MergeRuneProgressPanel::Describe(TypeBuilder<MergeRuneProgressPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(uiSettings), FIELD(content), FIELD(closeAreaButton),
                                  FIELD(gearBonusPreviewLabel), FIELD(oldItemNameLabel), FIELD(newItemNameLabel),
                                  FIELD(oldGearItemWidget), FIELD(newGearItemWidget), FIELD(foodSingle),
                                  FIELD(foodMulti1), FIELD(foodMulti2), FIELD(animator), FIELD(massMergeOldItems),
                                  FIELD(massMergeNewItems));
}

void MergeRuneProgressPanel::AddEventTriggers(Ref<EventBuilder> eventBuilder) {
    if (!closeAreaButton) return;
    closeAreaButton->AddEventTrigger(this, [eventBuilder] {
        if (eventBuilder) eventBuilder->FireEvent(MergingProcessDoneEvent{});
    });
}

void MergeRuneProgressPanel::SetTrigger(NameHash trigger) {
    if (animator) animator->SetTrigger(trigger);
}

// RunMassSequence ends with this call, while RunSequence leaves the panel open until someone else
// calls it.
void MergeRuneProgressPanel::Hide() {
    SetActive(content, false);
    SetTrigger(TriggerClose);
}

// Builds a throwaway rune of amount 1 for display. It belongs to no stack, hence the number -1.
RunePiece MergeRuneProgressPanel::PieceOf(const IRuneDefinition& definition, ItemTier tier) {
    const auto rune = Make<Rune>();
    rune->Definition = Selection<IRuneDefinition>(definition.Id);
    rune->Amount = 1;
    rune->Tier = tier;
    return {rune, -1};
}

// With no definition the content is hidden and no trigger is set, so nothing plays. Otherwise the
// kept rune and its food show at oldTier, the result at newTier.
Task<> MergeRuneProgressPanel::RunSequence(Ref<IRuneDefinition> definition, ItemTier oldTier, ItemTier newTier,
                                           int32_t foodCount, std::optional<NameHash> animatorTrigger) {
    const Ref<MergeRuneProgressPanel> self(this);
    // Runs once, when the texts service is first found. Without the service it is tried again at
    // the next merge, and the wrapper passes bonus values through unformatted.
    if (!texts) {
        texts = CommonLocator::TryGet<ITextsApi>();
        gearBonusLocalizer = Make<GearBonusLocalizer>(texts);
        gearBonusLocalizer->VarWrapper = [this](const std::string& value) {
            return texts ? texts->GetText("UI/States/GearMergingView/GearBonusPreview", {{"value", value}}) : value;
        };
    }
    SetActive(content, false);
    if (!definition) co_return;
    if (gearBonusPreviewLabel) {
        // Only the bonus belonging to the new tier is shown; a definition without one for that
        // tier passes null to the label.
        const auto setup = std::ranges::find_if(definition->Bonuses,
                                                [newTier](const GearBonusSetup& each) { return each.Tier == newTier; });
        gearBonusPreviewLabel->Set(setup != definition->Bonuses.end() ? setup->Bonus : nullptr, *gearBonusLocalizer);
    }
    if (oldItemNameLabel) oldItemNameLabel->SetText({});
    if (newItemNameLabel) {
        SetLocalized(newItemNameLabel, LocalizationExtensions::ToLocalized(definition->DisplayName));
        if (uiSettings) newItemNameLabel->SetColor(uiSettings->GetTier(newTier).bgFillingColor);
    }
    // One food rune goes in the single slot, more in the pair of slots; either way no earlier merge's runes stay.
    std::vector<Task<>> loads;
    // A count of 1 fills foodSingle, 2 or more fill both slots of the pair, so 5 food runes still
    // show as two. A count of 0 hides all three.
    const bool single = foodCount == 1;
    const bool multi = foodCount >= 2;
    SetActive(foodSingle, single);
    SetActive(foodMulti1, multi);
    SetActive(foodMulti2, multi);
    if (single && foodSingle) loads.push_back(foodSingle->Set(PieceOf(*definition, oldTier)));
    if (multi) {
        for (const auto& slot : {foodMulti1, foodMulti2}) {
            if (slot) loads.push_back(slot->Set(PieceOf(*definition, oldTier)));
        }
    }
    if (oldGearItemWidget) loads.push_back(oldGearItemWidget->Set(PieceOf(*definition, oldTier)));
    if (newGearItemWidget) loads.push_back(newGearItemWidget->Set(PieceOf(*definition, newTier)));
    // Waiting for all slots together keeps the animation from starting over half-loaded icons.
    co_await WhenAll(std::move(loads));
    SetTrigger(animatorTrigger ? *animatorTrigger : TriggerStartMerge);
}

Task<> MergeRuneProgressPanel::RunMassSequence(std::vector<RunePiece> oldPieces, std::vector<RunePiece> newPieces) {
    const Ref<MergeRuneProgressPanel> self(this);
    SetActive(content, false);
    std::vector<Task<>> loads;
    // Pieces go to slots by index. With 3 pieces and 5 slots the last two slots are hidden; with 8
    // pieces the last three are not shown.
    const auto fill = [&loads](const std::vector<Ref<RuneSlotWidget>>& slots, const std::vector<RunePiece>& pieces) {
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i]) continue;
            if (i >= pieces.size()) {
                SetActive(slots[i], false);
                continue;
            }
            // A slot may have been hidden by an earlier merge with fewer pieces, so it is
            // activated again, after its load.
            loads.push_back(ContinueWith(slots[i]->Set(pieces[i]), [slot = slots[i]](const Task<Ref<RuneSlotWidget>>&) {
                SetActive(slot, true);
            }));
        }
    };
    fill(massMergeOldItems, oldPieces);
    fill(massMergeNewItems, newPieces);
    co_await WhenAll(std::move(loads));
    SetTrigger(TriggerStartMassMerge);
    co_await ScaledDelaySeconds(MassMergeSeconds);
    Hide();
}

void RegisterRuneMergingWidgets() {
    RegisterTypes<RuneSlotWidget, RuneFoodSlotWrapper, MergingRuneWidget, MergeRuneProgressPanel>();
}

}  // namespace Tarnwick
