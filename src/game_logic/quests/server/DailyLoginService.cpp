/*
 * Runs the daily login calendar: one record per player, holding the calendar definition, the day
 * it was started, the last login day and the last claimed stage. Loading creates or repairs the
 * record, counts a login on a new day and starts a new calendar when the old one has expired or a
 * day was missed. Claiming works out today's stage from the record and the server clock, pays that
 * stage's reward table and remembers the stage. The claim does not create a record, so a load has
 * to come first.
 */
#include "framework/logging/Log.h"
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/quests/server/QuestServerParts.h"
#include "game_logic/quests/server/QuestServices.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"
#include "runtime/Random.h"

namespace Tarnwick {

using namespace DailyLoginServiceConstants;

namespace {

/// Calendars are chosen for level 1, whatever the player's level.
constexpr int32_t EligibleLevel = 1;

class DailyLoginCreator final : public IDailyLoginCreator, ServerPart {
public:
    using ServerPart::ServerPart;

    // Stores the record with today as its last login day, so the caller has to count this first
    // login itself. With no eligible calendar the definition id is 0, and the statistic update
    // then reports the error.
    Ref<IDailyLogin> Create(const ActionContext& context) override {
        const auto login = Make<DailyLogin>();
        login->UserId = context->Session->UserId;
        login->LastResetDate = Now().Date();
        login->LastLoginDay = Now().Date();
        login->LastClaimedStage = NO_STAGE_CLAIMED;
        login->Definition = IdOf(GetRandomDefinition());
        logins->Add(login);
        logins->Save();
        return login;
    }

    // Draws a calendar afresh, possibly the same one, and reopens its stages from today. The last
    // login day is left alone; the load sets that itself.
    Ref<IDailyLogin> Regenerate(const ActionContext&, const Ref<IDailyLogin>& login) override {
        login->Definition = IdOf(GetRandomDefinition());
        login->LastResetDate = Now().Date();
        login->LastClaimedStage = NO_STAGE_CLAIMED;
        logins->Save();
        return login;
    }

    // Picks evenly among the definitions whose level range includes level 1, so one for levels 1
    // to 10 qualifies and one for 2 to 10 does not. Gives null when none qualifies.
    Ref<IDailyLoginDefinition> GetRandomDefinition() {
        std::vector<Ref<IDailyLoginDefinition>> eligible;
        for (const auto& definition : server.Get<IDailyLoginDefinitionsRepository>().GetAll()) {
            if (definition->MinLevelRequirement() <= EligibleLevel && definition->MaxLevelRequirement >= EligibleLevel)
                eligible.push_back(definition);
        }
        if (eligible.empty()) return nullptr;
        return eligible[static_cast<size_t>(random.Next(static_cast<int32_t>(eligible.size())))];
    }

private:
    static int64_t IdOf(const Ref<IDailyLoginDefinition>& definition) { return definition ? definition->Id : 0; }

    Part<IDailyLoginDataRepository> logins{server};
    Random random;
};

class DailyLoginService final : public GameService, public IDailyLoginService {
public:
    explicit DailyLoginService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
        RegisterAction(LOAD, &DailyLoginService::LoadDailyLogin);
        RegisterAction(CLAIM, &DailyLoginService::Claim);
        RegisterAction(CHEAT_NEXT_REWARD, &DailyLoginService::CheatNextDailyLogin);
    }

private:
    // The order matters: the record must exist and have a usable calendar before the login can be
    // counted against that calendar's statistic.
    Ref<LoadDailyLoginsResult> LoadDailyLogin(const ActionContext& context, const Ref<LoadDailyLoginsRequest>&) {
        auto login = logins->GetDailyLoginByUserId(context->Session->UserId);
        if (!login) {
            login = creator->Create(context);
            if (const auto error = TryUpdateDailyLoginStatistic(context, *login)) return Result::Failure(*error);
        } else if (!Content().Find(login->Definition)) {
            // A calendar whose definition is gone could never count a login again: it starts afresh today.
            creator->Regenerate(context, login);
        }

        const int32_t days = DailyLoginExtension::GetDayCountFromLastLogin(*login, *server.Time);
        if (days > 0) {
            // Counted before a possible regeneration, so the login goes to the statistic of the
            // calendar that was running. On an error the last login day stays unchanged, and a
            // later load can count the day again.
            if (const auto error = TryUpdateDailyLoginStatistic(context, *login)) return Result::Failure(*error);
            login->LastLoginDay = Now().Date();
            // A gap of exactly one day continues the calendar if it has neither expired nor missed
            // a stage; a gap of two or more starts a new one. Either branch saves, which also
            // stores the new login day.
            if (IsExpired(*login) || days > 1 || DailyLoginExtension::DoesUserMissedStage(*login, *server.Time))
                creator->Regenerate(context, login);
            else
                logins->Save();
        }
        const auto result = Make<LoadDailyLoginsResult>();
        result->DailyLogin = login;
        return result;
    }

