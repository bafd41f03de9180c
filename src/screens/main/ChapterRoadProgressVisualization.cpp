/*
 * Keeps the home screen's stage choice on two roads, one for the base progression and one for the
 * hell progression, with one active at a time. Setup turns the progression definitions and the
 * player's unlocks into block and pin states and hands them to the roads. A mode change swaps the
 * active road, loads its blocks and then selects a stage on it. The selection lives in the active
 * road, which gives it back as ids that two maps turn into positions. Changes go out through
 * Notify. Setup has to run first, since the unlock values and both maps come from it.
 */
#include "screens/main/ChapterRoadProgressVisualization.h"
#include "runtime/TypeInfo.h"

#include <set>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "screens/main/MainViewAnimators.h"
#include "screens/main/ProgressRoadView.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

namespace {

using Encounter = ChapterRoadProgressVisualization::EncounterType;

/// Of the first objective that the wave's spawn actions spawn: a collecting one is a cauldron, any other a brazier.
Encounter ObjectiveEncounter(const ObjectiveWaveDefinition& wave) {
    for (const auto& action : wave.SpawnObjectiveAction) {
        const auto trigger = As<TriggerSpawnObjective>(action);
        if (!trigger) continue;
        for (const auto& spawn : trigger->Objectives) {
            const auto objective = spawn.Objective.Get();
            // A spawn whose objective does not resolve is passed over, so the next one decides the
            // kind.
            if (!objective) continue;
            return As<CollectingObjectiveCondition>(objective->Condition) ? Encounter::ObjectiveCauldron
                                                                          : Encounter::ObjectiveBrazier;
        }
    }
    // With no objective found the wave adds nothing to its stage, which starts out as Basic
    // anyway.
    return Encounter::Basic;
}

}  // namespace

void ChapterRoadProgressVisualization::Describe(TypeBuilder<ChapterRoadProgressVisualization> type) {
    type.Base<Behaviour>().Fields(FIELD(progressRoadView), FIELD(hellProgressRoadView), FIELD(moveAnimator),
                                  FIELD(ModeComponent), FIELD(previousChaptersCount), FIELD(nextChaptersCount),
                                  FIELD(defaultChapterIndex), FIELD(defaultStageIndex));
}

std::string ChapterRoadProgressVisualization::PinImageOf(EncounterType encounter) {
    switch (encounter) {
        case EncounterType::NewElite:
            return "Assets/AssetPackages/UI/Sprites/Places/GlobalShared/Icons/Icons_Color/S/Waves/Icon_Wave_Blue.png";
        case EncounterType::ObjectiveBrazier: return "UI_icon_fire_pid_off";
        case EncounterType::ObjectiveCauldron: return "Icon_Objective_Mushroom";
        case EncounterType::Boss:
            return "Assets/AssetPackages/UI/Sprites/Places/GlobalShared/Icons/Icons_Color/S/Waves/Icon_Boss_Blue.png";
        // Basic stages end here, as does any kind without a case above.
        default: return "Ticket_Gold";
    }
}

