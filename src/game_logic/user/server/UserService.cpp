#include "game_logic/user/server/UserService.h"

#include <filesystem>
#include <set>

#include "framework/logging/Log.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/user/Module.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

/// The users of the device, found by the identifier of their account as well.
class UserRepository final : public PlayerTable<User>, public IUserRepository {
public:
    UserRepository() : PlayerTable("UserTable") {}

    OrderedMap<std::string, int64_t> TranslateUserIdentifiers(const std::vector<std::string>& identifiers) override {
        OrderedMap<std::string, int64_t> ids;
        for (const std::string& identifier : identifiers) {
            if (ids.contains(identifier)) throw ArgumentException("The identifier " + identifier + " is repeated");
            if (const auto user = GetUserByIdentifier(identifier)) ids.Add(identifier, user->Id);
        }
        return ids;
    }

    Ref<IUser> GetUserByIdentifier(const std::optional<std::string>& identifier) override {
        return identifier ? cachedUsersByIdentifier.GetOr(*identifier) : nullptr;
    }

    Ref<IUser> Add(Ref<IUser> user) override {
        PlayerTable::Add(user);
        Index(user);
        return user;
    }

    void Remove(const Ref<IUser>& user) override {
        PlayerTable::Remove(user->Id);
        const std::string& identifier = user->UserUniqueIdentifier;
        // Of two users with one identifier only the first is indexed: the other's removal leaves it found.
        if (cachedUsersByIdentifier.GetOr(identifier) != user) return;
        cachedUsersByIdentifier.Remove(identifier);
        // The next user with the identifier is found in its place, as the next load would find it.
        if (const auto next = First([&](const User& other) { return other.UserUniqueIdentifier == identifier; }))
            cachedUsersByIdentifier.TryAdd(identifier, next);
    }

private:
    void OnLoadCompleted() override {
        cachedUsersByIdentifier.clear();
        for (const auto& user : GetAll()) Index(user);
    }

    /// Of two users with one identifier the first stays; the other can no longer be found.
    void Index(const Ref<IUser>& user) {
        if (cachedUsersByIdentifier.TryAdd(user->UserUniqueIdentifier, user)) return;
        Log::Error(
            Format("Error while caching user with identifier: {0}, id: {1}", user->UserUniqueIdentifier, user->Id));
    }

    OrderedMap<std::string, Ref<IUser>> cachedUsersByIdentifier;
};

}  // namespace

AnalyticsTableEvent UserCreatedAnalyticsEvent::ToTableEvent() const {
    return {.Category = "User", .Session = SessionId, .Action = "UserCreated", .S1 = UniqueUserId};
}

void UserCreatedAnalyticsEvent::Describe(TypeBuilder<UserCreatedAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(UniqueUserId));
}

UserService::UserService(ServerRegistry& server) : GameService(server, UserServiceConstants::SERVICE_ID) {
    RegisterAction(UserServiceConstants::GET_USER, &UserService::GetUser);
    RegisterAction(UserServiceConstants::DELETE_USER, &UserService::DeleteUser);
}

Ref<GetUserResult> UserService::GetUser(const ActionContext& context) {
    Session& session = *context->Session;
    Ref<IUser> user = server.Get<IUserRepository>().GetUserByIdentifier(session.UserUniqueId);
    if (user) {
        ConfigureSessionAndUser(session, *user);
        users->Save();
        if (const auto start = GetWeightedRandomUserDefinition()) SetUpPlayer(context, *start, false);
    } else if (!users->GetAll().empty()) {
        // This server makes a user only in an empty table: the one player of the folder lost its identifier, and a new
        // player set up beside it would start over with the starting wallet.
        return Result::Failure(
            Format("The saved table '{0}.json' holds no user of this account: it is damaged.", users->Name()));
    } else {
        logger.Information("User with identifier: {UniqueId} does not exist, creating new", session.UserUniqueId);
        user = CreateUser(context);
    }

    const auto result = Make<GetUserResult>();
    result->User = user;
    result->SessionId = session.SessionId;
    return result;
}

