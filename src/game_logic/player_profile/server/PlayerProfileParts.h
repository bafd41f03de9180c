// How other server features create and change a player's profile. Every operation saves what it changes.
#pragma once

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/user/shared/UserInitialDefinition.h"

namespace Tarnwick {

/// Each player's global record: level, progress, unlocked features and account flags.
class PlayerProfileRepository final : public PlayerTable<PlayerGlobalData> {
public:
    PlayerProfileRepository() : PlayerTable("GlobalPlayerDataTable") {}

    Ref<PlayerGlobalData> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
};
using IPlayerProfileRepository = PlayerProfileRepository;

/// The level table; GetDefault gives the one in force.
class PlayerLevelDefinitionsRepository final : public ADefinitionRepository<PlayerLevelDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IPlayerLevelDefinitionRepository = PlayerLevelDefinitionsRepository;

/// Throws when the player has no profile.
class IPlayerProfileHandler : public virtual Object {
public:
    /// Levels reached become pending, and the client is told.
    virtual void AddXp(const ActionContext& context, int32_t amount) = 0;
    virtual ChapterProgress GetBaseStageInfo(const Session& session) const = 0;
    /// Adds or removes the flags and gives all that are now set. The client is not told.
    virtual AccountFlags SetAccountFlags(const Session& session, AccountFlags flags, bool remove) = 0;
};

class IPremiumUnlocker : public virtual Object {
public:
    virtual void UnlockAdFreeExperience(const Session& session) = 0;
};

/// For the store, after a purchase with real money.
class IPlayerProfilePurchaseNotifier : public virtual Object {
public:
    /// Marks the account as a payer's and, if that is news, tells the client.
    virtual void OnInAppPurchase(const ActionContext& context) = 0;
};

/// Each operation does nothing for a player who has the record already, so a set-up that was cut short can be run
/// again.
class IPlayerProfileCreator : public virtual Object {
public:
    /// Also pays the starting energy.
    virtual void CreateEnergyProfile(const ActionContext& context, const UserInitialDefinition& start) = 0;
    virtual void CreateNewPlayerProfile(const Session& session, const UserInitialDefinition& start) = 0;
    /// From the record that an older version kept on the device.
    virtual Ref<Result> CreatePlayerProfileFromData(const Session& session, const Ref<PlayerGlobalData>& data) = 0;
    virtual void CreateGearSlotsProfile(const Session& session) = 0;
    virtual void CreateUpgradeYardProfile(const Session& session) = 0;
    /// The player's records lie in every feature's tables, and none of them is reset: an error, and nothing changes.
    virtual Ref<Result> ResetPlayerProfile(const Session& session) = 0;
};

}  // namespace Tarnwick
