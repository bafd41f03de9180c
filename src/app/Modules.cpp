/*
 * Gathers the registration calls of the whole program into one ordered sequence. RegisterModules
 * runs the groups one after another, from the platform up to the screens, and declares the
 * definition tables at the end. Each group is a plain list of calls that passes nothing on, so the
 * order of the lines is the only thing that says what may rely on what. A module joins by its
 * header and a call in the group of its layer. StartGame runs all of this before it loads the
 * first scene, so what a scene names has to be registered here.
 */
#include "app/Modules.h"

#include "app/loading/LoadingState.h"
#include "app/root/Root.h"
#include "battle/hud/Module.h"
#include "battle/screen/BattleState.h"
#include "battle/visuals/Module.h"
#include "battle/windows/Module.h"
#include "battle/windows/pause/PauseWindow.h"
#include "battle/windows/pre_battle_boost/PreBattleBoostWindow.h"
#include "battle/windows/revive/ReviveWindow.h"
#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "battle/windows/skill/SkillWindow.h"
#include "battle/windows/stage_wave/StageWaveWindow.h"
#include "battle/windows/victory_defeat/ResultWindows.h"
#include "battle/world/NavMeshHelper.h"
#include "communication/client/Module.h"
#include "data/assets/Module.h"
#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/api/Module.h"
#include "debug/benchmark/Module.h"
#include "debug/cheats/Module.h"
#include "debug/gates/GatesDebugSectionView.h"
#include "debug/menu/Module.h"
#include "debug/test_lab/GameTestLab.h"
#include "engine/Module.h"
#include "game/account/AccountRecords.h"
#include "game/analytics/Module.h"
#include "game/audio/Module.h"
#include "game/dialogs/AccountDialogs.h"
#include "game/dialogs/GameDialogs.h"
#include "game/downloads/Module.h"
#include "game/elemental/ElementalManager.h"
#include "game/formatting/Module.h"
#include "game/info/InfoDialogs.h"
#include "game/notifications/Module.h"
#include "game/redirections/GameRedirections.h"
#include "game/stats/PlayerStatsCalculator.h"
#include "game/tutorial/Module.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/Module.h"
#include "game_logic/ads/Module.h"
#include "game_logic/artifacts/Module.h"
#include "game_logic/battle_pass/Module.h"
#include "game_logic/currency/Module.h"
#include "game_logic/data_library/Module.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/energy/Module.h"
#include "game_logic/gear/Module.h"
#include "game_logic/idle/Module.h"
#include "game_logic/inbox/Module.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/live_ops/Module.h"
#include "game_logic/onboarding/Module.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/progression_unlock/Module.h"
#include "game_logic/quests/Module.h"
#include "game_logic/requirements/Module.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/runes/Module.h"
#include "game_logic/settings/Module.h"
#include "game_logic/shop/Module.h"
#include "game_logic/skins/Module.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/store/Module.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/user/Module.h"
#include "minigames/gates/GatesHost.h"
#include "minigames/host/MinigameAdapters.h"
#include "minigames/host/MinigameState.h"
#include "minigames/joyride/JoyrideResultWindows.h"
#include "minigames/joyride/JoyrideWindow.h"
#include "platform/animation/Module.h"
#include "platform/assets/Module.h"
#include "platform/assets/Tables.h"
#include "platform/audio/Module.h"
#include "platform/input/Input.h"
#include "platform/navigation/Module.h"
#include "platform/particles/Module.h"
#include "platform/physics/Module.h"
#include "platform/render/Module.h"
#include "platform/toolkit/Module.h"
#include "platform/tween/Module.h"
#include "screens/artifacts/ArtifactScreens.h"
#include "screens/battle_pass/BattlePassState.h"
#include "screens/cheats/CheatWindows.h"
#include "screens/elemental_dungeons/DungeonComponents.h"
#include "screens/elemental_dungeons/ElementalDungeonsState.h"
#include "screens/energy_window/EnergyWindow.h"
#include "screens/gear_detail/GearDetailWindow.h"
#include "screens/gear_management/GearManagementState.h"
#include "screens/gear_merging/GearMergingState.h"
#include "screens/gear_recycle/GearRecycleWindow.h"
#include "screens/idle/IdleWindow.h"
#include "screens/inbox/InboxWindow.h"
#include "screens/level_up_window/LevelUpWindow.h"
#include "screens/library/LibraryState.h"
#include "screens/live_ops_event/LiveOpsEventState.h"
#include "screens/main/MainState.h"
#include "screens/notifications/NotificationPermissionWindow.h"
#include "screens/quest_book/QuestState.h"
#include "screens/redirect_window/RedirectWindow.h"
#include "screens/rune_management/RuneManagementState.h"
#include "screens/rune_merging/RuneMergingState.h"
#include "screens/settings/SettingsWindow.h"
#include "screens/shop/ShopState.h"
#include "screens/skin_wardrobe/SkinWardrobeState.h"
#include "screens/stage_selection/StageSelectionState.h"
#include "screens/town/BaseBuildingState.h"
#include "screens/town/detail/BuildingDetailWindow.h"
#include "screens/upgradeyard/UpgradeyardState.h"
#include "services/analytics/Module.h"
#include "services/audio/Module.h"
#include "services/framerate/Module.h"
#include "services/geometry/Module.h"
#include "services/notifications/Module.h"
#include "services/performance/Module.h"
#include "services/settings/SettingsComponents.h"
#include "services/test_lab/Module.h"
#include "services/texts/Module.h"
#include "services/timelines/Module.h"
#include "services/toasts/Module.h"
#include "services/updates/Module.h"
#include "services/vibration/Module.h"
#include "ui/connection/Module.h"
#include "ui/extension/Module.h"
#include "ui/tutorial/Module.h"
#include "ui/utilities/Module.h"

