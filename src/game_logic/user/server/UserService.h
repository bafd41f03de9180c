// The server side of the player's identity: finds the user of the session's account, or makes it with the starting
// set-up of a new player, and binds the session to it. Every other service reads the user id that this sets.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/user/shared/User.h"
#include "game_logic/user/shared/UserInitialDefinition.h"
#include "runtime/OrderedMap.h"
#include "runtime/Random.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

/// The starting packages of new players, one of which is drawn by weight.
class UserInitialDefinitionsRepository final : public ADefinitionRepository<UserInitialDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IUserInitialDefinitionsRepository = UserInitialDefinitionsRepository;

/// The table "UserTable", searched by the account's unique identifier.
class IUserRepository : public virtual Object {
public:
    /// For each identifier that belongs to a user, that user's id. Throws for a repeated identifier.
    virtual OrderedMap<std::string, int64_t> TranslateUserIdentifiers(const std::vector<std::string>& identifiers) = 0;
    /// None when no user has it. Of two users with one identifier, the first in the table.
    virtual Ref<IUser> GetUserByIdentifier(const std::optional<std::string>& identifier) = 0;
    bool TryGetUserByIdentifier(const std::string& identifier, Ref<IUser>& user) {
        user = GetUserByIdentifier(identifier);
        return user != nullptr;
    }
    /// This server keeps no such list.
    virtual std::vector<Ref<IUser>> GetRecentUsers(int32_t) { return {}; }

    /// Gives the user its id, and makes it found by its identifier.
    virtual Ref<IUser> Add(Ref<IUser> user) = 0;
    /// Takes the user out of the table and out of the index; does not save.
    virtual void Remove(const Ref<IUser>& user) = 0;
};

struct UserCreatedAnalyticsEvent final : AAnalyticsEvent {
    UserCreatedAnalyticsEvent() = default;
    explicit UserCreatedAnalyticsEvent(std::string uniqueUserId) : UniqueUserId(std::move(uniqueUserId)) {}

    std::string EventName() const override { return "UserCreated"; }
    AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<UserCreatedAnalyticsEvent> type);

    std::string UniqueUserId;
};

class UserService final : public GameService {
public:
    explicit UserService(ServerRegistry& server);

    /// Finds or makes the user of the session's account, and completes whatever part of its set-up is missing.
    Ref<GetUserResult> GetUser(const ActionContext& context);
    /// Users are never deleted by this server.
    Ref<Result> DeleteUser(const ActionContext& context);

    /// The definition that `draw` picks, for 0 <= draw < the sum of the weights; none when no weight is positive.
    static Ref<IUserInitialDefinition> ChooseByWeight(const std::vector<Ref<IUserInitialDefinition>>& definitions,
                                                      int32_t draw);
    static int32_t TotalWeight(const std::vector<Ref<IUserInitialDefinition>>& definitions);

    /// Makes the user of the session's account and sets it up, as the first get of a new account does.
    Ref<IUser> CreateUser(const ActionContext& context);

private:
    void ConfigureSessionAndUser(Session& session, IUser& user);
    Ref<IUserInitialDefinition> GetWeightedRandomUserDefinition();
    /// Grants what a new player starts with. Each record is made only when the player lacks it; the starting
    /// currencies only for a new user, whose wallet is empty.
    void SetUpPlayer(const ActionContext& context, const IUserInitialDefinition& start, bool isNewUser);

    const Logger logger = LogManager::GetLogger<UserService>();
    Part<PlayerTable<User>> users{server};
    Random random;
};

/// Makes a new player on `session`, as the first get of a new account does, in `trial`: a server of its own, whose
/// tables are never loaded or written and which sends nothing elsewhere. Gives the tables into which its first save
/// wrote records of the player.
std::set<std::string> TablesOfANewPlayer(ServerRegistry& trial, const Ref<Session>& session);

/// Tables that a saved player must have once something else of the folder shows that the game has written them.
struct ProvenTables {
    /// What shows it, as a refusal says it after the user's name: "has finished a battle".
    std::string Proof;
    std::function<bool(int64_t userId)> Shows;
    std::set<std::string> Tables;
};

/// What the game writes for every player.
struct TablesOfEveryPlayer {
    /// Those that a new account's first save writes together with the user (see TablesOfANewPlayer).
    std::set<std::string> FirstSave;
    /// Those that a player has once a proof stands.
    std::vector<ProvenTables> Proven;
};

/// Throws InvalidDataException, naming the files, when the saved tables would lose or reset a player without a word:
/// when users are saved and none has the account's `identifier` (none when it is not known yet), when a row of any
/// table belongs to no saved user, when a saved user lacks a record in one of the first save's tables, or when the file
/// of a proven table is missing for a user whose proof stands. A table that only some players have may be missing.
/// Runs once the content is loaded.
void CheckSavedPlayers(const ServerRegistry& server, const std::string& folder,
                       const std::optional<std::string>& identifier = std::nullopt,
                       const TablesOfEveryPlayer& tablesOfEveryPlayer = {});

}  // namespace Tarnwick
