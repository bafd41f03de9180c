/*
 * Draws a quest track: a point counter, a bar and one chest for each stage, placed by the points
 * that the stage requires. PersonalCollectionInfoPanel looks up the collection's track and hands
 * it to QuestProgressTrack::Initialize, which must succeed before a populate or a counter tick can
 * change anything. After that the chests are redrawn in two ways: Populate reads the wallet and
 * the track again, while OnCounter reacts to the number that the counter shows. Both end in
 * TrackRewardPoolable::Refresh, which picks one of three looks. A tap on a chest only fires a
 * claim event.
 */
#include "screens/quest_book/QuestProgressTrack.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

// Drops the chest that Refresh returns, so that the loader callbacks can hand back a plain Task<>.
// The stage is taken by value because the task may outlive the reference that the callback was
// given.
Task<> RefreshChest(Ref<TrackRewardPoolable> chest, PersonalQuestTrackStage stage, bool canBeClaimed, bool isClaimed) {
    co_await chest->Refresh(std::move(stage), canBeClaimed, isClaimed);
}

}  // namespace

void TrackRewardPoolable::Describe(TypeBuilder<TrackRewardPoolable> type) {
    type.Base<Poolable>().Fields(FIELD(ClaimBtn), FIELD(ClaimedGroup), FIELD(ClaimableGroup), FIELD(UnclaimableGroup),
                                 FIELD(ClaimedChestBodyImage), FIELD(ClaimedChestLidImage), FIELD(ClaimableChestImage),
                                 FIELD(UnclaimedChestImage));
}

Task<Ref<TrackRewardPoolable>> TrackRewardPoolable::Refresh(PersonalQuestTrackStage trackStage, bool canBeClaimed,
                                                            bool isClaimed) {
    // Holds the chest alive while the image loads below are awaited.
    const Ref<TrackRewardPoolable> self(this);
    if (isClaimed) {
        if (ClaimedChestBodyImage) co_await ClaimedChestBodyImage->SetImage(trackStage.ChestBodyImageKey);
        if (ClaimedChestLidImage) co_await ClaimedChestLidImage->SetImage(trackStage.ChestLidImageKey);
    } else if (canBeClaimed) {
        if (ClaimableChestImage) co_await ClaimableChestImage->SetImage(trackStage.ChestImageKey);
    } else if (UnclaimedChestImage) {
        co_await UnclaimedChestImage->SetImage(trackStage.ChestImageKey);
    }
    // The groups switch only after the awaited images are in, so the former look stays up while
    // they load. All three go off first, which leaves at most one showing whatever the chest
    // displayed before.
    for (const auto& group : {ClaimedGroup, ClaimableGroup, UnclaimableGroup}) {
        if (group) group->SetActive(false);
    }
    const auto& shown = isClaimed ? ClaimedGroup : canBeClaimed ? ClaimableGroup : UnclaimableGroup;
    if (shown) shown->SetActive(true);
    // Only a chest that can be claimed takes a tap: the others would only be refused.
    if (ClaimBtn) ClaimBtn->SetState(!isClaimed && canBeClaimed ? UIButtonState::Default : UIButtonState::Disabled);
    co_return self;
}

void QuestProgressTrack::Describe(TypeBuilder<QuestProgressTrack> type) {
    type.Base<Behaviour>().Fields(FIELD(pointCurrencyWidgets), FIELD(title), FIELD(bar), FIELD(progressTrackParent),
                                  FIELD(trackRewardPrefab));
}

bool QuestProgressTrack::CanBeStageClaimed(const IPersonalQuestTrackDefinition& definition,
                                           const PersonalQuestTrackStage& stage) const {
    // Compares the wallet's present amount, not the number on the counter, and reaching the
    // requirement exactly is enough: 100 points open a stage that requires 100. It doesn't look at
    // earlier claims, so callers pair it with IsStageClaimed.
    const auto wallet = CommonLocator::Get<ICurrencyApi>();
    return wallet->GetCurrencyByDefinitionId(definition.PointCurrency.DefinitionId)->Amount >= stage.RequiredPoints;
}

