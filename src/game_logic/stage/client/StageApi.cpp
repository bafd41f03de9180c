/*
 * Carries out stage actions for the client and keeps the stage records and the active run in step
 * with the server's answers. An action sends its request through the facade, waits, returns early
 * on an error, and then passes what the answer brought to the caches, the wallet or the reward
 * API, so a refused action costs and pays nothing locally. Records sit in two maps, by record id
 * and by definition id. A sorted list is built from the second on demand, so a change to that map
 * must also reset the list.
 */
#include "game_logic/stage/client/StageApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "framework/logging/Log.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/shared/RewardTableExtension.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

using namespace StageServiceConstants;

class StageServiceFacade final : public AServiceFacade {
public:
    auto Load() { return SendMessageAsync(LOAD_STAGES); }
    auto StartStage(int64_t stageId) {
        const auto request = Make<StartStageRequest>();
        request->StageId = stageId;
        return SendMessageAsync(START_STAGE, request);
    }
    auto FinishStage(Ref<StageResult> result) {
        const auto request = Make<FinishStageRequest>();
        request->Result = std::move(result);
        return SendMessageAsync(FINISH_STAGE, request);
    }
    auto DoubleReward() { return SendMessageAsync(DOUBLE_REWARD); }
    auto GenerateWaveReward(Ref<WaveRewardRequest> report) { return SendMessageAsync(WAVE_REWARD, std::move(report)); }
    auto AbandonStage() { return SendMessageAsync(ABANDON_STAGE); }
    auto UseRevive() { return SendMessageAsync(USE_REVIVE); }
};

std::string StageNotFound(int64_t id) {
    return Format("Could not find Stage definition with id: {0}", id);
}

/// Logs the failure of an answer, with the action's own text when the answer has none.
bool Failed(const Ref<Result>& result, std::string_view fallback) {
    // A null answer counts as a failure too, so callers that get false may read the answer's
    // fields.
    if (result && !result->HasError()) return false;
    // The fallback covers both a null answer and one whose Error is empty, so the log line is not
    // blank.
    Log::Error(result && !result->Error.empty() ? result->Error : std::string(fallback));
    return true;
}

class StageApi final : public AApi<StageServiceFacade>, public virtual IStageApi {
public:
    Task<Ref<Result>> Load() override {
        const auto result = co_await serviceFacade->Load();
        // Dropped before the error test because both outcomes change stagesByDefinition, from
        // which the list is built.
        orderedStages.reset();
        if (result->HasError()) {
            Log::Error(result->Error);
            stagesByDefinition.clear();
            co_return result;
        }
        // Both maps are emptied first, so that records the server no longer sends do not linger
        // beside the new ones.
        stages.clear();
        stagesByDefinition.clear();
        for (const auto& stage : result->Stages) Keep(stage);
        activeStage = result->ActiveStage;
        co_return result;
    }

    Ref<IStage> GetStage(int64_t recordId) const override { return stages.GetOr(recordId); }
    Ref<IStage> GetStageByDefinitionId(int64_t definitionId) const override {
        return stagesByDefinition.GetOr(definitionId);
    }

    std::vector<Ref<IStage>> GetStages() const override {
        // The list is sorted once and then reused until Load or FinishStage resets it; callers get
        // a copy. Even an empty list counts as built, since the test is for a value, not for
        // contents.
        if (!orderedStages) {
            const auto content = CommonLocator::Get<IVersionContent>();
            const auto order = [&](const Ref<IStage>& stage) {
                const auto definition = content->Find(stage->Definition);
                // A stage whose definition is missing sorts as -1, so orders 3, missing and 1 come
                // out as missing, 1, 3. The sort is stable: equal orders keep the sequence in
                // which the map gave them.
                return definition ? definition->StageOrder : -1;
            };
            std::vector<Ref<IStage>> sorted = stagesByDefinition.Values();
            std::ranges::stable_sort(sorted, {}, order);
            orderedStages = std::move(sorted);
        }
        return *orderedStages;
    }

    Ref<IActiveStage> ActiveStage() const override { return activeStage; }

