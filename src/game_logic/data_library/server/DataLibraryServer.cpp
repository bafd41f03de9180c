/*
 * Answers the player's library requests: it lists the visible records, pays the unlock and bounty
 * rewards, and offers a cheat that touches the whole library. Loading lets the tracker discover
 * records first and then reads them back. Both collect actions check the record's owner and state,
 * store the advanced state, and then go through one shared step that rolls, distributes and
 * publishes. The stored record state and claimed level are what stop a reward from being paid
 * twice, so they must be written before the payout.
 */
#include <set>

#include "framework/logging/Log.h"
#include "game_logic/data_library/Module.h"
#include "game_logic/data_library/server/IDataLibraryService.h"
#include "game_logic/data_library/server/LibraryTracker.h"
#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

using namespace DataLibraryServiceConstants;

/// Server service 37: the player's library. Discovery and counting are the tracker's; this service pays the unlock
/// reward of a discovered record and its bounty levels, one call for each.
class DataLibraryService final : public GameService, public IDataLibraryService {
public:
    explicit DataLibraryService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
        // Ties each action id to its handler. A new action needs its own registration here besides
        // its method.
        RegisterAction(LOAD, &DataLibraryService::Load);
        RegisterAction(COLLECT_UNLOCK_REWARD, &DataLibraryService::CollectUnlockReward);
        RegisterAction(COLLECT_BOUNTY_REWARD, &DataLibraryService::CollectBountyReward);
        RegisterAction(CHEAT_SET_ALL_RECORDS, &DataLibraryService::CheatSetAllRecords);
    }

