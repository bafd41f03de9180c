/*
 * Keeps each player's record of unlocked features on the server and is the only judge of whether a
 * feature is due. Loading finds or creates the record and adds every feature whose condition
 * holds. After that the client can ask for more features and report cutscenes as seen, but both
 * fail for a player without a record, so loading must come first. Conditions and feature lists
 * come from definition tables; the record stores only feature ids and their states.
 */
#include <algorithm>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/progression_unlock/Module.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlockMessages.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "runtime/Text.h"

namespace Tarnwick {

namespace {

/// The features each player has unlocked: one record for each player.
class ProgressionUnlockDataRepository final : public PlayerTable<ProgressionUnlock> {
public:
    ProgressionUnlockDataRepository() : PlayerTable("ProgressionUnlockTable") {}

    // Gives null for a player without a record; each caller tests for that.
    Ref<ProgressionUnlock> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
};
using IProgressionUnlockDataRepository = ProgressionUnlockDataRepository;

// The rules: which condition unlocks which features.
class ProgressionUnlockDefinitionsRepository final : public ADefinitionRepository<ProgressionUnlockDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IProgressionUnlockDefinitionsRepository = ProgressionUnlockDefinitionsRepository;

// Looked up to learn whether a feature id exists and whether it has a cutscene.
class UnlockableDefinitionsRepository final : public ADefinitionRepository<UnlockableDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IUnlockableDefinitionsRepository = UnlockableDefinitionsRepository;

// Each action ends a change with a single Save, and the failures return before anything is
// changed.
class ProgressionUnlockService final : public GameService {
public:
    explicit ProgressionUnlockService(ServerRegistry& server)
        : GameService(server, ProgressionUnlockServiceConstants::SERVICE_ID) {
        using namespace ProgressionUnlockServiceConstants;
        // The two actions that check conditions take the whole context, because the requirement
        // checker needs it; the other two manage with the session.
        RegisterAction(LOAD_PROGRESSION_UNLOCK, &ProgressionUnlockService::Load);
        RegisterAction(UNLOCK_FEATURES, &ProgressionUnlockService::UnlockFeatures);
        RegisterAction(MARK_AS_SEEN_CUTSCENE, &ProgressionUnlockService::MarkAsSeenCutscene);
        RegisterAction(UNLOCK_FEATURES_CHEAT, &ProgressionUnlockService::UnlockFeaturesCheat);
    }

private:
    /// Also unlocks whatever has become due.
    Ref<LoadProgressionUnlockResult> Load(const ActionContext& context,
                                          const Ref<LoadProgressionUnlockRequest>& request) {
        // The ids in the request count only when the record is created here; for an existing
        // record they are ignored.
        const auto record = FindOrCreate(*context->Session, request->UnlockableDefinitionIdList);
        for (const auto& definition : server.Get<IProgressionUnlockDefinitionsRepository>().GetAll()) {
            if (!requirements->IsRequirementSatisfied(context, definition->Condition)) continue;
            for (const auto& feature : definition->Features) AddUnlockedFeature(*record, feature);
        }
        unlocks->Save();

        const auto result = Make<LoadProgressionUnlockResult>();
        result->ProgressionUnlock = record;
        return result;
    }

    Ref<FeaturesUnlockResult> UnlockFeatures(const ActionContext& context, const Ref<FeaturesUnlockRequest>& request) {
        const auto record = unlocks->GetDataByUserId(context->Session->UserId);
        if (!record) return NoRecord(*context->Session);
        // Unlike in the cheat, a missing list does not stand for everything here.
        if (!request->ListToUnlock) return Result::Failure("Request list cannot be null");

        OrderedMap<Ref<ProgressionUnlockDefinition>, RequestUnlockData> requested;
        for (const RequestUnlockData& entry : *request->ListToUnlock) {
            // An entry that names an unknown definition is dropped without an error.
            if (const auto definition = DefinitionOf(entry)) requested.Add(definition, entry);
        }
        // Fails only when no entry named a known definition, which includes an empty list.
        if (requested.empty()) return NoDefinitions(*request->ListToUnlock);

        const auto result = Make<FeaturesUnlockResult>();
        for (const auto& [definition, entry] : requested) {
            // The client's request is only a proposal: the condition is checked again here, and
            // entries that do not meet it are left out of the answer.
            if (!requirements->IsRequirementSatisfied(context, definition->Condition)) continue;
            result->UnlockData.push_back(entry);
            for (const int64_t id : entry.UnlockableDefinitionIdList) {
                // A feature must belong to the definition whose condition was checked. If the
                // definition lists 5 and 6 and the entry asks for 5 and 9, only 5 is unlocked;
                // otherwise 9 could get in under a condition that isn't its own.
                if (std::ranges::count(definition->Features, Selection<UnlockableDefinition>(id)) > 0)
                    AddUnlockedFeature(*record, id);
            }
        }
        unlocks->Save();
        return result;
    }

