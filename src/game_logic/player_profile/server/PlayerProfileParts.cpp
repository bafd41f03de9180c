/*
 * Creates and changes the player records that other server features rely on. The handler works on
 * a global record that must exist: experience goes through GainExperience, and flag changes go
 * through SetAccountFlags, which the purchase notice and the ad-free unlock use too. The creator's
 * methods for making records first look for the player's record and leave an existing one alone.
 * Both new and imported global records end in Store, which sets the owner and the first chapter
 * before saving.
 */
#include "game_logic/player_profile/server/PlayerProfileParts.h"

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/data_library/server/ILibraryTracker.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/Experience.h"
#include "game_logic/player_profile/server/PlayerProfileService.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/upgradeyard/server/UpgradeyardService.h"

namespace Tarnwick {

namespace {

class PlayerProfileHandler final : public IPlayerProfileHandler, public IPlayerProfilePurchaseNotifier, ServerPart {
public:
    using ServerPart::ServerPart;

    void AddXp(const ActionContext& context, int32_t amount) override {
        // The record from ProfileOf is changed in place, and the Save below writes it. With no
        // level table GainExperience has changed nothing, so throwing before the save loses
        // nothing.
        const auto player = ProfileOf(*context->Session);
        const XpOutcome outcome = GainExperience(*player, amount, Content());
        if (outcome == XpOutcome::NoLevelTable) {
            Log::Error(NO_LEVEL_INFO);
            throw InvalidOperationException(NO_LEVEL_INFO);
        }
        profiles->Save();

        const auto change = Make<LevelInfoContextData>();
        change->levelInfo = player->GetLevelInfo();
        // The whole pending list goes out, including levels reached earlier and not yet cleared,
        // not just those gained by this call.
        change->levelsToAdd = player->LevelsToAdd;
        context->Add(change);
        // The library tracker is optional here; without it the experience still counts.
        if (library) library->EvaluateLevelUp(context, player->Level);
    }

    ChapterProgress GetBaseStageInfo(const Session& session) const override {
        return ProfileOf(session)->BaseProgress();
    }

    AccountFlags SetAccountFlags(const Session& session, AccountFlags flags, bool remove) override {
        const auto player = ProfileOf(session);
        const auto mode = remove ? AccountFlagSetMode::UnsetFlags : AccountFlagSetMode::SetFlags;
        player->AccountFlags = ApplyFlags(player->AccountFlags, flags, mode);
        profiles->Save();
        return player->AccountFlags;
    }

    void OnInAppPurchase(const ActionContext& context) override {
        // For an account already marked as a payer's, nothing is saved and no change is added to
        // the context.
        if (HasFlag(ProfileOf(*context->Session)->AccountFlags, AccountFlags::Payer)) return;

        const auto change = Make<AccountFlagsContextData>();
        change->EntityAccountFlags = SetAccountFlags(*context->Session, AccountFlags::Payer, false);
        // SetAccountFlags returns the full set after the change, not just Payer, so the client has
        // to replace its flags with it rather than add to them.
        change->Mode = AccountFlagSetMode::OverwriteAll;
        context->Add(change);
    }

private:
    // Turns a missing profile into an exception, so the methods above can use the result without a
    // null check.
    Ref<PlayerGlobalData> ProfileOf(const Session& session) const {
        if (const auto player = profiles->GetDataByUserId(session.UserId)) return player;
        throw InvalidOperationException(Format("Global data for user with id {0} don't exist", session.UserId));
    }

    Part<IPlayerProfileRepository> profiles{server};
    Part<ILibraryTracker> library{server};
};

/// Turns on the ad-free experience that a reward grants. The client learns of it from the reward.
class PremiumUnlocker final : public IPremiumUnlocker, ServerPart {
public:
    using ServerPart::ServerPart;

    void UnlockAdFreeExperience(const Session& session) override {
        handler->SetAccountFlags(session, AccountFlags::PermaSkipAds, false);
    }

private:
    Part<IPlayerProfileHandler> handler{server};
};

class PlayerProfileCreator final : public IPlayerProfileCreator, ServerPart {
public:
    using ServerPart::ServerPart;

    void CreateEnergyProfile(const ActionContext& context, const UserInitialDefinition& start) override {
        // An energy record that exists already ends the call before the payment, so calling again
        // does not pay the starting energy a second time.
        if (energy->GetDataByUserId(context->Session->UserId)) return;

        const auto currency = server.Get<IGameSettingsDefinitionsRepository>().GetDefault()->EnergyCurrency;
        // With no energy currency set, the payment is skipped but the record is still made.
        if (!currency.IsEmpty()) {
            teller->ProceedAddTransaction(context, {MakeTransaction(currency, start.StartingEnergy)},
                                          {"Energy", "initial"});
        }
        const auto record = energy->AddNew(context->Session->UserId);
        // The starting amount is also the maximum: with StartingEnergy 30, the player is paid 30
        // and has a limit of 30.
        record->MaxEnergy = start.StartingEnergy;
        record->RechargeTimePerPoint = start.SecondsPerEnergyPoint;
        energy->Save();
    }