    Task<Ref<StartStageResult>> StartStage(int64_t definitionId) override {
        const auto stage = CommonLocator::Get<IVersionContent>()->Find<StageDefinition>(definitionId);
        if (!stage) co_return Result::Failure(StageNotFound(definitionId));
        const auto wallet = CommonLocator::Get<ICurrencyApi>();
        // The wallet is asked first, so an unaffordable start ends here without a request.
        if (const auto affordable = wallet->HasEnoughCurrency(stage->StartCost); affordable->HasError())
            co_return Result::Failure(affordable->Error);

        const auto result = co_await serviceFacade->StartStage(definitionId);
        if (Failed(result, "Start action failed")) co_return result;
        // TryGet allows the ad API to be absent; the start then goes on without refreshing ad
        // activities.
        if (const auto ads = CommonLocator::TryGet<IAdActivityApi>())
            ads->UpdateLocalActivities(result->ChangedAdActivities);
        activeStage = result->ActiveStage;
        // The cost goes to the local wallet only now, after the server accepted the start, so a
        // refusal costs nothing here.
        wallet->ProceedPayment(stage->StartCost);
        co_return result;
    }

    Task<Ref<FinishStageResult>> FinishStage(Ref<StageResult> outcome) override {
        const int64_t definitionId = outcome->StageDefinitionId;
        if (!CommonLocator::Get<IVersionContent>()->Find<StageDefinition>(definitionId))
            co_return Result::Failure(StageNotFound(definitionId));

        const auto result = co_await serviceFacade->FinishStage(outcome);
        if (result->HasError()) {
            Log::Error(result->Error);
            co_return result;
        }
        // The returned record replaces the old one in both maps; updating one alone would let the
        // two lookups disagree.
        stages[result->Stage->Id] = result->Stage;
        stagesByDefinition[definitionId] = result->Stage;
        // A first finish adds a record, and a victory changes one: the order must be taken again.
        orderedStages.reset();
        CommonLocator::Get<IRewardApi>()->DistributeReward(result->StageReward);
        LogReward("Finished stage", *result->StageReward);
        activeStage = result->ActiveStage;
        co_return result;
    }

    // The reward to pay comes whole from the answer; nothing is multiplied here. The stage records
    // are not touched, so the sorted list stays valid.
    Task<Ref<DoubledStageRewardResult>> DoubleRewards() override {
        const auto result = co_await serviceFacade->DoubleReward();
        if (Failed(result, "Double action failed")) co_return result;
        LogReward("Doubling", *result->StageReward);
        CommonLocator::Get<IRewardApi>()->DistributeReward(result->StageReward);
        activeStage = result->ActiveStage;
        co_return result;
    }

    Task<Ref<WaveRewardResult>> GenerateWaveRewards(Ref<WaveRewardRequest> report) override {
        // Taken before the request, so the gold shown is the amount at the time of the report even
        // if the caller changes the report while the answer is on its way.
        const int32_t collectedGold = report->CollectedGold;
        const auto result = co_await serviceFacade->GenerateWaveReward(report);
        if (Failed(result, "Wave action failed")) co_return result;
        activeStage = result->ActiveStage;

        const auto settings = CommonLocator::Get<IVersionContent>()->FirstOrDefault<GameSettingsDefinition>();
        const int64_t gold = settings ? settings->GoldCurrency.DefinitionId : 0;
        if (!result->NewReward) result->NewReward = Make<RewardTable>();
        // The predicate picks the currency row whose definition is gold, and the new row carries
        // collectedGold for it. This alters only the answer given to the caller: unlike in
        // FinishStage, nothing goes to the reward API.
        RewardTableExtension::ModifyValueReward(
            *result->NewReward,
            [gold](const RewardTypeReference& row) {
                return row.Is(RewardType::Currency) && row.DefinitionId() == gold;
            },
            RewardTableExtension::CreateRewardRow(RewardType::Currency, gold, collectedGold));
        LogRewardTable("wave", *result->NewReward);
        co_return result;
    }

    Task<Ref<ReviveResult>> UseRevive() override {
        const auto result = co_await serviceFacade->UseRevive();
        if (Failed(result, "Revive action failed")) co_return result;
        // The price comes from the answer, whereas StartStage takes it from the stage's
        // definition.
        CommonLocator::Get<ICurrencyApi>()->ProceedPayment(result->Cost);
        co_return result;
    }

