/*
 * Keeps the client's view of which features are locked, unlocked or already seen, and asks the
 * server to unlock those that are due. Load comes first: it rebuilds four caches from the server's
 * record and the game data, and the other methods work on them. CheckAndUnlockFeatures then sends
 * the open conditions that hold, and Accept enters what the server confirmed. A feature normally
 * goes from Locked through Unlocked to Seen, and waits in notSeenFeatures until it is marked as
 * seen.
 */
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

namespace {

using namespace ProgressionUnlockServiceConstants;

/// Compares unlockables by value.
struct FeatureKey {
    Ref<IUnlockable> Feature;

    // Equality and hash both go through the unlockable, so two objects of equal value reach the
    // same cache entry. Feature must not be null, as both dereference it.
    bool operator==(const FeatureKey& other) const { return Feature->Equals(*other.Feature); }
    int32_t GetHashCode() const { return Feature->GetHashCode(); }
};

class ProgressionUnlockFacade final : public AServiceFacade {};

class ProgressionUnlockApi final : public AApi<ProgressionUnlockFacade>, public IProgressionUnlockApi {
public:
    Task<Ref<Result>> Load(std::vector<int64_t> alreadyOwned) override {
        // Cleared before the request is sent, so the caches are empty while it runs and stay empty
        // if it fails.
        states.clear();
        definitions.clear();
        openConditions.clear();
        notSeenFeatures.clear();

        const auto request = Make<LoadProgressionUnlockRequest>();
        request->UnlockableDefinitionIdList = std::move(alreadyOwned);
        const auto result = co_await serviceFacade->SendMessageAsync(LOAD_PROGRESSION_UNLOCK, request);
        if (!result->HasError()) FillCaches(*result->ProgressionUnlock);
        co_return result;
    }

    UnlockableState GetUnlockableState(const Ref<IUnlockable>& feature) const override {
        return states.GetOr(FeatureKey{feature});
    }

    Ref<UnlockableDefinition> GetUnlockableDefinition(const Ref<IUnlockable>& feature) const override {
        return definitions.GetOr(FeatureKey{feature});
    }

    Task<std::vector<Ref<UnlockableDefinition>>> CheckAndUnlockFeatures() override {
        // Features still waiting to be presented are given again without asking the server. If
        // feature 7 is waiting, each call returns it, and new unlocks are not requested until it
        // is marked as seen.
        if (!notSeenFeatures.empty()) co_return notSeenFeatures.Values();

        const auto request = Make<FeaturesUnlockRequest>();
        request->ListToUnlock = DueUnlocks();
        // Nothing is due, so the round trip is saved.
        if (request->ListToUnlock->empty()) co_return {};

        const auto result = co_await serviceFacade->SendMessageAsync(UNLOCK_FEATURES, request);
        const auto unlocked = Accept(*result, UnlockableState::Unlocked);
        // Remembered until MarkAsSeen, so a caller that drops this list gets the same features
        // from the next call.
        for (const auto& definition : unlocked) notSeenFeatures[definition->Id] = definition;
        co_return unlocked;
    }

    Task<> CheckAndUnlockFeaturesCheat(std::optional<std::vector<RequestUnlockData>> list) override {
        const auto request = Make<FeaturesUnlockRequest>();
        request->ListToUnlock = std::move(list);
        const auto result = co_await serviceFacade->SendMessageAsync(UNLOCK_FEATURES_CHEAT, request);
        // Goes straight to Seen and skips notSeenFeatures, so cheated features are not offered for
        // presentation.
        Accept(*result, UnlockableState::Seen);
    }

    // Changes only the state. Callers must keep notSeenFeatures and openConditions in step
    // themselves.
    void SetUnlockableState(const Ref<UnlockableDefinition>& definition, UnlockableState state) override {
        states[FeatureKey{definition->Unlockable}] = state;
    }

    // Local only: the server is not told. MarkAsSeenCutscene is the way that tells it.
    void MarkAsSeen(const Ref<UnlockableDefinition>& definition) override {
        SetUnlockableState(definition, UnlockableState::Seen);
        notSeenFeatures.Remove(definition->Id);
    }

    // The server is told first. If it refuses, the feature stays in notSeenFeatures and will be
    // offered again. The definition is taken by value so that it outlives the wait.
    Task<Ref<Result>> MarkAsSeenCutscene(Ref<UnlockableDefinition> definition) override {
        const auto request = Make<MarkAsSeenRequest>();
        request->UnlockableDefinitionIds = {definition->Id};
        const auto result = co_await serviceFacade->SendMessageAsync(MARK_AS_SEEN_CUTSCENE, request);
        if (!result->HasError()) MarkAsSeen(definition);
        co_return result;
    }

