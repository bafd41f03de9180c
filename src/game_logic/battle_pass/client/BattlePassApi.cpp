/*
 * Keeps one model for each pass type and moves it on by the clock, between requests and right
 * before them. Load fills the map; after that OnUpdate refreshes the statuses, and Roll looks for
 * the next run of a pass that is not running. A run started that way is queued, and
 * CheckBattlePassForActivation sends the queue to the server and takes over the passes it answers
 * with. ClaimStage and BuyStage bring the model up to date in the same way, then test the cache,
 * then ask the server. The wallet is changed only after an answer without an error.
 */
#include "game_logic/battle_pass/client/BattlePassApi.h"

#include <cmath>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

using namespace BattlePassServiceConstants;
namespace Rules = BattlePassExtensions;

// Packs plain arguments into request objects and sends each with its action constant. The methods
// hold no state and test nothing; the checks are made by BattlePassApi before it calls them.
class BattlePassServiceFacade final : public AServiceFacade {
public:
    auto LoadBattlePass() { return SendMessageAsync(LOAD_BATTLEPASS, Make<LoadBattlePassRequest>()); }
    auto CheatPremium(int32_t amount) {
        const auto request = Make<CheatBattlePassRequest>();
        request->Amount = amount;
        return SendMessageAsync(CHEAT_PREMIUM, request);
    }
    auto ClaimStage(int64_t battlePassId, int32_t stageIndex, bool isFree, bool isAdvanced, bool isPremium,
                    bool isVideo) {
        const auto request = Make<BattlePassClaimRequest>();
        request->BattlePassId = battlePassId;
        request->StageIndex = stageIndex;
        request->IsFree = isFree;
        request->IsAdvanced = isAdvanced;
        request->IsPremium = isPremium;
        request->IsVideo = isVideo;
        return SendMessageAsync(CLAIM_STAGE, request);
    }
    auto BuyStage(int64_t battlePassId, int32_t stageIndex) {
        const auto request = Make<BattlePassBuyStageRequest>();
        request->BattlePassId = battlePassId;
        request->StageIndex = stageIndex;
        return SendMessageAsync(BUY_STAGE, request);
    }
    // Takes the ids by value, so the caller can move its list in and the request then owns it.
    auto CheckBattlePassForActivation(std::vector<int64_t> battlePassIds) {
        const auto request = Make<CheckBattlePassForActivationRequest>();
        request->BattlePassIds = std::move(battlePassIds);
        return SendMessageAsync(CHECK_BATTLE_PASS_FOR_ACTIVATION, request);
    }
};

// The failure is converted to the caller's result type by the return here, so that one helper
// serves the claim and the purchase.
template <class TResult>
Ref<TResult> Refusal(std::string error) {
    return Result::Failure(std::move(error));
}

// The map holds shared objects. Claims and activation checks write into the model that GetModel
// handed out, while Load and CheatPremium put a new model in its place, so a model kept across
// those two is no longer the cached one.
class BattlePassApi final : public AApi<BattlePassServiceFacade>, public virtual IBattlePassApi {
public:
    Ref<BattlePassModel> GetModel(BattlePassType type) const override {
        const auto* model = models.Find(type);
        return model ? *model : nullptr;
    }

    Task<Ref<Result>> Load() override {
        // Both are emptied before the request: queued definitions refer to the models dropped
        // here, and an update during the wait then finds nothing to roll.
        models.clear();
        battlePassesForServerCheck.clear();
        const auto reply = co_await serviceFacade->LoadBattlePass();
        if (reply->HasError()) co_return reply;
        for (const auto& [restarted, battlePasses] : reply->BattlePasses) {
            for (const auto& battlePass : battlePasses) {
                const auto definition = versionContent->Find(battlePass->DefinitionId);
                // A pass whose definition is not in the client's content is logged and left out;
                // the others still load.
                if (!definition) {
                    Log::Error(Format("Unknown definition with id: {0}", battlePass->DefinitionId.ToString()));
                    continue;
                }
                // The key is the type, so of two passes of one type in the answer the later one
                // stays.
                models[definition->Type] = NewModel(battlePass, definition);
                // The server has reset its balances for a pass in the restarted group, so the
                // wallet must follow.
                if (restarted) ResetAccumulatedPoints(*definition);
            }
        }
        // Comes after the resets: a reset pays out the whole balance of the pass currencies and
        // would take income booked before it.
        if (!reply->HotfixCurrencyTransactions.empty()) currencyApi->ProceedIncome(reply->HotfixCurrencyTransactions);
        co_return Make<Result>();
    }

