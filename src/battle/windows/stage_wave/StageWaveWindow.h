// The window at each pause wave: it celebrates the cleared stretch, moves the marker of the wave bar on, lists the
// rewards earned so far, offers a heal for an advertisement and starts the next wave. The battle opens it with a
// StageWaveWindowParameters; the record's two callbacks are its only way back into the battle.
#pragma once

#include "battle/windows/BattleWindowEvents.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/Utils.h"
#include "game/redirections/GameRedirections.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "services/audio/Triggers.h"
#include "ui/extension/Window.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

class IStageApi;

struct StartWaveEvent : AbstractEvent {};
struct HealForAdEvent : AbstractEvent {};

/// A bar filled to a share of 0 to 1.
class ImageBar final : public Behaviour {
public:
    static void Describe(TypeBuilder<ImageBar> type);

    void Set(float fill);
    Task<> UpdateAsync(float fill, float seconds);
    float Fill() const;

private:
    Ref<Image> progressImage;
};

/// The line between two stretches on the bar.
class WaveConnector final : public Behaviour {
public:
    static void Describe(TypeBuilder<WaveConnector> type);

    void Set(WaveWidgetState state);
    Task<> PlayTransitionToActual();
    WaveWidgetState State() const { return state; }

private:
    Ref<APlayable> transitionPlayable;
    WaveWidgetState state = WaveWidgetState::Locked;
};

/// The look of one kind of stretch; its children show the states.
struct WaveTypeConfiguration {
    WaveWidgetType waveWidgetType{};
    Ref<SceneObject> look;

    const WaveTypeConfiguration& SetActive(bool active) const;
    const WaveTypeConfiguration& SetState(WaveWidgetState state) const;
    static void Describe(TypeBuilder<WaveTypeConfiguration> type);
};

/// One stretch on the bar, in the look of its kind and state.
class StageWaveWidget final : public Behaviour {
public:
    using WaveTypeConfiguration = Tarnwick::WaveTypeConfiguration;

    static void Describe(TypeBuilder<StageWaveWidget> type);

    StageWaveWidget& SetWaveType(WaveWidgetType type, WaveWidgetState state);
    StageWaveWidget& SetWaveState(WaveWidgetState state);
    Task<> Show();
    Task<> Hide();
    Task<> PlayBounce();
    WaveWidgetState State() const { return state; }

private:
    float sizeMultiplierWhenCurrent = 1.25f;
    std::vector<WaveTypeConfiguration> waveTypeConfigurations;
    Ref<APlayable> showPlayable;
    Ref<APlayable> hidePlayable;
    Ref<APlayable> bouncePlayable;
    std::optional<WaveTypeConfiguration> waveTypeConfiguration;
    WaveWidgetState state = WaveWidgetState::Locked;
};

/// The bar of stretches. Played with the window's record, it moves the marker on to the coming stretch.
class WaveProgression final : public APlayable {
public:
    static void Describe(TypeBuilder<WaveProgression> type);

    /// Shows the entries; the stretches already built are kept where their count is the same, as at every pause of
    /// one battle, and only restyled.
    void Initialize(const std::vector<WaveEntry>& entries);
    void Clear();
    void Create(const std::vector<WaveEntry>& entries);
    Ref<StageWaveWidget> GetStageWidget(int32_t index) const;
    void PerformLayout();
    /// Stretch `current` - 1 becomes finished and `current` the current one.
    Task<> PlayFinishedWaveTransition(int32_t current);

    const std::vector<Ref<StageWaveWidget>>& Widgets() const { return stageWaveWidgets; }
    const std::vector<Ref<WaveConnector>>& Connectors() const { return connectorWidgets; }

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    Ref<StageWaveWidget> stageWaveWidgetPrefab;
    Ref<WaveConnector> waveConnectorPrefab;
    Ref<RectTransform> waveIconsContainer;
    std::vector<Ref<StageWaveWidget>> stageWaveWidgets;
    std::vector<Ref<WaveConnector>> connectorWidgets;
};

