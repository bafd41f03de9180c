/*
 * Keeps one achievement record per player and definition and pays out completed stages. Loading
 * goes through the creator, which matches the player's records to the current definitions before
 * they are returned. Both claims read the record, its definition and the player's statistic, pay
 * through the currency teller and raise the record's stage; the stage is what separates a paid
 * reward from an open one. Records are shared references, so a raised stage counts at once for the
 * next check and is stored by Save.
 */
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/quests/server/QuestServerParts.h"
#include "game_logic/quests/server/QuestServices.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace AchievementServiceConstants;

namespace {

class AchievementCreator final : public IAchievementCreator, ServerPart {
public:
    using ServerPart::ServerPart;

    // Starts with all definitions and crosses off those that have a record; what remains gets a
    // new one. With definitions 1, 2, 3 and records for 1, 1 and 9, the first record stays, the
    // second and the one for 9 are removed, and records for 2 and 3 are added.
    std::vector<Ref<IAchievement>> Update(const ActionContext& context) override {
        const int64_t userId = context->Session->UserId;
        std::vector<Ref<IAchievement>> result;
        OrderedMap<int64_t, Ref<IAchievementDefinition>> withoutRecord;
        for (const auto& definition : server.Get<IAchievementDefinitionsRepository>().GetAll())
            withoutRecord.TryAdd(definition->Id, definition);

        for (const auto& record : achievements->GetAchievementsByUserId(userId)) {
            // Drops the records of definitions that are gone, and every later record of one definition.
            if (withoutRecord.erase(record->Definition.DefinitionId) == 0) {
                achievements->Remove(record->Id);
                continue;
            }
            result.push_back(record);
        }
        for (const auto& [id, definition] : withoutRecord) {
            const auto record = Make<Achievement>();
            record->Definition = id;
            record->UserId = userId;
            // Notes where the statistic stands when the record is created, which may be above zero
            // for a player who was active before the definition existed.
            record->InitialStatisticValue =
                statistics->GetUserStatistic(context, definition->StatisticDefinition.DefinitionId)->Value;
            result.push_back(achievements->Add(record));
        }
        achievements->Save();
        return result;
    }

private:
    Part<IAchievementDataRepository> achievements{server};
    Part<IStatisticsCollector> statistics{server};
};

class AchievementService final : public GameService, public IAchievementService {
public:
    explicit AchievementService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
        RegisterAction(LOAD_ACHIEVEMENTS, &AchievementService::LoadAchievement);
        RegisterAction(COLLECT_ACHIEVEMENTS, &AchievementService::CollectAchievement);
        RegisterAction(COLLECT_ALL_ACHIEVEMENTS, &AchievementService::CollectAllAchievements);
    }

private:
    Ref<LoadAchievementsResult> LoadAchievement(const ActionContext& context, const Ref<LoadAchievementsRequest>&) {
        const auto result = Make<LoadAchievementsResult>();
        result->Achievements = server.Get<IAchievementCreator>().Update(context);
        return result;
    }

    // Claims a single stage per call. An unknown id and another player's record give the same
    // exception, while a stage that is not yet reached is an ordinary failure result.
    Ref<ClaimAchievementResult> CollectAchievement(const ActionContext& context,
                                                   const Ref<ClaimAchievementRequest>& request) {
        const auto record = achievements->Get(request->AchievementId);
        if (!record || record->UserId != context->Session->UserId)
            throw InvalidOperationException(Format("No achievement {0} of the player", request->AchievementId));
        const auto definition = Require(*record);
        if (!AchievementExtension::IsCompleted(*record, *definition, StatisticOf(context, *definition).Get()))
            return Result::Failure(NOT_COMPLETED);

        const auto reward = RewardOf(*definition);
        // The payment comes before the stage rises, so an exception from the teller leaves the
        // stage open for another claim.
        server.Get<ICurrencyTeller>().ProceedAddTransaction(context, {reward}, {"Achievement", definition->Name});
        record->Stage += 1;
        achievements->Save();

        const auto result = Make<ClaimAchievementResult>();
        result->Achievement = record;
        result->Reward = reward;
        return result;
    }

    // Claims for all the player's records in one go. Having nothing to claim is a success with
    // empty lists.
    Ref<ClaimAllAchievementsResult> CollectAllAchievements(const ActionContext& context) {
        const auto records = achievements->GetAchievementsByUserId(context->Session->UserId);
        // Every definition is resolved before any stage rises, so that a missing one loses nothing unpaid.
        std::vector<Ref<IAchievementDefinition>> definitions;
        for (const auto& record : records) definitions.push_back(Require(*record));

        const auto result = Make<ClaimAllAchievementsResult>();
        for (size_t i = 0; i < records.size(); ++i) {
            const auto& record = records[i];
            const auto statistic = StatisticOf(context, *definitions[i]);
            // Raising the stage makes the next round test the following one, against the same
            // statistic value. If the value covers three stages, and the limit allows it, three
            // rewards are added but the record is listed once, on the round where claimed is 0.
            // Stages beyond the limit stay open for another claim.
            for (int32_t claimed = 0; claimed < MAX_STAGES_PER_CLAIM; ++claimed) {
                if (!AchievementExtension::IsCompleted(*record, *definitions[i], statistic.Get())) break;
                result->Rewards.push_back(RewardOf(*definitions[i]));
                record->Stage += 1;
                if (claimed == 0) result->ClaimedAchievements.push_back(record);
            }
        }
        // All rewards go out as one transaction, and the teller is not called with an empty list.
        if (!result->Rewards.empty())
            server.Get<ICurrencyTeller>().ProceedAddTransaction(context, result->Rewards,
                                                                {"Achievement", "AllAchievements"});
        achievements->Save();
        return result;
    }

    // Throws instead of returning null, so callers may dereference the result.
    Ref<IAchievementDefinition> Require(const IAchievement& record) const {
        const auto definition = Content().Find(record.Definition);
        if (!definition)
            throw InvalidOperationException(
                Format("Missing achievement definition {0}", record.Definition.DefinitionId));
        return definition;
    }
    Ref<Statistic> StatisticOf(const ActionContext& context, const IAchievementDefinition& definition) const {
        return statistics->GetUserStatistic(context, definition.StatisticDefinition.DefinitionId);
    }
    // The reward depends on the definition alone, so successive stages of one achievement pay the
    // same amount.
    static Ref<CurrencyTransactionDefinition> RewardOf(const IAchievementDefinition& definition) {
        return MakeTransaction(definition.CurrencyRewardSelection.DefinitionId, definition.Amount);
    }

    Part<IAchievementDataRepository> achievements{server};
    Part<IStatisticsCollector> statistics{server};
};

}  // namespace

// Registers the table, the definitions and the creator that the service's actions draw on.
void RegisterAchievementServer(ServerRegistry& server) {
    server.AddTable<AchievementDataRepository>();
    server.AddDefinitions<AchievementDefinitionsRepository>();
    server.Add<AchievementCreator, IAchievementCreator>();
    server.AddService<AchievementService, IAchievementService>();
}

}  // namespace Tarnwick