// Walks the chapters and stages in progression order, since an elite counts as new only in the
// first stage that holds it. If an elite appears in the second and the fourth stage, only the
// second is raised to NewElite. The set of met elites is local, so each call, and thus each
// progression, starts with none met.
std::map<int64_t, ChapterRoadProgressVisualization::EncounterType> ChapterRoadProgressVisualization::GetEncounterTypes(
    const IChapterProgressionDefinition& progression) {
    std::set<int64_t> elitesMet;
    std::map<int64_t, EncounterType> types;
    for (const auto& chapterSelection : progression.Chapters) {
        const auto chapter = chapterSelection.Get();
        if (!chapter) continue;
        for (const auto& stageSelection : chapter->StageDefinitions) {
            auto& type = types[stageSelection.DefinitionId];
            type = EncounterType::Basic;
            // A stage shows one kind only. std::max compares by the declaration order of
            // EncounterType, so reordering the enum changes which pin wins when a stage has, say,
            // both a boss and a new elite.
            const auto raise = [&type](EncounterType to) { type = std::max(type, to); };
            const auto stage = stageSelection.Get();
            const auto enemies = stage ? stage->EnemySetup.Get() : nullptr;
            // The stage already has its Basic entry by now, so one without resolvable enemies
            // still appears in the result.
            if (!enemies) continue;
            for (const auto& wave : enemies->StageWaves) {
                if (!wave) continue;
                if (const auto spawning = As<ISpawningWave>(wave)) {
                    for (const auto& group : spawning->EliteEnemies) {
                        if (!group) continue;
                        for (const auto& entry : group->Enemies) {
                            // The insert both tests and records: second is true only the first
                            // time an id is added. It must run even for a stage that already ranks
                            // higher, or a later stage would count the elite as new.
                            if (elitesMet.insert(entry.Enemy.DefinitionId).second) raise(EncounterType::NewElite);
                        }
                    }
                }
                // These checks are independent of the spawning one above, so a single wave may
                // raise the stage more than once.
                if (As<BossWaveDefinition>(wave)) raise(EncounterType::Boss);
                if (const auto objective = As<ObjectiveWaveDefinition>(wave)) raise(ObjectiveEncounter(*objective));
            }
        }
    }
    return types;
}

// Answers for the current mode, so SetModeState has to run before a caller asks about the other
// one. Without a profile manager only the first chapter counts as unlocked.
int32_t ChapterRoadProgressVisualization::ChapterUnlocked() const {
    return playerProfileManager ? playerProfileManager->ChapterUnlocked(mode) : 1;
}

int32_t ChapterRoadProgressVisualization::StageUnlocked() const {
    return playerProfileManager ? playerProfileManager->StageUnlocked(mode) : 1;
}

// The index counts from 0 and must lie inside the progression, as at() throws otherwise.
Ref<IChapterDefinition> ChapterRoadProgressVisualization::ChapterAt(int32_t index) const {
    if (!activeChapterProgression) throw InvalidOperationException("The road has no progression.");
    return activeChapterProgression->Chapters.at(static_cast<size_t>(index)).Get();
}

// The road knows its selection by id, and the map gives the position within the current mode. The
// serialized default stands in until something is selected. An id that InitializeIndices did not
// record makes at() throw.
int32_t ChapterRoadProgressVisualization::SelectedChapterIndex() const {
    const auto& selected = activeProgressRoadView ? activeProgressRoadView->SelectedChapter() : nullptr;
    if (!selected) return defaultChapterIndex;
    return chapterIndices.at({mode, selected->Id});
}

int32_t ChapterRoadProgressVisualization::SelectedStageIndex() const {
    const auto& selected = activeProgressRoadView ? activeProgressRoadView->SelectedStage() : nullptr;
    if (!selected) return defaultStageIndex;
    return stageIndices.at({mode, selected->Id});
}

// The road holds only a state object for the chapter, so the definition is looked up by id in the
// content. The result is null while nothing is selected or no content is registered.
Ref<IChapterDefinition> ChapterRoadProgressVisualization::SelectedChapter() const {
    const auto& selected = activeProgressRoadView ? activeProgressRoadView->SelectedChapter() : nullptr;
    if (!selected) return nullptr;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    return content ? content->Find<ChapterDefinition>(selected->Id) : nullptr;
}