/// A skull of the cleared stretch's kind flies onto its place on the bar.
class StageWavePreAnimation final : public APlayable {
public:
    static void Describe(TypeBuilder<StageWavePreAnimation> type);

    void Setup(EnemyWaveType type);
    void Reset();
    Task<> PlayMoveSkullToTargetPosition(Ref<Transform> target, float seconds);

protected:
    void OnEnabled() override;
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    Ref<APlayable> wholeScreenExceptIconFadeOutPlayable;
    Ref<APlayable> initialSlotBouncePlayable;
    Ref<APlayable> initialIconBouncePlayable;
    float highlightedWaitTime = 1;  // Seconds.
    float skullMovingDuration = 1;  // Seconds.
    Ref<Sprite> normalWaveSprite;
    Ref<Sprite> bossWaveSprite;
    Ref<Sprite> killWaveSprite;
    Ref<Sprite> objectiveWaveSprite;
    Ref<Image> skullIconImage;
    Ref<CanvasGroup> shineCg;
    Ref<CanvasGroup> wholeScreenExceptIconCg;
};

/// What the stage has earned so far, asked of the stage service at each pause.
class RewardPanel final : public APlayable {
public:
    static void Describe(TypeBuilder<RewardPanel> type);

    Task<> Clear();
    Task<> PrepareWidgets(int32_t count);
    Ref<RewardItemWidget> RewardItemFactoryMethod(const Ref<Transform>& parent);
    Task<std::vector<Ref<RewardItemWidget>>> LoadWidgetsFromRewards(int32_t first, std::vector<Ref<RewardRow>> rows);
    Task<std::vector<Ref<RewardItemWidget>>> Populate(Ref<WaveRewardRequest> request);
    /// Makes the pause's report as its window opens and sends it in the next frame, while the window still opens over
    /// the paused battle; the play with the same record then shows the answer. A tap on the start button before the
    /// opening animations end would otherwise have the report sent, and its answer read, in the next wave's first
    /// frames.
    void Prefetch(const Ref<StageWaveWindowParameters>& parameters);

protected:
    Task<> OnPlay(Boxed parameter, CancellationToken token) override;

private:
    static Ref<WaveRewardRequest> ReportOf(const StageWaveWindowParameters& parameters);
    /// The frame that opens the window builds its view and pauses the director already: the request, its frame and
    /// the server's work on it go in the next one.
    Task<Ref<WaveRewardResult>> SendAfterOpening(Ref<IStageApi> stages, Ref<WaveRewardRequest> report);
    /// Populate's steps after the answer. A window that has begun to hide shows nothing more: its next opening clears
    /// the panel before it shows again.
    Task<std::vector<Ref<RewardItemWidget>>> Show(Ref<WaveRewardResult> result);

    Ref<RewardItemWidget> RewardItemPrefab;
    Ref<Transform> RewardArea;
    std::vector<Ref<RewardItemWidget>> rewardWidgets;
    Ref<StageWaveWindowParameters> prefetchedFor;
    Task<Ref<WaveRewardResult>> prefetched;
};

class StageWaveWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<StageWaveWindowView> type);

    /// With a StageWaveWindowParameters that names the stage: builds the bar of its stretches while the battle loads.
    void Prepare(const Boxed& shared) override;
    /// Hides, as the view goes, what each opening shows only later: the heal's panel and the rewards. The next opening
    /// then does not wake them with the view only to hide them in its first frame.
    void TransitionOut(const Ref<TransitionInfo>& info) override;

    Ref<Label> TitleLabel;
    Ref<Tarnwick::WaveProgression> WaveProgression;
    Ref<Tarnwick::RewardPanel> RewardPanel;
    Ref<UIButton> StartWaveButton;
    Ref<UIAdButton> HealForAdButton;
    Ref<UIButton> BtnStatistics;
    Ref<ImageBar> HealthBar;
    Ref<Quorvel::CanvasGroup> ContentCg;
    Ref<Quorvel::CanvasGroup> CanvasGroup;
    Ref<UIAdButton> AdButton;
    Ref<UIButton> CloseButton;
    Ref<SceneObject> AdButtonPanel;
    Ref<StageWavePreAnimation> PreAnimation;
    Ref<APlayable> ContentFadeInPlayable;
    Ref<APlayable> FallingConfettiPlayable;
    Ref<APlayable> WaveProgressionPlayable;
    Ref<APlayable> RewardPlayable;
    Ref<ATrigger> WaveSwitchSfx;
    Ref<SceneObject> InfoBox;
    Ref<Quorvel::CanvasGroup> WindowRoot;
    Ref<SceneObject> ContinueOverlayRoot;
    Ref<UIButton> ContinueOverlayButton;
    Ref<UiRedirectionButtonExtension> AdFreeButton;
    /// None when the stage's pauses play no interstitial.
    Ref<Tarnwick::UIInterstitialAdPlayer> UIInterstitialAdPlayer;
};

/// What the window and its debug harness do alike with the view.
class StageWaveInternalSharedController final : public Object {
public:
    static constexpr const char* StageWaveCleared = "UI/States/Battle/StageWaveMessage/WaveCleared";

    explicit StageWaveInternalSharedController(Ref<StageWaveWindowView> view) : view(std::move(view)) {}

    Task<> Setup(Ref<StageWaveWindowParameters> parameters);
    Task<> Show(Ref<StageWaveWindowParameters> parameters);
    Task<> ShowDelayedHealButton(bool visible);
    Task<> InitializeAsWaveBefore(Ref<StageWaveWindowParameters> parameters);
    void SetButtonsLayoutWithCloseButton(bool closeButtonUsed);

private:
    Ref<StageWaveWindowView> view;
};

class StageWaveWindowController final : public AWindowViewController<StageWaveWindowView> {
public:
    std::string OnGetViewKey() const override { return "StageWaveWindowView"; }

    Task<> OnFocusLost();
    Task<> OnFocusGained();
    void SwitchToContinueOverlay(bool active);
    void OnAdWatched(const Ref<IAdActivity>& activity);
    Task<> AnimateHealthAdButton();
    void HandleInfobox(const StageWaveWindowParameters& parameters);
    Ref<Tarnwick::UIInterstitialAdPlayer> UIInterstitialAdPlayer() const {
        return HasView() ? View()->UIInterstitialAdPlayer : nullptr;
    }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Task<> OnAdWatchedAsync();

    Ref<StageWaveInternalSharedController> internalController;
};

class StageWaveWindow final : public ExtendedDisplayable<StageWaveWindowController> {
public:
    StageWaveWindow();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    Task<> OnStartWave();
    void OnHealForAds();
    void DamageDone(const DamageDoneEvent& event);

    Ref<StageWaveWindowParameters> parameters;
    /// An interstitial was shown during this opening.
    bool watchedInterstitial = false;
    bool askingForInterstitial = false;
    bool started = false;
};

/// Shows the view with its own record, for trying it without a battle.
class StageWaveWindowTestController final : public Behaviour {
public:
    static void Describe(TypeBuilder<StageWaveWindowTestController> type);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    Task<> Run();

    Ref<StageWaveInternalSharedController> controller;
    int32_t mockCurrentWave = 1;
    std::vector<EnemyWaveType> mockWaveTypes;
    int32_t mockPlayerHealth = 50;
    int32_t mockPlayerMaxHealth = 100;
};

/// The kinds of the stage's stretches, in order: its own, a gold rush's after them, and the closing minigame.
std::vector<EnemyWaveType> StageWaveTypes(const StageWaveWindowParameters& parameters);

void RegisterStageWaveWindow();

}  // namespace Tarnwick