private:
    /// The visible records, after the tracker has added what the player's progression unlocks.
    Ref<LoadDataLibraryStateResult> Load(const ActionContext& context, const Ref<LoadDataLibraryStateRequest>&) {
        // Needed for the visibility check below: a record holds just the id of its definition,
        // while the category and the hide flag are on the definition.
        LibraryTrackerCache cache;
        cache.Init(Content());
        // Must run before the records are read, so that whatever it discovers is already part of
        // this answer.
        tracker->EvaluateProgressionUnlock(context);
        const auto result = Make<LoadDataLibraryStateResult>();
        const auto& definitions = cache.AllRecordDefinitions();
        // Without definitions nothing can be judged visible, so the answer is a successful but
        // empty library.
        if (!definitions) return result;
        for (const auto& record : records->GetAllRecordsNoTracking(context->Session->UserId)) {
            const auto definition = definitions->GetOr(record->Definition.DefinitionId);
            // A record whose definition is gone from the content is left out like a hidden one;
            // the stored record itself is not touched.
            if (!definition || definition->Category == LibraryRecordCategory::Hidden || definition->Hide) continue;
            result->LibraryRecords.push_back(record);
        }
        return result;
    }

    // Moves a record from Reward to Unlocked and pays once for it. A second call finds Unlocked
    // and gets NO_REWARD, the same answer as for an unknown id or for another player's record.
    Ref<CollectLibraryRewardResult> CollectUnlockReward(const ActionContext& context,
                                                        const Ref<CollectLibraryRewardRequest>& request) {
        const auto record = records->Get(request->LibraryRecordId);
        if (!record || record->UserId != context->Session->UserId || record->RecordState != LibraryRecordState::Reward)
            return Result::Failure(NO_REWARD);
        // Saved before the reward is resolved, and kept when it is missing: a missing reward must not leave the record
        // collectable for ever.
        record->RecordState = LibraryRecordState::Unlocked;
        records->SaveEvenIfRefused();
        const auto definition = Content().Find(record->Definition);
        if (!definition)
            return Result::Failure(
                Format("Failed to find library record definition {0}", record->Definition.DefinitionId));
        const auto table = Content().Find(definition->UnlockReward);
        if (!table)
            return Result::Failure(Format("Failed to find reward table {0}", definition->UnlockReward.DefinitionId));
        return Pay(context, record, *table, "unlock");
    }

    // Pays one level per call, the one at index ClaimedBountyLevel. With required counts of 10 and
    // 50 and a counter of 60, the first call pays index 0 and stores 1, the second pays index 1
    // and stores 2, and a third is refused because 2 equals the number of levels. The counter is
    // compared but not reduced, so the required counts are totals since discovery, not amounts per
    // level.
    Ref<CollectLibraryRewardResult> CollectBountyReward(const ActionContext& context,
                                                        const Ref<CollectLibraryRewardRequest>& request) {
        const auto record = records->Get(request->LibraryRecordId);
        if (!record || record->UserId != context->Session->UserId)
            return Result::Failure(Format("No library record with id {0}", request->LibraryRecordId));
        // The unlock reward comes first: a record still in Reward is refused here until
        // CollectUnlockReward has moved it on.
        if (record->RecordState != LibraryRecordState::Unlocked)
            return Result::Failure(Format("Record with id {0} isn't unlocked yet", record->Id));
        const auto definition = Content().Find(record->Definition);
        if (!definition)
            return Result::Failure(
                Format("Failed to find library record definition {0}", record->Definition.DefinitionId));
        const auto bounty = Content().Find(definition->BountyReward);
        if (!bounty)
            return Result::Failure(Format("Library record with {0} has no bounty table definition", definition->Id));
        const int32_t level = record->ClaimedBountyLevel;
        // The negative check matters for the cast below, where -1 would turn into a huge index.
        if (level < 0 || level >= static_cast<int64_t>(bounty->Levels.size()))
            return Result::Failure(Format("Record with id {0} already reached maximum bounty level", record->Id));
        const auto& next = bounty->Levels[static_cast<size_t>(level)];
        const auto table = Content().Find(next.RewardTableDefinition);
        if (!table)
            return Result::Failure(
                Format("Failed to find reward table for bounty definition {0} on level {1}", bounty->Id, level));
        if (record->RecordCounter < next.RequiredCount)
            return Result::Failure(
                Format("Not enough kills to collect bounty definition {0} on level {1}", bounty->Id, level));

        // Every refusal of this method lies above this point, so a refused claim leaves the level
        // as it was. The level is stored before the payout.
        record->ClaimedBountyLevel = level + 1;
        records->Save();
        return Pay(context, record, *table, "bounty");
    }

    // Gives the player a record for each definition not yet held and sets the records held before
    // to the requested state. Records added here start in Reward, whatever state was requested.
    Ref<CheatSetAllRecordsResult> CheatSetAllRecords(const ActionContext& context,
                                                     const Ref<CheatSetAllRecordsRequest>& request) {
        if (!server.CheatsEnabled) return CheatsDisabled();
        std::vector<Ref<ILibraryRecordDefinition>> definitions;
        if (!Content().TryGetAll(definitions)) {
            Log::Error("Can't get all library record definitions");
            return Result::Failure("Can't get all library record definitions");
        }
        const auto existing = records->GetAllRecordsNoTracking(context->Session->UserId);
        // Collects definition ids, not record ids, because the loop below asks which definitions
        // still lack a record.
        std::set<int64_t> held;
        for (const auto& record : existing) held.insert(record->Definition.DefinitionId);
        std::vector<Ref<ILibraryRecord>> updated;
        for (const auto& definition : definitions) {
            if (held.contains(definition->Id)) continue;
            const auto record = Make<LibraryRecord>();
            record->Definition = definition->Id;
            record->RecordState = LibraryRecordState::Reward;
            record->UserId = context->Session->UserId;
            updated.push_back(records->Add(record));
        }
        // `existing` was read before the additions, so this loop does not reach the records
        // created just above.
        for (const auto& record : existing) {
            record->RecordState = request->RecordState;
            updated.push_back(record);
        }
        records->Save();
        context->Add(Make<LibraryRecordContextUpdate>(std::move(updated)));
        return Make<CheatSetAllRecordsResult>();
    }

    // The common end of both collect actions. Callers must have changed and saved the record
    // already, because the update added here carries it to the client as it now stands. `subCause`
    // tells the two payouts apart in the cause handed to the distributor.
    Ref<CollectLibraryRewardResult> Pay(const ActionContext& context, const Ref<ILibraryRecord>& record,
                                        const RewardTableDefinition& table, std::string subCause) {
        const auto rolled = server.Get<IRewardGenerator>().GenerateReward(table);
        const auto result = Make<CollectLibraryRewardResult>();
        result->RecordReward =
            server.Get<IRewardDistributor>().Distribute(context, rolled, {"Library", std::move(subCause)});
        context->Add(Make<LibraryRecordContextUpdate>(std::vector<Ref<ILibraryRecord>>{record}));
        return result;
    }

    Part<ILibraryRecordRepository> records{server};
    Part<ILibraryTracker> tracker{server};
};

}  // namespace

// The service class is local to this file, so this function is how it gets into a server. It also
// registers the record table, the definitions and the tracker that the service works with.
void RegisterDataLibraryServer(ServerRegistry& server) {
    server.AddTable<LibraryRecordDataRepository>();
    server.AddDefinitions<LibraryRecordDefinitionsRepository>();
    server.AddDefinitions<LibraryAbilityUpgradeDefinitionsRepository>();
    server.AddDefinitions<BountyTableDefinitionsRepository>();
    server.Add<LibraryTracker, ILibraryTracker>();
    server.AddService<DataLibraryService, IDataLibraryService>();
}

}  // namespace Tarnwick
