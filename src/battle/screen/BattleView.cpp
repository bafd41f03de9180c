/*
 * Describes the battle screen's view and its header to the type system and controls what is
 * visible at the start and under other windows. The view begins inactive, with its two level-up
 * buttons hidden, and BattleHeader::SetMode then shows or hides header panels as windows open and
 * close. When the view is destroyed it raises its own callbacks, after the base class has
 * finished.
 */
#include "battle/screen/BattleView.h"

#include "battle/hud/AnnouncementWidget.h"
#include "battle/hud/JoystickPanel.h"
#include "battle/hud/MinionCounterWidget.h"
#include "battle/hud/NavigationArrows.h"
#include "battle/screen/cutscene/CutsceneSystem.h"
#include "battle/world/NavMeshHelper.h"
#include "game/stats/PlayerStatsCalculator.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "services/audio/AudioSettings.h"
#include "services/audio/Triggers.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

void BattleHeader::Describe(TypeBuilder<BattleHeader> type) {
    type.Base<Component>().Fields(FIELD(Timer), FIELD(TimerPanel), FIELD(BossPanel), FIELD(KillThemAllPanel),
                                  FIELD(PauseButton), FIELD(SoftCurrencyPanel), FIELD(KillCounterPanel),
                                  FIELD(MinionTrackersPanel), FIELD(GearModulesPanel), FIELD(KillThemAllCounterText),
                                  FIELD(WaveCounterText), FIELD(WaveCounterPanel), FIELD(CoinCounter),
                                  FIELD(KillCounter), FIELD(XpBar));
}

// Battle and SkillWindow are opposites over the same five panels, so setting Battle restores
// whatever either window mode has hidden.
void BattleHeader::SetMode(Mode mode) {
    switch (mode) {
        case Mode::Battle:
        case Mode::SkillWindow: {
            const bool shown = mode == Mode::Battle;
            for (const auto& panel :
                 {SoftCurrencyPanel, KillCounterPanel, PauseButton, GearModulesPanel, MinionTrackersPanel}) {
                SetActive(panel, shown);
            }
            return;
        }
        case Mode::PauseWindow:
            // Leaves the currency and kill counter panels as they are: coming from Battle they
            // stay visible, coming from SkillWindow they stay hidden.
            for (const auto& panel : {PauseButton, GearModulesPanel, MinionTrackersPanel}) SetActive(panel, false);
            return;
    }
}

// Several names here, such as Timer, PauseButton and XpBar, also exist in BattleHeader. They are
// separate members, and SetMode changes the header's own.
void BattleView::Describe(TypeBuilder<BattleView> type) {
    type.Base<GameView>().Fields(
        FIELD(HUDPanel), FIELD(NavMeshHelper), FIELD(Timer), FIELD(ObjectiveTimer), FIELD(PauseButton),
        FIELD(ToggleCheatsButton), FIELD(FieldCanvasParent), FIELD(FieldCanvasBaseLayer), FIELD(FieldCanvasPlayerLayer),
        FIELD(Playlist), FIELD(ElevatorPlaylist), FIELD(MutedSoundLevel), FIELD(BossWarningCanvasGroup),
        FIELD(BossWarningFadeOutPlayable), FIELD(BossWarningFadeInPlayable), FIELD(InvulnerabilityIndicator),
        FIELD(TimerPanel), FIELD(BossPanel), FIELD(ObjectivePanel), FIELD(ObjectiveSlidersPanel),
        FIELD(KillThemAllPanel), FIELD(KillThemAllCounterText), FIELD(WaveCounterText), FIELD(WaveCounterPanel),
        FIELD(CoinCounter), FIELD(KillCounter), FIELD(SkillWindowSound), FIELD(HeaderCover), FIELD(LevelUpButton),
        FIELD(AbilityUpButton), FIELD(KillAllButton), FIELD(IncreaseTimeButton), FIELD(OpenSkillCheatWindowButton),
        FIELD(BattleHeader), FIELD(JoystickPanel), FIELD(RecordingManager), FIELD(MinionCounters), FIELD(XpBar),
        FIELD(AnnouncementWidget), FIELD(StageWaveMessage), FIELD(NavigationArrows), FIELD(DefaultPlayerDefinitionId),
        FIELD(GraveBonuses), FIELD(RevivalAdActivity), FIELD(BattleModuleSections));
}

void BattleView::OnCreated() {
    GameView::OnCreated();
    for (const auto& button : {LevelUpButton, AbilityUpButton}) {
        // Either button may be absent from a view, so each is tested before it is hidden.
        if (button) button->GetSceneObject()->SetActive(false);
    }
}

void BattleView::OnSpawn() {
    // The whole object is switched off, so the view stays unseen until something makes it active
    // again.
    GetSceneObject()->SetActive(false);
}

void BattleView::OnDestroyed() {
    GameView::OnDestroyed();
    // Raised after the base teardown, so a callback must not count on anything that GameView
    // releases there.
    OnDestroyedCallbacks.Raise();
}

}  // namespace Tarnwick
