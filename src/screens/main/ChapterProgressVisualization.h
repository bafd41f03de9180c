// Where the player stands in the chapter progression, and the stage that the battle button starts. The main view holds
// one visualization; the controller and the state use it as IStageSelection. The chapter header shows one chapter at a
// time: its picture, a strip of stage tickets, back and forward buttons and the mode button.
#pragma once

#include <optional>

#include <functional>

#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"
#include "ui/navigation/Fwd.h"

namespace Quorvel {
class GraphicMaterial;
class Label;
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class BackgroundColorAnimator;
class ChapterHeader;
class IFeatureUnlockManager;
class MainViewMoveAnimator;
class IPlayerProfileManager;

/// What the home screen reads of the selection, and how it moves it. Indices count from 0.
class IStageSelection : public virtual Object {
public:
    virtual ProgressMode Mode() const = 0;
    virtual int32_t SelectedChapterIndex() const = 0;
    virtual Ref<IChapterDefinition> SelectedChapter() const = 0;
    virtual int32_t SelectedStageIndex() const = 0;
    virtual Task<> SetMode(ProgressMode progressMode) = 0;
    virtual Task<> SetChapterAndStage(int32_t requestedChapter, int32_t requestedStage) = 0;
    virtual Task<> SetModeChapterAndStage(ProgressMode progressMode, int32_t requestedChapter,
                                          int32_t requestedStage) = 0;
    virtual Task<> SwitchMode() = 0;
};

/// Made anew on every entry of the home screen; every move of the screen's content counts itself here, so that only
/// one that runs alone plays its slide.
class MainScreenSynchronizationState final : public Object {
public:
    /// True while the main view is open; every step that touches the view after a wait asks it first.
    std::function<bool()> IsEnsuredView = [] { return false; };
    int32_t movingProcesses = 0;
    bool isShifting = false;
};

/// The number of stages of a chapter, and whether a stage of it may be started: a testing chapter, one before the
/// highest unlocked, or that chapter up to its highest unlocked stage. Orders count from 1, indices from 0.
struct ChapterProgressRules {
    static bool CanStartStage(const IChapterDefinition& chapter, int32_t stageIndex, int32_t chapterUnlocked,
                              int32_t stageUnlocked);
    static int32_t StageCount(const Ref<IChapterDefinition>& chapter);
};

class AChapterProgressVisualization : public Behaviour, public IStageSelection {
public:
    using StageChanged = std::function<void(ProgressMode mode, int32_t chapter, int32_t stage, bool canStartBattle)>;

    virtual void Setup(Ref<EventBuilder> eventBuilder, Ref<MainScreenSynchronizationState> syncState) = 0;
    virtual Task<> Refresh() = 0;
    virtual Task<> EnableInteraction(bool enable) = 0;
    virtual Task<> PlayUnlockAnimations() = 0;

    /// Set on each entry from the first win of a stage.
    bool IsNewStageUnlocked = false;
    StageChanged OnStageChanged;
};

/// The pictures and texts of the mode button for the two progressions. The button always names the other mode.
struct ProgressModeSettings {
    struct ModeSettings {
        static void Describe(TypeBuilder<ModeSettings> type);

        std::string ModeAddressable;
        std::string ModeText;
    };

    static void Describe(TypeBuilder<ProgressModeSettings> type);

    ModeSettings BaseMode;
    ModeSettings HellMode;
};

/// The mode button of the chapter road: shown once the hell mode is unlocked, it fires ChangeModeEvent and names the
/// mode it would switch to.
class ModeComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<ModeComponent> type);

    void Initialize(Ref<EventBuilder> eventBuilder, ProgressMode mode);
    std::string GetModeLabel(ProgressMode mode) const;
    /// Loads the other mode's picture and label, and switches the background at once.
    Task<> UpdateModeButton(ProgressMode mode);
    void EnableHellButtonInteraction(bool enable);

    Ref<BackgroundColorAnimator> ColorAnimator;
    Ref<UIButton> ModeButton;
    Ref<UIAddressableImage> ModeImage;
    Tarnwick::ProgressModeSettings ProgressModeSettings;
};

class ChapterHeaderProgressVisualization final : public AChapterProgressVisualization {
public:
    static void Describe(TypeBuilder<ChapterHeaderProgressVisualization> type);

    ProgressMode Mode() const override { return mode; }
    int32_t SelectedChapterIndex() const override { return selectedChapterIndex; }
    Ref<IChapterDefinition> SelectedChapter() const override { return selectedChapter; }
    int32_t SelectedStageIndex() const override { return selectedStageIndex; }
    Task<> SetMode(ProgressMode progressMode) override;
    Task<> SetChapterAndStage(int32_t requestedChapter, int32_t requestedStage) override;
    Task<> SetModeChapterAndStage(ProgressMode progressMode, int32_t requestedChapter, int32_t requestedStage) override;
    Task<> SwitchMode() override;
    void Setup(Ref<EventBuilder> events, Ref<MainScreenSynchronizationState> state) override;
    Task<> Refresh() override;
    Task<> EnableInteraction(bool enable) override;
    Task<> PlayUnlockAnimations() override { return CompletedTask(); }

    /// Steps through the stages, into the neighbouring chapter at either end, never past the highest unlocked one.
    Task<> ShiftStage(int32_t shiftAmount);
    Task<> SetChapter(int32_t requestedChapter);
    Task<> SetStage(int32_t requestedStage);
    /// The label of the mode button: the mode it would switch to.
    std::string GetModeLabel(ProgressMode forMode) const;
    /// Drops the content in from the top when it is away from its home, in the colours of the mode.
    Task<> InitializeBackgroundAndChapterImage();

    Ref<MainViewMoveAnimator> moveAnimator;
    Ref<BackgroundColorAnimator> colorAnimator;
    Ref<IChapterProgressionDefinition> ChapterProgression;
    Ref<UIButton> ModeButton;
    Ref<UIAddressableImage> ModeImage;
    /// The pictures and text keys of the two modes.
    std::string BaseModeAddressable;
    std::string BaseModeText;
    std::string HellModeAddressable;
    std::string HellModeText;
    Ref<UIButton> HeaderStageSelectionButton;
    Ref<Tarnwick::ChapterHeader> ChapterHeader;
    Ref<UIAddressableImage> LevelImage;
    /// Draws the chapter's picture grey while the selected stage is locked.
    Ref<GraphicMaterial> GrayScaleMaterial;
    Ref<UIButton> ImageStageSelectionButton;
    Ref<Label> ChapterName;

private:
    bool IsViewOpen() const { return syncState && syncState->IsEnsuredView(); }
    void UpdateChapterProgression();
    void ConfigureStageSelectionButtons();
    void ConfigureModeButton();
    int32_t ChapterCount() const;
    /// Counts a move in; only one that runs alone slides.
    Task<> SlideOut(int32_t direction);
    Task<> SlideIn(int32_t direction);
    Ref<IChapterDefinition> ChapterAt(int32_t index) const;

    Ref<IChapterDefinition> selectedChapter;
    ProgressMode mode = ProgressMode::Base;
    int32_t selectedStageIndex = 0;
    int32_t selectedChapterIndex = 0;
    Ref<MainScreenSynchronizationState> syncState;
    Ref<EventBuilder> eventBuilder;
    Ref<IPlayerProfileManager> playerProfileManager;
    Ref<IFeatureUnlockManager> featureUnlockManager;
    /// The chapter picture's own material, taken before the grey one first replaces it.
    std::optional<Ref<GraphicMaterial>> levelImageMaterial;
};

}  // namespace Tarnwick