// Stages are known by their zero-based position in the definition's list, the same index that the
// claim event carries.
bool QuestProgressTrack::IsStageClaimed(const IPersonalQuestTrack& track, int32_t stageIndex) {
    return std::ranges::find(track.ClaimedStages, stageIndex) != track.ClaimedStages.end();
}

std::vector<Ref<TrackRewardPoolable>> QuestProgressTrack::Chests() const {
    return trackRewards ? trackRewards.Widgets() : std::vector<Ref<TrackRewardPoolable>>{};
}

// Turns required points into a horizontal position along the track. The chest stays where it is
// when there is no track to measure or when the maximum is zero, which would otherwise be a
// divisor.
void QuestProgressTrack::Place(const Ref<TrackRewardPoolable>& chest, int32_t requiredPoints) const {
    const auto rect = chest->GetSceneObject()->GetComponent<RectTransform>();
    if (!rect || !progressTrackParent || maximum <= 0) return;
    // The casts matter: as integers, 25 of 100 would give 0 instead of 0.25.
    const float share = std::clamp(static_cast<float>(requiredPoints) / static_cast<float>(maximum), 0.0f, 1.0f);
    const Vector2 anchorMin = progressTrackParent->GetAnchorMin();
    const Vector2 anchorMax = progressTrackParent->GetAnchorMax();
    const float width = progressTrackParent->GetWidth();
    // The share runs between the parent's anchors, and half the width is taken off to measure from
    // the middle. With anchors 0 and 1, a width of 400 and a share of 0.25, x is 0.25 * 400 - 200
    // = -100; a full share gives 200.
    const float x = (anchorMin.x + share * (anchorMax.x - anchorMin.x)) * width - width * 0.5f;
    rect->SetAnchoredPosition({x, anchorMin.y});
}

void QuestProgressTrack::OnEnabled() {
    // Chests placed while the book was still hidden took the width that its template gives the track, which put the
    // last one past the bar's end at the first opening: the layout gives the true width once the book shows.
    if (!questTrackDefinition) return;
    // Must come before Place, which reads the parent's width.
    Layout::Flush();
    const auto& stages = questTrackDefinition->Stages;
    for (const auto& chest : Chests()) {
        // Initialize swaps the definition before it reloads the chests and awaits in between, so a
        // chest can still carry an index of a longer, earlier track. Going from seven stages to
        // five, indices 5 and 6 are skipped here.
        if (chest && chest->StageIndex >= 0 && static_cast<size_t>(chest->StageIndex) < stages.size()) {
            Place(chest, stages[chest->StageIndex].RequiredPoints);
        }
    }
}