    Ref<Result> MarkAsSeenCutscene(const Ref<Session>& session, const Ref<MarkAsSeenRequest>& request) {
        const auto record = unlocks->GetDataByUserId(session->UserId);
        if (!record) return NoRecord(*session);

        // Ids that the player has not unlocked are passed over, and the answer is still a success.
        for (const int64_t id : request->UnlockableDefinitionIds) MarkAsSeen(*record, id);
        unlocks->Save();
        return Make<Result>();
    }

    Ref<FeaturesUnlockResult> UnlockFeaturesCheat(const Ref<Session>& session,
                                                  const Ref<FeaturesUnlockRequest>& request) {
        if (!server.CheatsEnabled) return CheatsDisabled();

        // Creates an empty record if needed, so the cheat also works before the first load.
        const auto record = FindOrCreate(*session, {});
        const auto result = Make<FeaturesUnlockResult>();
        for (const auto& definition : CheatedDefinitions(*request)) {
            RequestUnlockData unlocked{definition->Id};
            for (const int64_t id : definition->Features) {
                // Stored as seen, so no cutscene is left to show for cheated features.
                AddSeenFeature(*record, id);
                unlocked.UnlockableDefinitionIdList.push_back(id);
            }
            result->UnlockData.push_back(std::move(unlocked));
        }
        unlocks->Save();
        return result;
    }

    // Only the definition ids of the entries matter: naming a definition selects all of its
    // features, whatever the entry lists. No list gives every definition, while an empty list
    // gives none.
    std::vector<Ref<ProgressionUnlockDefinition>> CheatedDefinitions(const FeaturesUnlockRequest& request) const {
        if (!request.ListToUnlock) return server.Get<IProgressionUnlockDefinitionsRepository>().GetAll();

        std::vector<Ref<ProgressionUnlockDefinition>> named;
        for (const RequestUnlockData& entry : *request.ListToUnlock) {
            if (const auto definition = DefinitionOf(entry)) named.push_back(definition);
        }
        return named;
    }

    Ref<ProgressionUnlockDefinition> DefinitionOf(const RequestUnlockData& entry) const {
        return server.Get<IProgressionUnlockDefinitionsRepository>().Get(entry.ProgressionUnlockDefinitionId);
    }

    // Does not save; the calling action does that after its other changes.
    Ref<ProgressionUnlock> FindOrCreate(const Session& session, const std::vector<int64_t>& alreadyOwned) {
        if (const auto record = unlocks->GetDataByUserId(session.UserId)) return record;

        const auto record = unlocks->AddNew(session.UserId);
        for (const int64_t id : alreadyOwned) AddSeenFeature(*record, id);
        return record;
    }

    /// Passes over a feature that is unknown or unlocked already.
    void AddUnlockedFeature(ProgressionUnlock& record, int64_t id) const {
        const auto definition = server.Get<IUnlockableDefinitionsRepository>().Get(id);
        // Keeping the existing entry holds the list to one per feature, and a feature already seen
        // does not fall back to unlocked when a later load finds its condition met again.
        if (!definition || record.Find(id)) return;
        // Only a feature with a cutscene has something left to show, so one without goes straight
        // to seen.
        const auto state = definition->OptionalCutscene ? UnlockableState::Unlocked : UnlockableState::Seen;
        record.UnlockedFeatures.push_back({record.UserId, id, state});
    }

    void AddSeenFeature(ProgressionUnlock& record, int64_t id) const {
        // Adding comes first, since marking only touches an existing entry. A feature that was
        // still waiting for its cutscene becomes seen too, and an unknown id changes nothing.
        AddUnlockedFeature(record, id);
        MarkAsSeen(record, id);
    }

    // A locked feature has no entry and stays locked, so marking can't be used to unlock one.
    static void MarkAsSeen(ProgressionUnlock& record, int64_t id) {
        if (UnlockedFeature* feature = record.Find(id)) feature->State = UnlockableState::Seen;
    }

    static Result::Failure NoRecord(const Session& session) {
        return Result::Failure(Format("Could not find any progression unlock with the given id: {0}", session.UserId));
    }

    static Result::Failure NoDefinitions(const std::vector<RequestUnlockData>& entries) {
        std::vector<int64_t> ids;
        for (const auto& entry : entries) std::ranges::copy(entry.UnlockableDefinitionIdList, std::back_inserter(ids));
        return Result::Failure("Could not find any progression unlock definition with the given ids: " +
                               JoinValues(", ", ids));
    }

    Part<IProgressionUnlockDataRepository> unlocks{server};
    Part<IRequirementCheckerService> requirements{server};
};

}  // namespace

void RegisterProgressionUnlocksServer(ServerRegistry& server) {
    server.AddTable<ProgressionUnlockDataRepository>();
    server.AddDefinitions<ProgressionUnlockDefinitionsRepository>();
    server.AddDefinitions<UnlockableDefinitionsRepository>();
    server.AddService<ProgressionUnlockService>();
}

}  // namespace Tarnwick
