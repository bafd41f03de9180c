/*
 * Fills a server registry with the game's features, each through its own module's register
 * function. The development server calls it whenever its setup names no features of its own, both
 * for the registry that serves the game and for the trial one that finds which tables every player
 * has. It runs before any saved table is read.
 */
#include "game_logic/ads/Module.h"
#include "game_logic/artifacts/Module.h"
#include "game_logic/battle_pass/Module.h"
#include "game_logic/buildings/Module.h"
#include "game_logic/currency/Module.h"
#include "game_logic/data_library/Module.h"
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/energy/Module.h"
#include "game_logic/gear/Module.h"
#include "game_logic/idle/Module.h"
#include "game_logic/inbox/Module.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/live_ops/Module.h"
#include "game_logic/localization/Module.h"
#include "game_logic/onboarding/Module.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/progression_unlock/Module.h"
#include "game_logic/quests/Module.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/runes/Module.h"
#include "game_logic/settings/Module.h"
#include "game_logic/skins/Module.h"
#include "game_logic/stage/Module.h"
#include "game_logic/statistics/Module.h"
#include "game_logic/store/Module.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/user/Module.h"
#include "server/development/TarnwickClientDevelopmentServer.h"

namespace Tarnwick {

// Registration has to be complete before LoadTables, which sizes the saved contents to the
// registry's tables; Commit and RestoreTables then use the same index for both. A feature missing
// here has its tables neither loaded nor written.
void RegisterServerFeatures(ServerRegistry& server) {
    // This order need not match FirstStartLoading, which begins with currencies: its actions find
    // their service by id.
    RegisterSettingsServer(server);
    RegisterLocalizationServer(server);
    RegisterStatisticsServer(server);
    RegisterCurrencyServer(server);
    RegisterRewardsServer(server);
    RegisterStoreServer(server);
    RegisterUserServer(server);
    RegisterEnergyServer(server);
    RegisterInboxServer(server);
    RegisterIdleServer(server);
    RegisterElementalDungeonsServer(server);
    RegisterJoyrideServer(server);
    RegisterGearServer(server);
    RegisterRunesServer(server);
    RegisterSkinsServer(server);
    RegisterArtifactsServer(server);
    RegisterUpgradeyardServer(server);
    RegisterPlayerProfileServer(server);
    RegisterOnboardingServer(server);
    RegisterAdsServer(server);
    RegisterBattlePassServer(server);
    RegisterStageServer(server);
    RegisterBuildingsServer(server);
    RegisterProgressionUnlocksServer(server);
    RegisterQuestsServer(server);
    RegisterDataLibraryServer(server);
    RegisterLiveOpsServer(server);
}

}  // namespace Tarnwick