    bool IsBattlePassActive(BattlePassType type) const override {
        const auto model = GetModel(type);
        return model && model->BattlePass && Rules::IsBattlePassActive(*model->BattlePass);
    }

    Task<Ref<BattlePassClaimResult>> ClaimStage(BattlePassType type, int32_t stageIndex, bool isFree, bool isAdvanced,
                                                bool isPremium, bool isVideo) override {
        const auto model = GetModel(type);
        if (!model || !model->Definition) co_return Refusal<BattlePassClaimResult>(NoPass(type));
        // May start a new run and wait for the server, so it has to come before every test below.
        // From here to the request nothing suspends, and the tests all see the same state.
        co_await BringUpToDate(model);
        // References to the model's fields, bound after the wait, so they show the pass and
        // definition that it may have put there.
        const auto& battlePass = model->BattlePass;
        const auto& definition = model->Definition;
        if (!Rules::IsBattlePassActive(*battlePass)) {
            const std::string error = Format("BattlePass with id {0} is {1} while trying to claim stage {2}",
                                             battlePass->Id, EnumName(battlePass->Status), stageIndex);
            Log::Warning(error);
            co_return Refusal<BattlePassClaimResult>(error);
        }
        // The stage is indexed without a further test below, so this check has to stay in front.
        if (!Rules::IsStageIndexValid(*battlePass, *definition, stageIndex))
            co_return Refusal<BattlePassClaimResult>(NoStage(*battlePass, stageIndex));
        const BattlePassStage& stage = battlePass->Stages[stageIndex];
        // One track already claimed refuses the whole request, even if another track asked for is
        // still open.
        if ((isFree && stage.ClaimedFree) || (isAdvanced && stage.ClaimedAdvanced) ||
            (isPremium && stage.ClaimedPremium)) {
            const std::string error = Format("BattlePass stage {0} is already claimed", stage.Level());
            Log::Debug(error);
            co_return Refusal<BattlePassClaimResult>(error);
        }
        bool isLastStage = false;
        // The call also sets isLastStage. The client needs only the amount, as the server does the
        // counting for the last stage.
        const int32_t required = Rules::GetRequiredAmount(*battlePass, *definition, stageIndex, isLastStage);
        // Points are compared, not paid: a successful claim takes none from the wallet.
        if (Points(*definition) < required) {
            const std::string error = Format("BattlePass with id {0} doesnt have enough points to claim stage {1}",
                                             battlePass->Id, stageIndex);
            Log::Debug(error);
            co_return Refusal<BattlePassClaimResult>(error);
        }
        const auto reply =
            co_await serviceFacade->ClaimStage(battlePass->Id, stageIndex, isFree, isAdvanced, isPremium, isVideo);
        if (reply->HasError()) {
            Log::Error(reply->Error);
            co_return reply;
        }
        // The answer's pass replaces the cached one inside the same model, so holders of the model
        // see the new claim marks. The definition is taken from that pass to keep the pair
        // matched.
        model->BattlePass = reply->BattlePass;
        model->Definition = reply->BattlePass->DefinitionId.Get();
        co_return reply;
    }