    // Only the active run is refreshed: no payment, refund or reward is handled here, and the
    // stage records stay as they are.
    Task<Ref<AbandonStageResult>> AbandonStage() override {
        const auto result = co_await serviceFacade->AbandonStage();
        if (Failed(result, "Abandon action failed")) co_return result;
        activeStage = result->ActiveStage;
        co_return result;
    }

private:
    void Keep(const Ref<IStage>& stage) {
        stages[stage->Id] = stage;
        stagesByDefinition[stage->Definition.DefinitionId] = stage;
    }

    static void LogReward(std::string_view place, const Reward& reward) {
        if (!Log::IsDebugEnabled()) return;
        const auto content = CommonLocator::Get<IVersionContent>();
        std::string text = "Reward granted by " + std::string(place);
        if (reward.Xp > 0) text += Format("\n  XP: {0}", reward.Xp);
        if (reward.Energy > 0) text += Format("\n  Energy: {0}", reward.Energy);
        for (const auto& currency : reward.Currencies) {
            const auto definition = content->Find(currency->CurrencyDefinitionId);
            // An unknown currency is still listed, as "?", while a gear item without a definition
            // is left out below.
            text += Format("\n  {0}: {1}", definition ? definition->Name : "?", currency->Amount);
        }
        for (const auto& item : reward.GearItems) {
            const auto definition = content->Find(item->Definition);
            if (definition) text += Format("\n  {0}/{1}", EnumName(definition->Slot), definition->Name);
        }
        Log::Debug(text);
    }

    static void LogRewardTable(std::string_view place, const RewardTable& table) {
        if (!Log::IsDebugEnabled()) return;
        const auto content = CommonLocator::Get<IVersionContent>();
        std::string text = "Reward table from " + std::string(place);
        for (const auto& row : table.Rewards) {
            const int64_t id = row->Reference.DefinitionId();
            std::string label;
            // A row without a kind is labelled as a gear item; kinds not listed below show their
            // raw type text.
            switch (row->Reference.Kind().value_or(RewardType::GearItem)) {
                case RewardType::GearItem: label = Format("gear item ({0})", id); break;
                case RewardType::GearTemplate: label = Format("gear template ({0})", id); break;
                case RewardType::Currency: {
                    const auto currency = content->Find<CurrencyDefinition>(id);
                    label = currency ? currency->Name : Format("currency ({0})", id);
                    break;
                }
                case RewardType::Xp: label = "XP"; break;
                case RewardType::Energy: label = "energy"; break;
                case RewardType::RuneTemplate: label = Format("rune template ({0})", id); break;
                default: label = std::string(row->Reference.Type); break;
            }
            text += Format("\n  {0}: {1}", label, row->Amount);
        }
        Log::Debug(text);
    }

    OrderedMap<int64_t, Ref<IStage>> stages;
    OrderedMap<int64_t, Ref<IStage>> stagesByDefinition;
    // Mutable so that the const GetStages can fill it; no value means it must be built again.
    mutable std::optional<std::vector<Ref<IStage>>> orderedStages;
    Ref<IActiveStage> activeStage;
};

}  // namespace

Ref<IStageApi> MakeStageApi() {
    return Make<StageApi>();
}

namespace IPlayerProfileManagerExtensions {

// A null return has two causes, told apart by the log text: missing settings, or settings whose id
// matches no progression.
Ref<IChapterProgressionDefinition> GetChapterProgression(ProgressMode mode) {
    const auto settings = CommonLocator::Get<IVersionContent>()->FirstOrDefault<GameSettingsDefinition>();
    if (!settings) {
        Log::Error("Game settings was not loaded from version content");
        return nullptr;
    }
    const int64_t id = mode == ProgressMode::Hell ? settings->HellChapterProgressionDefinitionId
                                                  : settings->BaseChapterProgressionDefinitionId;
    const auto progression = CommonLocator::Get<IVersionContent>()->Find<ChapterProgressionDefinition>(id);
    if (!progression) Log::Error("Stage progression was not loaded from version content");
    return progression;
}

}  // namespace IPlayerProfileManagerExtensions

}  // namespace Tarnwick
