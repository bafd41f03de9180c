/*
 * Hands the battle HUD's component types, and the small types that they hold, to RegisterTypes
 * from a single function. Nothing here finds types by itself, so a new widget has to be added to
 * one of these lists as well as given a Describe.
 */
#include "battle/hud/Module.h"

#include "battle/hud/AnnouncementWidget.h"
#include "battle/hud/FloatingNumbers.h"
#include "battle/hud/HealthBar.h"
#include "battle/hud/JoystickPanel.h"
#include "battle/hud/JoystickSettingsComponent.h"
#include "battle/hud/MinionCounterWidget.h"
#include "battle/hud/NavigationArrows.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/hud/SetDisplays.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterBattleHud() {
    RegisterTypes<HealthBar, DamageFadeOut, HealFadeOut, JoystickPanel>();
    RegisterTypes<AUIBattleModule::SpriteOverride, AUIBattleModule::TextColorOverride, AUIBattleModule,
                  GoldRushOverrideUIModule, SafeSliderVisual, HeistOverrideUIModule, KillThemAllOverrideUIModule,
                  MessageOverrideUIModule, ObjectiveSliderVisual, ObjectiveDropVisual, ObjectivesOverrideUIModule,
                  JoystickSettingsComponent>();
    RegisterTypes<MessagePanel, AnnouncementWidget, StageWaveMessage::MessageView, StageWaveMessage>();
    RegisterTypes<NavigationArrow, NavigationArrows>();
    // DinoSnackWidget is a plain Component that DinoBuffStatePanelWidget looks up among its
    // children, so the two are listed together.
    RegisterTypes<BloodedStateDisplay, GrimCollectionStackDisplay, ShadowStateDisplay, BlizzardStateDisplay,
                  DinoSnackWidget, DinoBuffStatePanelWidget>();
    RegisterTypes<MinionCounterWidget>();
}

}  // namespace Tarnwick