    Task<Ref<BattlePassBuyStageResult>> BuyStage(BattlePassType type, int32_t stageIndex) override {
        const auto model = GetModel(type);
        if (!model || !model->Definition) co_return Refusal<BattlePassBuyStageResult>(NoPass(type));
        co_await BringUpToDate(model);
        const auto& battlePass = model->BattlePass;
        const auto& definition = model->Definition;
        if (!Rules::IsStageIndexValid(*battlePass, *definition, stageIndex))
            co_return Refusal<BattlePassBuyStageResult>(NoStage(*battlePass, stageIndex));
        bool isLastStage = false;
        const int32_t required = Rules::GetRequiredAmount(*battlePass, *definition, stageIndex, isLastStage);
        // With 300 points required and 220 held, 80 are missing, and only those are priced and
        // bought.
        const int32_t missing = Numeric::SaturatingSubtract(required, Points(*definition));
        const BattlePassStageDefinition& stage = definition->StageDefinitions[stageIndex];
        const int32_t amount = Price(missing, stage);
        // A new transaction and not stage.Price itself: that belongs to the definition and must
        // keep the full amount, from which the next price is worked out.
        const auto price = Make<CurrencyTransactionDefinition>();
        price->CurrencyDefinitionId = stage.Price->CurrencyDefinitionId;
        price->Amount = amount;
        price->StatisticDefinitionIds = stage.Price->StatisticDefinitionIds;
        price->Cause = stage.Price->Cause;
        const auto points = MakeTransaction(definition->PointsCurrencyDefinition.DefinitionId, missing);
        // Tested against the cached wallet, so a purchase that it cannot pay sends no request. The
        // flag tells this refusal from the others.
        if (currencyApi->GetCurrencyByDefinitionId(price->DefinitionId())->Amount < amount) {
            const Ref<BattlePassBuyStageResult> refused = Result::Failure(NOT_ENOUGH_CURRENCIES);
            refused->NotEnoughCurrency = true;
            co_return refused;
        }
        const auto reply = co_await serviceFacade->BuyStage(battlePass->Id, stageIndex);
        if (reply->HasError()) co_return reply;
        // The server's own figures, should they differ from the cache's.
        currencyApi->ProceedPayment(price);
        // An answer without a points transaction falls back to the missing points worked out
        // above.
        currencyApi->ProceedIncome(reply->BattlePassPointsReward ? reply->BattlePassPointsReward : points);
        co_return reply;
    }

    // An answer without a pass is handed on as it is. Otherwise the pass gets a new model, and the
    // wallet is reset only if the server says that it reset its currencies.
    Task<Ref<Result>> CheatPremium(int32_t amount) override {
        const auto reply = co_await serviceFacade->CheatPremium(amount);
        if (reply->HasError() || !reply->CurrentBattlePass) co_return reply;
        const auto definition = reply->CurrentBattlePass->DefinitionId.Get();
        if (!definition) co_return Make<Result>("Unknown definition of the cheated pass");
        models[definition->Type] = NewModel(reply->CurrentBattlePass, definition);
        if (reply->ResetCurrencies) ResetAccumulatedPoints(*definition);
        co_return Make<Result>();
    }

    // The balance is a code, not a quantity: 1 opens the advanced track, 2 the premium track and 3
    // both. Tracks are only opened here; another balance leaves the flags as they are.
    void PremiumCheck(BattlePassModel& model) override {
        if (!model.BattlePass || !model.Definition) return;
        const int64_t currency = model.Definition->PremiumBattlePassCurrencyDefinition.DefinitionId;
        IBattlePass& battlePass = *model.BattlePass;
        if (!battlePass.IsAdvancedPassActive) {
            const int32_t code = currencyApi->GetCurrencyByDefinitionId(currency)->Amount;
            if (code == 1 || code == 3) battlePass.IsAdvancedPassActive = true;
        }
        if (!battlePass.IsPremiumPassActive) {
            const int32_t code = currencyApi->GetCurrencyByDefinitionId(currency)->Amount;
            if (code == 2 || code == 3) battlePass.IsPremiumPassActive = true;
        }
    }

protected:
    void OnUpdate() override {
        // The models as they stand, in a list kept from one update to the next: an update may replace them.
        std::vector<Ref<BattlePassModel>> snapshot = std::move(updating);
        snapshot.clear();
        for (const auto& [type, model] : models) snapshot.push_back(model);
        for (const auto& model : snapshot) {
            if (!model->BattlePass || !model->Definition) continue;
            // The status comes first, because Roll acts only on an inactive or expired pass: one
            // that has just run out can then start its next run in the same update.
            Rules::UpdateStatus(*model->BattlePass, *model->Definition, *time);
            Roll(*model, [this](const IBattlePassDefinition& definition) {
                AddBattlePassDefinitionForServerCheck(definition);
            });
        }
        // Not awaited, so the update goes on at once. The check empties the queue before it waits,
        // which keeps the next update from sending the same passes again.
        if (!battlePassesForServerCheck.empty()) CheckBattlePassForActivation().Forget();
        // Cleared before it is put back, so that the member keeps only its storage and holds no
        // model between updates.
        snapshot.clear();
        updating = std::move(snapshot);
    }

private:
    static std::string NoPass(BattlePassType type) { return Format("No battle pass of type {0}", EnumName(type)); }
    static std::string NoStage(const IBattlePass& battlePass, int32_t stageIndex) {
        return Format("BattlePass with id {0} has no stage {1}", battlePass.Id, stageIndex);
    }

