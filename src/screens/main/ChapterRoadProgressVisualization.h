// The chapter road: a whole progression at once, one block per chapter with a pin per stage, of which the player taps
// one to choose the stage that the battle button starts. It owns a road view for the base and one for the hell
// progression, shows one of them, builds the states they draw and decides whether the selected stage may start.
#pragma once

#include <map>

#include "screens/main/ChapterProgressVisualization.h"

namespace Tarnwick {

class BlockState;
class ProgressRoadView;

class ChapterRoadProgressVisualization final : public AChapterProgressVisualization {
public:
    /// What a stage holds, in rising priority.
    enum class EncounterType : int32_t { Basic, NewElite, ObjectiveBrazier, ObjectiveCauldron, Boss };

    static void Describe(TypeBuilder<ChapterRoadProgressVisualization> type);

    /// The pin picture of an encounter.
    static std::string PinImageOf(EncounterType type);
    /// The highest encounter of every stage of the progression, by stage id. An elite counts as new only in the first
    /// stage, in chapter then stage order, that has it.
    static std::map<int64_t, EncounterType> GetEncounterTypes(const IChapterProgressionDefinition& progression);

    ProgressMode Mode() const override { return mode; }
    int32_t SelectedChapterIndex() const override;
    Ref<IChapterDefinition> SelectedChapter() const override;
    int32_t SelectedStageIndex() const override;
    Task<> SetMode(ProgressMode progressMode) override;
    Task<> SetChapterAndStage(int32_t requestedChapter, int32_t requestedStage) override;
    Task<> SetModeChapterAndStage(ProgressMode progressMode, int32_t requestedChapter, int32_t requestedStage) override;
    Task<> SwitchMode() override;
    void Setup(Ref<EventBuilder> events, Ref<MainScreenSynchronizationState> state) override;
    Task<> Refresh() override { return CompletedTask(); }
    Task<> EnableInteraction(bool enable) override;
    Task<> PlayUnlockAnimations() override;

    /// Selects a chapter at the stage the player would play there.
    void SetChapter(int32_t requestedChapter);
    /// Selects a stage of the selected chapter.
    void SetStage(int32_t requestedStage);
    std::vector<Ref<BlockState>> GetChapterStates(ProgressMode forMode) const;
    /// The stage number, from 1, at which the player stands in that chapter; 0 beyond the frontier.
    int32_t GetValidateStageIndex(const IChapterProgressionDefinition& progression, int32_t chapterIndex) const;
    bool CanStartBattle(int32_t stageIndex) const;
    const Ref<ProgressRoadView>& ActiveRoad() const { return activeProgressRoadView; }

    Ref<ProgressRoadView> progressRoadView;
    Ref<ProgressRoadView> hellProgressRoadView;
    Ref<MainViewMoveAnimator> moveAnimator;
    Ref<Tarnwick::ModeComponent> ModeComponent;
    int32_t previousChaptersCount = 1;
    int32_t nextChaptersCount = 1;
    int32_t defaultChapterIndex = 0;
    int32_t defaultStageIndex = 0;

protected:
    void OnDestroyed() override;

private:
    bool IsViewOpen() const { return syncState && syncState->IsEnsuredView(); }
    /// Names every stage of both roads again in the language just chosen.
    void RenameStages();
    void InitializeIndices();
    void SetModeState(ProgressMode forMode);
    Task<> ReloadChaptersAndMode();
    void OnStageChangedInRoadView();
    void Notify(int32_t stageIndex, bool canStart);
    Ref<IChapterDefinition> ChapterAt(int32_t index) const;
    int32_t ChapterUnlocked() const;
    int32_t StageUnlocked() const;

    Ref<MainScreenSynchronizationState> syncState;
    Ref<EventBuilder> eventBuilder;
    Ref<IPlayerProfileManager> playerProfileManager;
    Ref<IChapterProgressionDefinition> activeChapterProgression;
    Ref<ProgressRoadView> activeProgressRoadView;
    bool isInitialized = false;
    std::map<std::pair<ProgressMode, int64_t>, int32_t> chapterIndices;
    std::map<std::pair<ProgressMode, int64_t>, int32_t> stageIndices;
    ProgressMode mode = ProgressMode::Base;
};

}  // namespace Tarnwick