    void CreateNewPlayerProfile(const Session& session, const UserInitialDefinition& start) override {
        if (profiles->GetDataByUserId(session.UserId)) return;
        const auto levels = LevelTable();
        // LevelTable has logged the error. No profile is stored, so a later call can still create
        // it.
        if (!levels) return;

        const InitialPlayerProfileValue& base = start.InitialPlayerProfile;
        // The experience bar of a level is the XpNeeded of the one above it. A start at level 1
        // therefore needs level 2 in the table, and a table without it cannot give a valid
        // CurrentMaxXp.
        const auto next = levels->FindLevel(base.BaseLevel + 1);
        if (!next)
            throw InvalidOperationException(Format("The level table ends at the starting level {0}", base.BaseLevel));

        const auto player = Make<PlayerGlobalData>();
        player->Attack = base.BaseAttack;
        player->Health = base.BaseHealth;
        player->Level = base.BaseLevel;
        player->CurrentMaxXp = next->XpNeeded;
        player->StageUnlocked = base.BaseStageUnlocked;
        for (const auto& level : levels->LevelDefinitions) {
            // Just the features of level 1 and below are given here, even when BaseLevel is
            // higher. PlayerProfileService::LoadData adds those of each level up to the player's
            // own.
            if (level->Level > 1) continue;
            for (const Unlockable feature : level->ListFeaturesUnlocked) player->UnlockedFeatures[feature] = true;
        }
        Store(session, player);
    }

    Ref<Result> CreatePlayerProfileFromData(const Session& session, const Ref<PlayerGlobalData>& data) override {
        if (!data) return Result::Failure("Wrong type of data received: null");
        // A player who has a profile gets a success and keeps it unchanged; the data from the
        // device does not replace it.
        if (profiles->GetDataByUserId(session.UserId)) return Make<Result>();
        const auto levels = LevelTable();
        if (!levels) return Result::Failure(NO_LEVEL_TABLE);

        // Older records count their level as a position in the table.
        const int64_t position = int64_t{data->Level} + 1;
        // The sum is made in 64 bits, so the largest 32-bit level cannot overflow before this
        // check. In a table of 50 entries, level 48 gives position 49 and passes, while level 49
        // gives 50 and is refused.
        if (position < 0 || position >= std::ssize(levels->LevelDefinitions)) {
            return Result::Failure(Format("Level {0} is not in the levelTable", data->Level));
        }

        // They predate chapters, hell mode and account flags, so those are not taken from the sender.
        const auto player = Make<PlayerGlobalData>(*data);
        player->CurrentMaxXp = levels->LevelDefinitions[position]->XpNeeded;
        player->StageHellModeUnlocked = 0;
        player->ChapterHellModeUnlocked = 0;
        player->AccountFlags = AccountFlags::None;
        Store(session, player);
        return Make<Result>();
    }

    void CreateGearSlotsProfile(const Session& session) override {
        // Slots that exist are kept, so a repeated call does not put them back to the starting
        // levels.
        if (gearSlots->GetSlotsForUser(session.UserId)) return;

        gearSlots->AddNewSlotsForUser(session.UserId, GearSlotsRepository::StartingLevels());
        gearSlots->Save();
    }

    Ref<Result> ResetPlayerProfile(const Session&) override {
        const std::string error = "Not implemented yet - requires to reset remove player from all tables";
        Log::Error(error);
        return Result::Failure(error);
    }

    void CreateUpgradeYardProfile(const Session& session) override {
        if (upgradeYards->GetDataByUserId(session.UserId)) return;

        upgradeYards->AddNew(session.UserId);
        upgradeYards->Save();
    }

private:
    static constexpr auto NO_LEVEL_TABLE = "There is no levelTable";

    // Logs a missing table and returns null, leaving each caller to decide how to stop.
    Ref<PlayerLevelDefinition> LevelTable() const {
        const auto levels = server.Get<IPlayerLevelDefinitionRepository>().GetDefault();
        if (!levels) Log::Error(NO_LEVEL_TABLE);
        return levels;
    }

    /// Everybody starts in the first chapter; loading carries any surplus of stages into later ones.
    void Store(const Session& session, const Ref<PlayerGlobalData>& player) {
        // The id comes from the session, so an imported record belongs to the player who sent it,
        // whatever id it carried.
        player->UserId = session.UserId;
        player->ChapterUnlocked = 1;
        profiles->Add(player);
        profiles->Save();
    }

    Part<IPlayerProfileRepository> profiles{server};
    Part<IPlayerEnergyDataRepository> energy{server};
    Part<IGearSlotRepository> gearSlots{server};
    Part<IGraveUpgradeDataRepository> upgradeYards{server};
    Part<ICurrencyTeller> teller{server};
};

}  // namespace

// The handler is entered under both of its interfaces, so the store's purchase notice and the
// general profile operations reach the same class.
void RegisterPlayerProfileServer(ServerRegistry& server) {
    server.AddTable<PlayerProfileRepository>();
    server.AddDefinitions<PlayerLevelDefinitionsRepository>();
    server.Add<PlayerProfileHandler, IPlayerProfileHandler, IPlayerProfilePurchaseNotifier>();
    server.Add<PremiumUnlocker, IPremiumUnlocker>();
    server.Add<PlayerProfileCreator, IPlayerProfileCreator>();
    server.AddService<PlayerProfileService>();
}

}  // namespace Tarnwick