    static Ref<BattlePassModel> NewModel(Ref<IBattlePass> battlePass, Ref<IBattlePassDefinition> definition) {
        const auto model = Make<BattlePassModel>();
        model->BattlePass = std::move(battlePass);
        model->Definition = std::move(definition);
        return model;
    }

    /// As the server's price: the missing points at the stage's rate, in single precision, halves to even.
    static int32_t Price(int32_t missing, const BattlePassStageDefinition& stage) {
        // Without a points figure there is no rate to divide by, so the whole price is asked, but
        // never less than 0.
        if (stage.RequiredBattlePassPoints <= 0) return std::max(stage.Price->Amount, 0);
        // For 25 missing points of a stage of 100 that costs 50, this gives 0.25 * 50 = 12.5, and
        // the rounding below makes it 12; 75 missing points give 37.5 and so 38. The server's
        // StagePrice does the same steps in the same order, and both must change together.
        const float product = static_cast<float>(missing) / static_cast<float>(stage.RequiredBattlePassPoints) *
                              static_cast<float>(stage.Price->Amount);
        // The clamp works in double, which holds 2147483647 exactly; a float would round it up to
        // a value outside the range of int32_t.
        return static_cast<int32_t>(std::clamp(std::nearbyint(static_cast<double>(product)), 0.0, 2147483647.0));
    }

    int32_t Points(const IBattlePassDefinition& definition) const {
        return currencyApi->GetCurrencyByDefinitionId(definition.PointsCurrencyDefinition.DefinitionId)->Amount;
    }

    void Roll(BattlePassModel& model, const Rules::ResetAction& reset) {
        // Only a pass that is not running looks for its next run; the list of every pass is made for that alone, and
        // the check runs every frame.
        const BattlePassStatus status = model.BattlePass->Status;
        if (status != BattlePassStatus::Inactive && status != BattlePassStatus::Expired) return;
        const auto isMet = [this](const Ref<IRequirement>& requirement) {
            return requirementChecker->Evaluate(requirement);
        };
        // A result means that a new run has started. The pass may then name another definition, so
        // the model's own is read again from it. The reset action given by the callers only queues
        // the definition; the wallet waits for the server's answer.
        const auto started = Rules::UpdateBattlePass(*model.BattlePass, model.Definition, isMet, *time, reset,
                                                     versionContent->GetAll<BattlePassDefinition>());
        if (started) model.Definition = model.BattlePass->DefinitionId.Get();
    }

    /// The status and the next run, as the server brings a pass up to date before a claim or a purchase. A new run
    /// is confirmed by the server at once, which resets the points there too: a claim that is then refused here
    /// would otherwise leave the wallet reset and the server not.
    Task<> BringUpToDate(Ref<BattlePassModel> model) {
        // The model is passed as a counted reference, so it lives through the wait below even if
        // Load empties the map meanwhile.
        Rules::UpdateStatus(*model->BattlePass, *model->Definition, *time);
        Roll(*model,
             [this](const IBattlePassDefinition& definition) { AddBattlePassDefinitionForServerCheck(definition); });
        if (!battlePassesForServerCheck.empty()) co_await CheckBattlePassForActivation();
    }