    Ref<ClaimDailyLoginResult> Claim(const ActionContext& context, const Ref<ClaimDailyLoginRequest>&) {
        const auto login = logins->GetDailyLoginByUserId(context->Session->UserId);
        if (!login) return Result::Failure("The player has no daily login");
        const int32_t stage = DailyLoginExtension::GetCurrentStage(*login, *server.Time);
        // Every stage up to the last claim: with the clock set back, an earlier day must not pay again.
        if (stage <= login->LastClaimedStage) return Result::Failure(ALREADY_CLAIMED);
        const auto definition = Content().Find(login->Definition);
        // Stages count from zero: with seven rewards, 0 to 6 can be paid and 7 fails. The range
        // check must come before the stage is used as an index.
        if (!definition || stage < 0 || stage >= static_cast<int64_t>(definition->Rewards.size()))
            return Result::Failure(Format("Missing reward stage {0}", stage));
        const auto table = Content().Find(definition->Rewards[static_cast<size_t>(stage)]);
        if (!table) return Result::Failure(Format("Missing reward stage {0}", stage));

        // The reward is rolled before the stage is marked, so a failing roll costs the player
        // nothing. The mark is saved before the distribution, so a failure there cannot lead to a
        // second payout of the same stage.
        const auto rolled = server.Get<IRewardGenerator>().GenerateReward(*table);
        login->LastClaimedStage = stage;
        logins->Save();
        const auto reward =
            server.Get<IRewardDistributor>().Distribute(context, rolled, {"DailyLogin", definition->Name});

        const auto result = Make<ClaimDailyLoginResult>();
        result->Reward = reward;
        result->LastClaimedStage = login->LastClaimedStage;
        return result;
    }

    // Simulates a passed day by moving the record back instead of the clock. A player without a
    // record gets one first, with its login counted as on a normal first load.
    Ref<CheatDailyLoginResult> CheatNextDailyLogin(const ActionContext& context) {
        if (!server.CheatsEnabled) return CheatsDisabled();
        auto login = logins->GetDailyLoginByUserId(context->Session->UserId);
        if (!login) {
            login = creator->Create(context);
            if (const auto error = TryUpdateDailyLoginStatistic(context, *login)) return Result::Failure(*error);
        }
        // Both dates move by the same day, which keeps the distance between them; moving only the
        // login day would put it before the calendar's start. The calendar also comes a day closer
        // to its expiry.
        login->LastLoginDay = login->LastLoginDay.AddClamped(TimeSpan::FromDays(-1));
        login->LastResetDate = login->LastResetDate.AddClamped(TimeSpan::FromDays(-1));
        logins->Save();
        const auto result = Make<CheatDailyLoginResult>();
        result->NewLastLoginDay = login->LastLoginDay;
        return result;
    }

    /// An error text when the record's calendar does not exist.
    std::optional<std::string> TryUpdateDailyLoginStatistic(const ActionContext& context, const IDailyLogin& login) {
        const auto definition = Content().Find(login.Definition);
        if (!definition) {
            const std::string id = login.Definition.IsEmpty() ? "" : std::to_string(login.Definition.DefinitionId);
            const std::string error = Format("Daily login definition {0} doesn't exist", id);
            Log::Error(error, "TryUpdateDailyLoginStatistic");
            return error;
        }
        // A calendar without a statistic is valid: nothing is counted and no error is returned.
        if (!definition->StatisticDefinition.IsEmpty())
            server.Get<IStatisticsCollector>().UpdateStatistic(context, definition->StatisticDefinition.DefinitionId,
                                                               1);
        return std::nullopt;
    }

    // A missing definition counts as expired. Otherwise the limit itself is still valid: a
    // calendar started on the 1st with an expiration time of seven days lasts up to and including
    // midnight at the start of the 8th.
    bool IsExpired(const IDailyLogin& login) const {
        const auto definition = Content().Find(login.Definition);
        if (!definition) return true;
        return login.LastResetDate.AddClamped(definition->ExpirationTime).Ticks() < Now().Ticks();
    }

    Part<IDailyLoginDataRepository> logins{server};
    Part<IDailyLoginCreator> creator{server};
};

}  // namespace

// Registers the table, the definitions and the creator that the service uses for new and restarted
// calendars.
void RegisterDailyLoginServer(ServerRegistry& server) {
    server.AddTable<DailyLoginDataRepository>();
    server.AddDefinitions<DailyLoginDefinitionsRepository>();
    server.Add<DailyLoginCreator, IDailyLoginCreator>();
    server.AddService<DailyLoginService, IDailyLoginService>();
}

}  // namespace Tarnwick