Task<> QuestProgressTrack::Initialize(Ref<IPersonalQuestCollection> collection, Ref<IPersonalQuestTrack> track,
                                      Ref<EventBuilder> eventBuilder) {
    const Ref<QuestProgressTrack> self(this);
    const auto definition = track->Definition.Get();
    if (!definition) {
        Log::Error("Missing personal quest track definition with id " + std::to_string(track->Definition.DefinitionId));
        co_return;
    }
    questTrackDefinition = definition;
    questTrack = track;
    if (title) SetLocalized(title, LocalizationExtensions::ToLocalized(definition->DisplayName));
    const auto wallet = CommonLocator::Get<ICurrencyApi>();
    const auto points = wallet->GetCurrencyByDefinitionId(definition->PointCurrency.DefinitionId);
    for (const auto& widget : pointCurrencyWidgets) {
        if (widget) widget->GetSceneObject()->SetActive(false);
    }
    // Cleared before the search, so that a track without a matching widget leaves Populate with
    // nothing to do instead of refreshing the previous track's counter.
    currentPointCurrencyWidgets = nullptr;
    for (const auto& widget : pointCurrencyWidgets) {
        if (widget && widget->CurrencyId() == definition->PointCurrency.DefinitionId) {
            currentPointCurrencyWidgets = widget;
            break;
        }
    }
    if (!currentPointCurrencyWidgets) {
        Log::Error("Missing currency widget for currency with definition id " +
                   std::to_string(definition->PointCurrency.DefinitionId));
        co_return;
    }
    // Inactive objects are included because the loop above has just switched this widget off. The
    // handler is set before the refresh below, so a number reported during it already reaches the
    // bar.
    if (const auto counter =
            currentPointCurrencyWidgets->GetSceneObject()->FindInChildren<UpdatableCounter>(Inactive::Include)) {
        // A weak reference, so the counter's handler doesn't keep the track alive.
        const Weak<QuestProgressTrack> weak(this);
        counter->OnNumberUpdate = [weak](int32_t number) {
            if (const auto held = weak.Lock()) held->OnCounter(number);
        };
    }
    currentPointCurrencyWidgets->GetSceneObject()->SetActive(true);
    co_await currentPointCurrencyWidgets->Refresh();
    if (definition->Stages.empty()) throw InvalidOperationException("A quest track needs at least one stage.");
    // The largest requirement is the bar's full length, whatever the order of the stages. It has
    // to be known before the chests load, since Place divides by it.
    maximum = 0;
    for (const auto& stage : definition->Stages) maximum = std::max(maximum, stage.RequiredPoints);
    if (bar) {
        bar->SetMinValue(0);
        // At least 1, so the bar keeps a real range even if no stage requires points.
        bar->SetMaxValue(static_cast<float>(std::max(maximum, 1)));
        bar->SetValue(static_cast<float>(points->Amount));
    }
    // The loader is built once and reused by later calls. The template is switched off first so
    // that it doesn't show as a chest itself.
    if (!trackRewards && progressTrackParent && trackRewardPrefab) {
        trackRewardPrefab->GetSceneObject()->SetActive(false);
        trackRewards = UIContentLoader<TrackRewardPoolable>(Ref<Transform>(progressTrackParent->GetTransform()),
                                                            trackRewardPrefab, false);
    }
    if (!trackRewards) co_return;
    // A copy in the coroutine's frame, which stays unchanged for the whole awaited load.
    const auto stages = definition->Stages;
    co_await trackRewards.Load(
        stages,
        [self, track, collection, eventBuilder, definition](
            Ref<TrackRewardPoolable> chest, const PersonalQuestTrackStage& stage, int32_t index) -> Task<> {
            // Names count from one while stages count from zero: index 0 becomes "Chest1" and its
            // tap sends Stage 0.
            chest->GetSceneObject()->SetName("Chest" + std::to_string(index + 1));
            chest->StageIndex = index;
            chest->IsClaimed = IsStageClaimed(*track, index);
            self->Place(chest, stage.RequiredPoints);
            if (chest->ClaimBtn) {
                chest->ClaimBtn->AddEventTrigger([eventBuilder, track, collection, index] {
                    eventBuilder->FireEvent(ClaimPersonalQuestTrackRewardEvent{
                        .PersonalQuestTrack = track, .Stage = index, .PersonalQuestCollection = collection});
                });
            }
            return RefreshChest(chest, stage, self->CanBeStageClaimed(*definition, stage),
                                IsStageClaimed(*track, index));
        });
}

// Moves the bar with the counter and redraws a chest once, when the number first reaches its
// stage. With stages at 30 and 60, a count of 50 redraws the first and leaves the second.
void QuestProgressTrack::OnCounter(int32_t number) {
    if (bar) bar->SetValue(static_cast<float>(number));
    if (!questTrackDefinition || !questTrack || !trackRewards) return;
    const auto& stages = questTrackDefinition->Stages;
    const auto chests = trackRewards.Widgets();
    for (size_t i = 0; i < chests.size() && i < stages.size(); ++i) {
        const auto& chest = chests[i];
        if (chest->IsClaimed || chest->StageIndex < 0 || chest->StageIndex >= static_cast<int32_t>(stages.size()))
            continue;
        const auto& stage = stages[static_cast<size_t>(chest->StageIndex)];
        if (stage.RequiredPoints > number) continue;
        // Here the flag means "already handled", and it stops a redraw on every further tick. The
        // look still comes from the wallet and the track, so a chest that was only reached shows
        // as claimable, not claimed.
        chest->IsClaimed = true;
        chest
            ->Refresh(stage, CanBeStageClaimed(*questTrackDefinition, stage),
                      IsStageClaimed(*questTrack, chest->StageIndex))
            .Forget();
    }
}