void ChapterRoadProgressVisualization::Setup(Ref<EventBuilder> events, Ref<MainScreenSynchronizationState> state) {
    // Fetched before the roads are set up, because GetChapterStates reads the unlocks from it and
    // would otherwise treat everything past the first stage as locked.
    playerProfileManager = CommonLocator::Get<IPlayerProfileManager>();
    eventBuilder = std::move(events);
    syncState = std::move(state);
    const Weak<ChapterRoadProgressVisualization> weak(this);
    // The callback holds a weak reference, so it does not keep this object alive and does nothing
    // once the object is gone.
    const auto changed = [weak] {
        if (const auto self = weak.Lock()) self->OnStageChangedInRoadView();
    };
    if (progressRoadView) progressRoadView->Setup(GetChapterStates(ProgressMode::Base), changed);
    if (hellProgressRoadView) hellProgressRoadView->Setup(GetChapterStates(ProgressMode::Hell), changed);
    InitializeIndices();
    // Only the first Setup picks the base mode; a later one leaves the player in the mode last
    // used.
    if (!isInitialized) {
        SetModeState(ProgressMode::Base);
        isInitialized = true;
    }
    // The settings window changes the language over the home screen, which stays open beneath it.
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    // Setup can run more than once on the same object, and this check keeps the subscription
    // single.
    if (texts && !texts->OnLanguageChanged.Contains(this, &ChapterRoadProgressVisualization::RenameStages))
        texts->OnLanguageChanged.Add(this, &ChapterRoadProgressVisualization::RenameStages);
}

void ChapterRoadProgressVisualization::OnDestroyed() {
    // The handler points at this object, so it must go before the object does. TryGet allows for
    // the texts service being gone already.
    if (const auto texts = CommonLocator::TryGet<ITextsApi>())
        texts->OnLanguageChanged.Remove(this, &ChapterRoadProgressVisualization::RenameStages);
}

// Builds fresh states only to get names in the new language, then copies those names by stage id
// into the pins the road already holds. The road's other state is left alone, and no blocks are
// reloaded.
void ChapterRoadProgressVisualization::RenameStages() {
    for (const ProgressMode each : {ProgressMode::Base, ProgressMode::Hell}) {
        const Ref<ProgressRoadView>& road = each == ProgressMode::Hell ? hellProgressRoadView : progressRoadView;
        if (!road) continue;
        std::map<int64_t, std::string> names;
        for (const auto& block : GetChapterStates(each)) {
            for (const auto& pin : block->PinStates) names[pin->Id] = pin->LocalizedName;
        }
        for (const auto& block : road->BlockStates()) {
            for (const auto& pin : block->PinStates) {
                if (const auto name = names.find(pin->Id); name != names.end()) pin->LocalizedName = name->second;
            }
        }
        road->ShowSelectedStageName();
    }
}

// Records the position of each chapter in its progression and of each stage in its chapter. The
// mode is part of the key, so an id used by both progressions keeps a separate position in each.
void ChapterRoadProgressVisualization::InitializeIndices() {
    for (const ProgressMode each : {ProgressMode::Base, ProgressMode::Hell}) {
        const auto progression = IPlayerProfileManagerExtensions::GetChapterProgression(each);
        if (!progression) continue;
        for (size_t c = 0; c < progression->Chapters.size(); ++c) {
            const auto chapter = progression->Chapters[c].Get();
            // Recorded before the null check, so positions match the progression's list even when
            // a chapter does not resolve.
            chapterIndices[{each, progression->Chapters[c].DefinitionId}] = static_cast<int32_t>(c);
            if (!chapter) continue;
            for (size_t j = 0; j < chapter->StageDefinitions.size(); ++j) {
                stageIndices[{each, chapter->StageDefinitions[j].DefinitionId}] = static_cast<int32_t>(j);
            }
        }
    }
}