Ref<Result> UserService::DeleteUser(const ActionContext&) {
    // Answering success here would tell the player that an account is gone while all of it stays.
    logger.Error("AUserService::DeleteUser is not implemented in offline mode");
    return Result::Failure("AUserService::DeleteUser is not implemented in offline mode");
}

Ref<IUser> UserService::CreateUser(const ActionContext& context) {
    Session& session = *context->Session;
    const DateTime creationTime = Now();
    const auto start = GetWeightedRandomUserDefinition();
    // The action fails as a whole, so no user is stored that could never be set up.
    if (!start) throw InvalidOperationException("There is no starting set-up of positive weight for a new user");

    const auto user = Make<User>();
    user->UserUniqueIdentifier = session.UserUniqueId;
    user->JoinTime = creationTime;
    user->LastLoginTime = creationTime;
    user->LastUsedClientVersion = session.ClientVersion;
    user->LastUsedBuildNumber = 0;
    server.Get<IUserRepository>().Add(user);
    users->Save();

    ConfigureSessionAndUser(session, *user);
    SetUpPlayer(context, *start, true);
    users->Save();

    if (const auto analytics = server.Find<IAnalyticsService>())
        analytics->SendEvent(Make<UserCreatedAnalyticsEvent>(session.UserUniqueId));
    return user;
}

void UserService::ConfigureSessionAndUser(Session& session, IUser& user) {
    session.UserId = user.Id;
    user.LastLoginTime = Now();
    user.LastUsedClientVersion = session.ClientVersion;
    user.LastUsedBuildNumber = 0;
}