    Task<Ref<Result>> MarkAsSeenCutscene(int64_t unlockableDefinitionId) override {
        // An unknown id throws in Resolve before any request is sent.
        co_return co_await MarkAsSeenCutscene(Resolve(unlockableDefinitionId));
    }

private:
    std::vector<Ref<IUnlockable>> FeaturesIn(const std::vector<UnlockableState>& wanted) const override {
        std::vector<Ref<IUnlockable>> features;
        // An empty list of wanted states means every known feature, whatever its state.
        for (const auto& [key, state] : states) {
            if (wanted.empty() || std::ranges::count(wanted, state) > 0) features.push_back(key.Feature);
        }
        return features;
    }

    /// Looked up each time, since the game data is loaded after the APIs are made.
    static Ref<IVersionContent> Content() { return ResolveDependency<IVersionContent>(); }

    static Ref<UnlockableDefinition> Resolve(int64_t id) {
        if (const auto definition = Content()->Find<UnlockableDefinition>(id)) return definition;
        throw KeyNotFoundException(Format("There is no unlockable definition {0}", id));
    }

    // Walks the game data rather than the server's record, so a feature without an entry there
    // still gets a state, Locked, and an entry without a matching condition is passed over.
    void FillCaches(ProgressionUnlock& record) {
        for (const auto& condition : Content()->GetAll<ProgressionUnlockDefinition>()) {
            for (const int64_t id : condition->Features) {
                const auto definition = Resolve(id);
                definitions.Add(FeatureKey{definition->Unlockable}, definition);

                const UnlockedFeature* entry = record.Find(id);
                const UnlockableState state = entry ? entry->State : UnlockableState::Locked;
                SetUnlockableState(definition, state);
                // Unlocked earlier but never presented, so the next CheckAndUnlockFeatures returns
                // it.
                if (state == UnlockableState::Unlocked) notSeenFeatures[id] = definition;
                // One feature that is not yet seen keeps the whole condition open. The key is the
                // condition's id, so several such features still make one entry.
                if (state != UnlockableState::Seen) openConditions[condition->Id] = condition;
            }
        }
    }

    // Gathers, for each open condition, the features that CheckUnlockable does not yet accept. If
    // condition 3 has features 10 and 11 and only 10 is accepted, the entry is condition 3 with
    // just 11.
    std::vector<RequestUnlockData> DueUnlocks() const {
        std::vector<RequestUnlockData> due;
        for (const auto& [conditionId, condition] : openConditions) {
            RequestUnlockData entry{conditionId};
            for (const int64_t id : condition->Features) {
                if (!CheckUnlockable(Resolve(id)->Unlockable)) entry.UnlockableDefinitionIdList.push_back(id);
            }
            // The condition is evaluated only when some feature is left to unlock.
            if (!entry.UnlockableDefinitionIdList.empty() && customConditionEvaluator->Evaluate(condition->Condition))
                due.push_back(std::move(entry));
        }
        return due;
    }

    /// Puts the features that the server confirmed into `state`, and gives them.
    std::vector<Ref<UnlockableDefinition>> Accept(const FeaturesUnlockResult& result, UnlockableState state) {
        // An error is logged, not thrown. Without any UnlockData the caller then gets an empty
        // list.
        if (result.HasError()) Log::Error(result.Error);

        std::vector<Ref<UnlockableDefinition>> confirmed;
        for (const RequestUnlockData& entry : result.UnlockData) {
            for (const int64_t id : entry.UnlockableDefinitionIdList) {
                confirmed.push_back(Resolve(id));
                SetUnlockableState(confirmed.back(), state);
            }
            // Closed once confirmed, so DueUnlocks does not send it again; only Load opens
            // conditions.
            openConditions.Remove(entry.ProgressionUnlockDefinitionId);
        }
        return confirmed;
    }

    // Resolved once, when the API is made, so the checker must be registered by then.
    const Ref<IRequirementCheckerClient> customConditionEvaluator = ResolveDependency<IRequirementCheckerClient>();

    // Keyed by the unlockable, since callers ask by feature; the two maps of pending work below
    // are keyed by id.
    OrderedMap<FeatureKey, UnlockableState> states;
    OrderedMap<FeatureKey, Ref<UnlockableDefinition>> definitions;
    /// Those that may still need an unlock request.
    OrderedMap<int64_t, Ref<ProgressionUnlockDefinition>> openConditions;
    /// Unlocked on the server, but not yet presented.
    OrderedMap<int64_t, Ref<UnlockableDefinition>> notSeenFeatures;
};

}  // namespace

// Each call makes a new object with empty caches of its own, which needs its own Load.
Ref<IProgressionUnlockApi> MakeProgressionUnlockApi() {
    return Make<ProgressionUnlockApi>();
}

}  // namespace Tarnwick