// Builds one block per resolvable chapter and one pin per stage, for either mode, whichever is
// active. The states are new objects on each call, so changing them does not touch what a road
// already shows.
std::vector<Ref<BlockState>> ChapterRoadProgressVisualization::GetChapterStates(ProgressMode forMode) const {
    std::vector<Ref<BlockState>> blocks;
    const auto progression = IPlayerProfileManagerExtensions::GetChapterProgression(forMode);
    if (!progression) return blocks;
    const int32_t unlocked = playerProfileManager ? playerProfileManager->ChapterUnlocked(forMode) : 1;
    const int32_t stageUnlocked = playerProfileManager ? playerProfileManager->StageUnlocked(forMode) : 1;
    const auto encounters = GetEncounterTypes(*progression);
    for (size_t c = 0; c < progression->Chapters.size(); ++c) {
        const auto chapter = progression->Chapters[c].Get();
        if (!chapter) continue;
        const auto block = Make<BlockState>();
        block->Id = chapter->Id;
        block->Image = chapter->StageImage;
        // Locks follow ChapterOrder, which counts from 1, while SetMode and GetValidateStageIndex
        // use the unlocked chapter minus 1 as a list position. The two agree only while the
        // chapters are listed in order without gaps.
        const int32_t order = chapter->ChapterOrder;
        // With chapter 3 unlocked, previousChaptersCount 1 and nextChaptersCount 2, the chapters
        // of order 2 to 5 are active; 4 and 5 among them are locked.
        block->IsActive = unlocked - previousChaptersCount <= order && order <= unlocked + nextChaptersCount;
        block->IsLocked = order > unlocked;
        // The side alternates by list position: the first chapter gets ChapterBlock, the second
        // ChapterBlockLeft. ReloadChaptersAndMode passes this key to the road's Load.
        block->BlockKey = c % 2 == 1 ? "ChapterBlockLeft" : "ChapterBlock";
        const std::string chapterName = LocalizationExtensions::ToLocalized(chapter->DisplayName);
        for (size_t i = 0; i < chapter->StageDefinitions.size(); ++i) {
            const auto& selection = chapter->StageDefinitions[i];
            const auto pin = Make<PinState>();
            pin->Id = selection.DefinitionId;
            const auto number = static_cast<int32_t>(i) + 1;
            // With chapter 3 and stage 4 unlocked, stage 4 of chapter 3 is Current, its stages 1
            // to 3 are Unlocked and 5 onwards are Locked. Chapter 2 is Unlocked throughout and
            // chapter 4 Locked throughout.
            pin->StageState = order == unlocked && number == stageUnlocked ? StageState::Current
                              : order < unlocked || (order == unlocked && number <= stageUnlocked)
                                  ? StageState::Unlocked
                                  : StageState::Locked;
            // The stage's number in its chapter: the content's StageOrder only sorts the player's records.
            pin->LocalizedName = Format("{0} - {1}", number, chapterName);
            const auto encounter = encounters.find(selection.DefinitionId);
            pin->PinImage = PinImageOf(encounter != encounters.end() ? encounter->second : EncounterType::Basic);
            block->PinStates.push_back(pin);
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Switches road, progression and mode together without waiting, so no other code sees one changed
// without the others. Both roads are hidden first, which leaves at most one showing.
void ChapterRoadProgressVisualization::SetModeState(ProgressMode forMode) {
    if (progressRoadView) progressRoadView->GetSceneObject()->SetActive(false);
    if (hellProgressRoadView) hellProgressRoadView->GetSceneObject()->SetActive(false);
    activeProgressRoadView = forMode == ProgressMode::Hell ? hellProgressRoadView : progressRoadView;
    if (activeProgressRoadView) activeProgressRoadView->GetSceneObject()->SetActive(true);
    activeChapterProgression = IPlayerProfileManagerExtensions::GetChapterProgression(forMode);
    mode = forMode;
}

Task<> ChapterRoadProgressVisualization::ReloadChaptersAndMode() {
    // Keeps this object alive while the coroutine waits; the other coroutines here do the same.
    const Ref<ChapterRoadProgressVisualization> self(this);
    const auto& states = activeProgressRoadView->BlockStates();
    // The frontier's chapter, just opened by the last battle, is drawn locked until its unlock plays.
    const auto frontier = std::ranges::find_if(states.rbegin(), states.rend(),
                                               [](const Ref<BlockState>& block) { return !block->IsLocked; });
    // The search runs from the back, so it finds the last chapter that is not locked.
    if (frontier != states.rend() && IsNewStageUnlocked) {
        const auto reached = std::ranges::count_if(
            (*frontier)->PinStates, [](const Ref<PinState>& pin) { return pin->StageState != StageState::Locked; });
        // One reached stage means the chapter has only just opened. With three reached, the new
        // stage lies inside a chapter that was already open, and the block stays as it is.
        if (reached == 1) {
            (*frontier)->IsLocked = true;
            (*frontier)->PlayUnlockAnimation = true;
        }
    }
    // Used up here, so a later reload, such as one from a mode switch, does not lock the chapter
    // and play its unlock again.
    IsNewStageUnlocked = false;
    co_await activeProgressRoadView->Load(states, [](const Ref<BlockState>& block) { return block->BlockKey; });
    if (ModeComponent) ModeComponent->Initialize(eventBuilder, Mode());
}

// Lands on the furthest unlocked stage of the new mode: chapter 3, stage 4 becomes indices 2 and
// 3. The mode state changes first because the reload and the unlock values depend on it.
Task<> ChapterRoadProgressVisualization::SetMode(ProgressMode progressMode) {
    const Ref<ChapterRoadProgressVisualization> self(this);
    SetModeState(progressMode);
    if (ModeComponent) co_await ModeComponent->UpdateModeButton(progressMode);
    co_await ReloadChaptersAndMode();
    co_await SetChapterAndStage(ChapterUnlocked() - 1, StageUnlocked() - 1);
}

Task<> ChapterRoadProgressVisualization::SetModeChapterAndStage(ProgressMode progressMode, int32_t requestedChapter,
                                                                int32_t requestedStage) {
    const Ref<ChapterRoadProgressVisualization> self(this);
    SetModeState(progressMode);
    if (ModeComponent) co_await ModeComponent->UpdateModeButton(progressMode);
    co_await ReloadChaptersAndMode();
    co_await SetChapterAndStage(requestedChapter, requestedStage);
}

// Interaction is off for the whole switch, so the mode button cannot start a second one meanwhile.
// The roads are swapped between the two awaited moves.
Task<> ChapterRoadProgressVisualization::SwitchMode() {
    const Ref<ChapterRoadProgressVisualization> self(this);
    co_await EnableInteraction(false);
    if (moveAnimator) co_await moveAnimator->GoToRight();
    co_await SetMode(mode == ProgressMode::Base ? ProgressMode::Hell : ProgressMode::Base);
    if (moveAnimator) co_await moveAnimator->GoFromRight();
    co_await EnableInteraction(true);
}

// The chapter is read back from the road rather than passed in, so a caller that changes the
// chapter has to select it before calling this.
void ChapterRoadProgressVisualization::Notify(int32_t stageIndex, bool canStart) {
    if (OnStageChanged) OnStageChanged(Mode(), SelectedChapterIndex(), stageIndex, canStart);
}

// Requests past the end are cut to the last entry: index 9 in a chapter of 5 stages becomes 4.
// Only the upper end is cut, so both indices must be 0 or more. Locked stages can be selected too;
// the report then says that the battle cannot start.
Task<> ChapterRoadProgressVisualization::SetChapterAndStage(int32_t requestedChapter, int32_t requestedStage) {
    if (!IsViewOpen() || !activeChapterProgression) return CompletedTask();
    const auto chapterCount = static_cast<int32_t>(activeChapterProgression->Chapters.size());
    const int32_t chapterIndex = std::min(requestedChapter, chapterCount - 1);
    const auto chapter = ChapterAt(chapterIndex);
    const auto stageCount = static_cast<int32_t>(chapter->StageDefinitions.size());
    const int32_t stageIndex = std::min(requestedStage, stageCount - 1);
    activeProgressRoadView
        ->SelectStage(chapter->Id, chapter->StageDefinitions.at(static_cast<size_t>(stageIndex)).DefinitionId)
        .Forget();
    // Comes after the selection because CanStartBattle judges the stage within the road's selected
    // chapter.
    Notify(stageIndex, CanStartBattle(stageIndex));
    activeProgressRoadView->ScrollToChapter(chapter->Id);
    return CompletedTask();
}

// Selects the furthest stage the player has reached in the chapter, which is the last one for a
// chapter already passed.
void ChapterRoadProgressVisualization::SetChapter(int32_t requestedChapter) {
    if (!IsViewOpen() || !activeChapterProgression) return;
    const auto chapterCount = static_cast<int32_t>(activeChapterProgression->Chapters.size());
    const int32_t chapterIndex = std::min(requestedChapter, chapterCount - 1);
    const auto chapter = ChapterAt(chapterIndex);
    // The helper counts from 1 and gives 0 for nothing reached, so the subtraction yields an index
    // or -1.
    const int32_t stage = GetValidateStageIndex(*activeChapterProgression, chapterIndex) - 1;
    // A chapter beyond the frontier has no stage to stand on.
    if (stage < 0) return;
    activeProgressRoadView
        ->SelectStage(chapter->Id, chapter->StageDefinitions.at(static_cast<size_t>(stage)).DefinitionId)
        .Forget();
    Notify(stage, CanStartBattle(stage));
    activeProgressRoadView->ScrollToChapter(chapter->Id);
}

void ChapterRoadProgressVisualization::SetStage(int32_t requestedStage) {
    if (!IsViewOpen()) return;
    const auto chapter = SelectedChapter();
    if (!chapter || requestedStage < 0) return;
    const bool allowed = CanStartBattle(requestedStage);
    const auto stageCount = static_cast<int32_t>(chapter->StageDefinitions.size());
    const int32_t index = std::min(requestedStage, stageCount - 1);
    // May go out before the selection, since the chapter stays the same and the stage index is
    // passed in.
    Notify(index, allowed);
    activeProgressRoadView
        ->SelectStage(chapter->Id, chapter->StageDefinitions.at(static_cast<size_t>(index)).DefinitionId)
        .Forget();
    activeProgressRoadView->ScrollToChapter(chapter->Id);
}

// Returns a stage number from 1, or 0 for none. With chapter 3 and stage 4 unlocked and 6 stages
// in each chapter, index 1 gives 7, cut to 6; index 2 gives 4; index 3 gives 0. The final min also
// covers a chapter that does not resolve, which has 0 stages.
int32_t ChapterRoadProgressVisualization::GetValidateStageIndex(const IChapterProgressionDefinition& progression,
                                                                int32_t chapterIndex) const {
    const auto chapter = progression.Chapters.at(static_cast<size_t>(chapterIndex)).Get();
    const auto stages = chapter ? static_cast<int32_t>(chapter->StageDefinitions.size()) : 0;
    const int32_t unlocked = ChapterUnlocked();
    const int32_t standing = chapterIndex < unlocked - 1    ? stages + 1
                             : chapterIndex == unlocked - 1 ? StageUnlocked()
                                                            : 0;
    return std::min(standing, stages);
}

// Judges the index against the selected chapter in the current mode, and answers false while no
// chapter is selected.
bool ChapterRoadProgressVisualization::CanStartBattle(int32_t stageIndex) const {
    const auto chapter = SelectedChapter();
    return chapter && ChapterProgressRules::CanStartStage(*chapter, stageIndex, ChapterUnlocked(), StageUnlocked());
}

// Runs when the road reports a change of its own. The selection is already in the road, so it only
// has to be read back and passed on.
void ChapterRoadProgressVisualization::OnStageChangedInRoadView() {
    const int32_t stage = SelectedStageIndex();
    Notify(stage, CanStartBattle(stage));
}

// Only the mode button is switched; the road's pins are not touched. The view is checked because
// SwitchMode calls this again after its waits, when the screen may have closed.
Task<> ChapterRoadProgressVisualization::EnableInteraction(bool enable) {
    if (IsViewOpen() && ModeComponent) ModeComponent->EnableHellButtonInteraction(enable);
    return CompletedTask();
}

// Belongs after ReloadChaptersAndMode, which marks the block whose unlock is to be played.
Task<> ChapterRoadProgressVisualization::PlayUnlockAnimations() {
    const Ref<ChapterRoadProgressVisualization> self(this);
    if (activeProgressRoadView) co_await activeProgressRoadView->PlayUnlockAnimations();
}

}  // namespace Tarnwick