int32_t UserService::TotalWeight(const std::vector<Ref<IUserInitialDefinition>>& definitions) {
    int64_t total = 0;
    for (const auto& definition : definitions) total += std::max(definition->Weight, 0);
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

Ref<IUserInitialDefinition> UserService::ChooseByWeight(const std::vector<Ref<IUserInitialDefinition>>& definitions,
                                                        int32_t draw) {
    for (const auto& definition : definitions) {
        const int32_t weight = std::max(definition->Weight, 0);  // A negative weight would shift every later choice.
        if (draw < weight) return definition;
        draw -= weight;
    }
    return nullptr;
}

Ref<IUserInitialDefinition> UserService::GetWeightedRandomUserDefinition() {
    const auto definitions = server.Get<IUserInitialDefinitionsRepository>().GetAll();
    const int32_t total = TotalWeight(definitions);
    return ChooseByWeight(definitions, random.Next(total));
}

void UserService::SetUpPlayer(const ActionContext& context, const IUserInitialDefinition& start, bool isNewUser) {
    const Session& session = *context->Session;
    // A user who has played has a wallet: given again, the starting amounts would replace what was earned.
    if (isNewUser && server.Get<ICurrencyRepository>().GetCurrenciesByUserId(session.UserId).empty()) {
        OrderedMap<int64_t, int32_t> startingAmounts;
        for (const InitialCurrencyValue& entry : start.StartingCurrencies)
            startingAmounts.TryAdd(entry.Currency.DefinitionId, entry.StartingAmount);

        Transactions transactions;
        for (const auto& currency : server.Get<ICurrencyDefinitionsRepository>().GetAll())
            transactions.push_back(MakeTransaction(currency->Id, startingAmounts.GetOr(currency->Id)));
        server.Get<ICurrencyTeller>().ProceedAddTransaction(context, transactions, {"User creation", ""});
    }

    auto& creator = server.Get<IPlayerProfileCreator>();
    creator.CreateEnergyProfile(context, start);
    creator.CreateNewPlayerProfile(session, start);
    creator.CreateGearSlotsProfile(session);
    creator.CreateUpgradeYardProfile(session);
}

std::set<std::string> TablesOfANewPlayer(ServerRegistry& trial, const Ref<Session>& session) {
    auto* service = trial.Find<UserService>();
    if (!service) return {};
    try {
        service->CreateUser(Make<SessionContext>(session));
    } catch (const std::exception&) {
        // Where no new player can be set up, no saved one was: the rows made until then are all that a player has.
    }
    std::set<std::string> tables;
    for (const auto& table : trial.Tables()) {
        if (table->HoldsRowOf(session->UserId)) tables.insert(table->Name());
    }
    return tables;
}

void CheckSavedPlayers(const ServerRegistry& server, const std::string& folder,
                       const std::optional<std::string>& identifier, const TablesOfEveryPlayer& tablesOfEveryPlayer) {
    const auto* users = server.Find<PlayerTable<User>>();
    if (!users) return;
    std::set<int64_t> userIds;
    bool holdsTheAccount = false;
    for (const auto& user : users->GetAll()) {
        userIds.insert(user->Id);
        holdsTheAccount = holdsTheAccount || user->UserUniqueIdentifier == identifier;
    }
    if (identifier && !userIds.empty() && !holdsTheAccount) {
        throw InvalidDataException(
            Format("The saved table '{0}.json' in '{1}' holds no user of this account: it is "
                   "damaged, and a new player would start over beside its players.",
                   users->Name(), folder));
    }
    const auto isMissing = [&](const IPlayerTable& table) {
        return !std::filesystem::exists(std::filesystem::path(folder) / (table.Name() + ".json"));
    };
    // Read as it stands, a row of nobody would be lost to its player without a word.
    for (const auto& table : server.Tables()) {
        const auto row = table->FirstRowOfNoUser([&](int64_t userId) { return userIds.contains(userId); });
        if (!row) continue;
        if (userIds.empty() && isMissing(*users)) {
            throw InvalidDataException(
                Format("The saved table '{0}.json' is missing from '{1}', where '{2}.json' holds rows of its players: "
                       "without it every player would start over.",
                       users->Name(), folder, table->Name()));
        }
        throw InvalidDataException(
            Format("The saved table '{0}.json' in '{1}' holds row {2} of user {3}, whom '{4}.json' does not hold: one "
                   "of them is damaged.",
                   table->Name(), folder, row->Id, row->UserId, users->Name()));
    }

    // The first save of a player holds these together with the user, so a saved user never lacks them unless a file
    // lost them.
    for (const auto& user : users->GetAll()) {
        for (const auto& table : server.Tables()) {
            if (!tablesOfEveryPlayer.FirstSave.contains(table->Name()) || table->HoldsRowOf(user->Id)) continue;
            if (isMissing(*table)) {
                throw InvalidDataException(
                    Format("The saved table '{0}.json' is missing from '{1}', where '{2}.json' holds user {3}: the "
                           "game writes it for every player, so one of them is damaged.",
                           table->Name(), folder, users->Name(), user->Id));
            }
            throw InvalidDataException(
                Format("The saved table '{0}.json' in '{1}' holds no record of user {2} of '{3}.json', which the "
                       "game writes for every player: one of them is damaged.",
                       table->Name(), folder, user->Id, users->Name()));
        }
    }

    // Only the file's loss is refused: whether each later action keeps a record of the player in each of these tables
    // is not asked here.
    for (const auto& user : users->GetAll()) {
        for (const ProvenTables& proven : tablesOfEveryPlayer.Proven) {
            if (!proven.Shows(user->Id)) continue;
            for (const auto& table : server.Tables()) {
                if (!proven.Tables.contains(table->Name()) || !isMissing(*table)) continue;
                throw InvalidDataException(
                    Format("The saved table '{0}.json' is missing from '{1}', where user {2} of '{3}.json' {4}: the "
                           "game has written it for that player, so one of them is damaged.",
                           table->Name(), folder, user->Id, users->Name(), proven.Proof));
            }
        }
    }
}

void RegisterUserServer(ServerRegistry& server) {
    server.AddTable<UserRepository, IUserRepository>();
    server.AddDefinitions<UserInitialDefinitionsRepository>();
    // Found as itself by the trial of a new player's first save.
    server.AddService<UserService, UserService>();
}

}  // namespace Tarnwick