namespace Tarnwick {
namespace {

// No other group has run when this one starts, so nothing called here may count on a service, a
// game type or a screen being registered.
void RegisterPlatform() {
    // The first registration of the whole start: whatever follows, in this group or a later one,
    // may rely on it.
    RegisterAssets();
    RegisterInput();
    RegisterRender();
    RegisterToolkit();
    RegisterAnimation();
    RegisterParticles();
    RegisterTweens();
    RegisterNavigation();
    RegisterPhysics();
    RegisterAudio();
    // Stands last, so it may count on the ten platform calls above it. A new platform module that
    // the engine needs goes in front of this line.
    RegisterEngine();
}

// Only the platform is registered by now; the interface follows after this group. Analytics, audio
// and notifications have a second call each in RegisterGame, so a change to one of them may
// concern both places.
void RegisterServices() {
    RegisterCommunication();
    RegisterAnalytics();
    RegisterVersionContentApi();
    RegisterAssetManagers();
    RegisterGeometry();
    RegisterTexts();
    RegisterAudioServices();
    RegisterUpdates();
    RegisterToasts();
    RegisterFramerate();
    RegisterVibration();
    RegisterSettingsComponents();
    RegisterNotifications();
    RegisterPerformanceTracking();
    RegisterTimelines();
    RegisterTestLab();
}

// Runs after the interface and ahead of RegisterGame, so the windows and screens registered later
// find these types in place. The definitions lead the list. A type whose registration needs
// another's goes below it.
void RegisterGameLogic() {
    RegisterGameDefinitions();
    RegisterRequirementsTypes();
    RegisterGameSettingsTypes();
    RegisterStatisticsTypes();
    RegisterCurrencyTypes();
    RegisterGearTypes();
    RegisterAdsTypes();
    RegisterBattlePassTypes();
    RegisterRunesTypes();
    RegisterSkinsTypes();
    RegisterArtifactsTypes();
    RegisterEnergyTypes();
    RegisterInboxTypes();
    RegisterIdleTypes();
    RegisterElementalDungeonsTypes();
    RegisterJoyrideTypes();
    RegisterLiveOpsTypes();
    RegisterUpgradeyardTypes();
    // Currencies, gear, runes, skins, artifacts and energy are registered by this point, so the
    // rewards may refer to them. Moving the call up would take that away.
    RegisterRewardsTypes();
    RegisterUserTypes();
    RegisterPlayerProfileTypes();
    RegisterProgressionUnlocksTypes();
    RegisterOnboardingTypes();
    RegisterQuestsTypes();
    RegisterDataLibraryTypes();
    RegisterStoreTypes();
    RegisterShopTypes();
}

// Shared helpers such as formatting, dialogs and unlocks come first, then windows and screens,
// with the loading and the root at the end. The battle and the remaining screens are not
// registered yet: a call here that looked up the main screen, for one, would be too early, since
// RegisterMainScreen runs two groups later.
void RegisterGame() {
    RegisterGameAnalytics();
    RegisterGameAudio();
    RegisterGameNotifications();
    RegisterInfo();
    RegisterRedirections();
    RegisterFormatting();
    RegisterGameWidgets();
    RegisterDownloads();
    RegisterPlayerStats();
    RegisterElementalManager();
    RegisterGameDialogs();
    RegisterAccountRecords();
    RegisterAccountDialogs();
    RegisterUnlocks();
    RegisterGameTutorial();
    RegisterSettingsWindow();
    RegisterCheatWindows();
    RegisterLevelUpWindow();
    RegisterRedirectWindow();
    RegisterInboxWindows();
    RegisterGearManagementScreen();
    RegisterQuestBook();
    RegisterGearDetailWindow();
    RegisterGearRecycleWindow();
    RegisterBattlePassScreens();
    RegisterLiveOpsEventScreen();
    RegisterGearMergingScreen();
    RegisterSkinWardrobeScreen();
    RegisterArtifactScreens();
    RegisterDungeonComponents();
    RegisterElementalDungeonsScreen();
    RegisterEnergyWindow();
    RegisterIdleWindows();
    RegisterUpgradeyard();
    RegisterTown();
    RegisterBuildingDetail();
    RegisterNotificationPermissionWindow();
    RegisterLoading();
    RegisterRoot();
}

// Goes from the visuals and the HUD through the battle's screen to its windows. It runs after
// RegisterGame, so the shared widgets and dialogs are already there.
void RegisterBattle() {
    RegisterBattleVisuals();
    RegisterBattleHud();
    // This type is registered directly by its class, where the neighbouring calls go through a
    // function of their module.
    RegisterTypes<NavMeshHelper>();
    RegisterBattleScreen();
    // The parts go in ahead of the seven window calls below, which may then use them.
    RegisterBattleWindowParts();
    RegisterSkillWindow();
    RegisterPauseWindows();
    RegisterReviveWindow();
    RegisterResultWindows();
    RegisterStageWaveWindow();
    RegisterPreBattleBoostWindow();
    RegisterShopChestWindow();
}

// The last group of calls, so everything from the platform to the battle is there for it. A
// registration that another group relies on doesn't belong here.
void RegisterScreens() {
    RegisterMainScreen();
    RegisterStageSelection();
    RegisterLibraryScreen();
    RegisterRuneManagementScreen();
    RegisterShopScreen();
    RegisterRuneMergingScreen();
    // The host goes first, then the adapters, then the gates game, so that each finds the ones
    // before it registered.
    RegisterMinigameHost();
    RegisterMinigameAdapters();
    Gates::RegisterGatesMinigame();
    // The menu is registered before the gates and cheat sections that follow it.
    RegisterDebugMenu();
    RegisterGatesDebugSection();
    RegisterCheatSection();
    RegisterBenchmark();
    RegisterGameTestLab();
    RegisterJoyrideWindow();
    RegisterJoyrideResultWindows();
}

/// Start-up needs a table for every kind of definition, be it empty.
void DeclareTables() {
    // Each listed type must have a row, since it is dereferenced unchecked. A type added to
    // AllowedDefinitionTypes gets its table here with no other change in this code.
    for (const DefinitionType& type : AllowedDefinitionTypes()) Tables::Declare(*type.Row);
}

}  // namespace

void RegisterModules() {
    RegisterPlatform();
    RegisterServices();
    // This call and the next three make up the interface layer and have no group function of their
    // own. They stand between the services and the game logic, so later windows can build on them.
    RegisterInterface();
    RegisterTutorial();
    RegisterInterfaceUtilities();
    RegisterConnectionErrors();
    RegisterGameLogic();
    RegisterGame();
    RegisterBattle();
    RegisterScreens();

    // Runs once every group is done, and before StartGame goes on to load the first scene, so the
    // tables are declared by the time content is wanted.
    DeclareTables();
}

}  // namespace Tarnwick