// Redraws without setting up again: positions, tap handlers and each chest's IsClaimed flag stay
// as Initialize and OnCounter left them. Without a track, definition or matching counter it ends
// at once.
Task<> QuestProgressTrack::Populate() {
    const Ref<QuestProgressTrack> self(this);
    if (!questTrack || !questTrackDefinition || !currentPointCurrencyWidgets) co_return;
    co_await currentPointCurrencyWidgets->Refresh();
    const auto wallet = CommonLocator::Get<ICurrencyApi>();
    const auto points = wallet->GetCurrencyByDefinitionId(questTrackDefinition->PointCurrency.DefinitionId);
    if (bar) bar->SetValue(static_cast<float>(points->Amount));
    if (!trackRewards) co_return;
    const auto definition = questTrackDefinition;
    const auto track = questTrack;
    const auto stages = definition->Stages;
    co_await trackRewards.DontEnable().Load(
        stages,
        [self, definition, track](Ref<TrackRewardPoolable> chest, const PersonalQuestTrackStage& stage,
                                  int32_t index) -> Task<> {
            chest->GetSceneObject()->SetActive(true);
            return RefreshChest(chest, stage, self->CanBeStageClaimed(*definition, stage),
                                IsStageClaimed(*track, index));
        });
}

std::function<void()> QuestProgressTrack::GetInvalidatablePopulator() {
    if (!questTrack) return [] {};
    // Each call makes the earlier populators stale. If 1 and 2 were issued, running 1 does
    // nothing, while 2 works until a third is asked for. The check happens at the run, as does the
    // test that the track still exists.
    const int32_t issued = ++updateId;
    const Weak<QuestProgressTrack> weak(this);
    return [weak, issued] {
        const auto held = weak.Lock();
        if (held && held->updateId == issued) held->Populate().Forget();
    };
}

void PersonalCollectionInfoPanel::Describe(TypeBuilder<PersonalCollectionInfoPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(timeTxt), FIELD(questProgressTrack));
}

Task<> PersonalCollectionInfoPanel::Initialize(Ref<IPersonalQuestCollection> collection,
                                               Ref<EventBuilder> eventBuilder) {
    const Ref<PersonalCollectionInfoPanel> self(this);
    Ref<IPersonalQuestTrack> track;
    const auto quests = CommonLocator::Get<IPersonalQuestApi>();
    const bool hasTrack = quests->TryGetQuestTrackByCollectionId(collection->Id, track) && track;
    if (questProgressTrack) {
        if (!hasTrack) {
            questProgressTrack->GetSceneObject()->SetActive(false);
        } else {
            // The track is set up before it is switched on, so its chests are loaded by then. An
            // exception from the set-up also leaves the panel's own activation below undone.
            co_await questProgressTrack->Initialize(collection, track, eventBuilder);
            questProgressTrack->GetSceneObject()->SetActive(true);
        }
    }
    personalQuestCollection = collection;
    GetSceneObject()->SetActive(true);
}

// Without a track widget there is nothing to wait for, and the task is already complete.
Task<> PersonalCollectionInfoPanel::Populate() {
    return questProgressTrack ? questProgressTrack->Populate() : CompletedTask();
}

// The result can be called even without a track widget; it then does nothing.
std::function<void()> PersonalCollectionInfoPanel::GetInvalidatablePopulator() {
    return questProgressTrack ? questProgressTrack->GetInvalidatablePopulator() : std::function<void()>([] {});
}

// Only switches the object off: the track, its chests and the populators already handed out are
// kept.
void PersonalCollectionInfoPanel::Hide() {
    GetSceneObject()->SetActive(false);
}

}  // namespace Tarnwick