    /// The wallet's mirror of the server's reset: the first stage's points, and no premium-pass currency.
    void ResetAccumulatedPoints(const IBattlePassDefinition& definition) {
        // Each balance is paid out in full, then the first stage's points are added: 340 held
        // points and a first stage of 100 leave 100. The premium currency must end at 0, or
        // PremiumCheck would open the new run's tracks from the last run's purchase.
        for (const int64_t currency : {definition.PointsCurrencyDefinition.DefinitionId,
                                       definition.PremiumBattlePassCurrencyDefinition.DefinitionId}) {
            const auto held = currencyApi->GetCurrencyByDefinitionId(currency);
            if (held && held->Amount != 0) currencyApi->ProceedPayment(MakeTransaction(currency, held->Amount));
        }
        // A definition without stages starts at 0 points.
        const int32_t firstStage =
            definition.StageDefinitions.empty() ? 0 : definition.StageDefinitions.front().RequiredBattlePassPoints;
        currencyApi->ProceedIncome(MakeTransaction(definition.PointsCurrencyDefinition.DefinitionId, firstStage));
    }

    void AddBattlePassDefinitionForServerCheck(const IBattlePassDefinition& definition) {
        // Looked up again because the list needs a counted reference and the argument is a plain
        // one. An entry that was not found is skipped when the queue is sent.
        battlePassesForServerCheck.push_back(versionContent->Find<BattlePassDefinition>(definition.Id));
    }

    // Turns the queued definitions into pass ids by way of the cached model of the same type,
    // since the server looks passes up by id. Afterwards the answered passes replace the cached
    // ones.
    Task<> CheckBattlePassForActivation() {
        std::vector<int64_t> ids;
        for (const auto& definition : battlePassesForServerCheck) {
            if (!definition) continue;
            if (const auto model = GetModel(definition->Type); model && model->BattlePass)
                ids.push_back(model->BattlePass->Id);
        }
        // Must come before the wait: what is queued during the request then belongs to the next
        // check and is not lost.
        battlePassesForServerCheck.clear();
        if (ids.empty()) co_return;
        const auto reply = co_await serviceFacade->CheckBattlePassForActivation(std::move(ids));
        if (reply->HasError()) {
            Log::Error(reply->Error);
            co_return;
        }
        // The list is optional in the answer; a missing one counts as empty.
        for (const auto& battlePass : reply->BattlePasses.value_or(std::vector<Ref<IBattlePass>>{})) {
            const auto definition = battlePass->DefinitionId.Get();
            if (!definition) continue;
            // Looked up again after the wait, as Load may have replaced or dropped the model in
            // the meantime.
            const auto model = GetModel(definition->Type);
            if (!model) continue;
            model->BattlePass = battlePass;
            model->Definition = definition;
            ResetAccumulatedPoints(*definition);
        }
    }

    OrderedMap<BattlePassType, Ref<BattlePassModel>> models;
    // Storage reused by OnUpdate; empty outside an update.
    std::vector<Ref<BattlePassModel>> updating;
    // Definitions whose run was started by the client's clock and that the server has yet to
    // confirm. Roll's reset action fills the list, and Load and the check empty it.
    std::vector<Ref<IBattlePassDefinition>> battlePassesForServerCheck;
    const Ref<ICurrencyApi> currencyApi = ResolveDependency<ICurrencyApi>();
    const Ref<IVersionContent> versionContent = ResolveDependency<IVersionContent>();
    const Ref<ITime> time = ResolveDependency<ITime>();
    const Ref<IRequirementCheckerClient> requirementChecker = ResolveDependency<IRequirementCheckerClient>();
};

}  // namespace

Ref<IBattlePassApi> MakeBattlePassApi() {
    return Make<BattlePassApi>();
}

}  // namespace Tarnwick
