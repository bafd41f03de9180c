#include "game_logic/joyride/server/JoyrideService.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "framework/logging/Log.h"
#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/settings/server/SettingsRepositories.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "runtime/Errors.h"
#include "runtime/JsonValue.h"

namespace Tarnwick {

using namespace JoyrideServiceConstants;

namespace {

Ref<LoadJoyrideDataResult> LoadFailure() {
    const auto result = Make<LoadJoyrideDataResult>();
    result->Error = SERVER_WRONG;
    return result;
}

Ref<ClaimJoyrideDataResult> ClaimFailure(const char* error) {
    const auto result = Make<ClaimJoyrideDataResult>();
    result->Error = error;
    return result;
}

}  // namespace

JoyrideService::JoyrideService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD, &JoyrideService::Load);
    RegisterAction(ENTRY, &JoyrideService::Entry);
    RegisterAction(CLAIM_REWARD, &JoyrideService::ClaimReward);
    RegisterAction(DOUBLE_REWARD, &JoyrideService::DoubleReward);
    RegisterAction(UPDATE_MINIGAME_DATA, &JoyrideService::UpdateMinigameData);
}

Ref<JoyrideDefinition> JoyrideService::GetLatestDefinition() const {
    const auto all = server.Get<IJoyrideDefinitionsRepository>().GetAll();
    return all.empty() ? nullptr : all.back();
}

std::pair<DateTime, DateTime> JoyrideService::PeriodAt(DateTime now, TimeSpan periodicity) {
    const DateTime midnight = now.Date().AddDays(1);
    const int64_t length = std::max<int64_t>(periodicity.Ticks(), 1);
    const int64_t whole = (midnight - now).Ticks() / length;
    const DateTime start = midnight.AddClamped(TimeSpan(-length * (whole + 1)));
    return {start, start.AddClamped(TimeSpan(length))};
}

double JoyrideService::MostGateMultiplier(const std::vector<std::string>& stages) {
    double most = 0;
    for (const std::string& text : stages) {
        const JsonValue stage = JsonValue::Parse(text);
        const JsonValue* segments = stage.Find("segments");
        if (!segments || !segments->IsArray()) continue;
        for (const JsonValue& segment : segments->AsArray()) {
            const JsonValue* steps = segment["finish"].Find("steps");
            if (!steps || !steps->IsArray()) continue;
            for (const JsonValue& step : steps->AsArray()) {
                const JsonValue* coefficient = step.Find("coeficient");
                // A step of no number pays nothing.
                if (coefficient && coefficient->IsNumber() && std::isfinite(coefficient->AsNumber()))
                    most = std::max(most, coefficient->AsNumber());
            }
        }
    }
    return most;
}

int64_t JoyrideService::MostRunReward(const ActionContext& context, const RewardRowDefinition& row) {
    if (!mostGateMultiplier) mostGateMultiplier = MostGateMultiplier(server.GateStages);
    // The run's reward is the row's most as the client scales it for the player, times the multiplier of the finish
    // step that the run reached, rounded to whole coins; its sums in single floats may come out a millionth higher.
    const auto scaled = Make<RewardTable>();
    const auto amount = scaled->Rewards.emplace_back(Make<RewardRow>());
    amount->Reference = row.Reference;
    amount->ScalableDefinition = row.ScalableDefinition;
    amount->Amount = std::max(0, row.Max);
    if (const auto scaling = server.Find<IScalableSystemServer>()) scaling->ScaleReward(*scaled, *context->Session);
    const double most = static_cast<double>(std::max(0, amount->Amount)) * *mostGateMultiplier;
    return static_cast<int64_t>(std::floor(std::min(most * (1 + 1e-6), 1e15) + 0.5));
}

Ref<JoyrideData> JoyrideService::GetData(const Session& session, bool refresh) {
    auto data = records->GetUserData(session.UserId);
    if (!data) {
        data = records->AddNew(session.UserId);
        records->Save();
    }
    if (refresh) RefreshData(*data);
    return data;
}

void JoyrideService::RefreshData(JoyrideData& data) {
    const DateTime now = Now();
    if (data.PeriodEnd >= now + TimeSpan::FromSeconds(10)) return;
    const auto definition = GetLatestDefinition();
    if (!definition) throw InvalidOperationException("Missing joyride definitions.");
    const auto [start, end] = PeriodAt(now, definition->Periodicity);
    // Within a period's last seconds the same period comes out again: it keeps its counters.
    if (start == data.PeriodStart && end == data.PeriodEnd && data.Definition.DefinitionId == definition->Id) return;
    data.PeriodStart = start;
    data.PeriodEnd = end;
    data.Definition = definition->Id;
    data.Entries = data.Claims = data.DoubleClaims = 0;
    records->Save();
}

Ref<LoadJoyrideDataResult> JoyrideService::Load(const ActionContext& context) {
    if (!GetLatestDefinition()) {
        Log::Error("Missing joyride definitions.");
        return LoadFailure();
    }
    const auto result = Make<LoadJoyrideDataResult>();
    result->JoyrideData = GetData(*context->Session, true);
    return result;
}

Ref<LoadJoyrideDataResult> JoyrideService::Entry(const ActionContext& context) {
    const auto data = GetData(*context->Session, true);
    const auto definition = GetLatestDefinition();
    if (data->Entries >= definition->EntryLimit) return LoadFailure();
    data->Entries += 1;
    records->Save();
    const auto result = Make<LoadJoyrideDataResult>();
    result->JoyrideData = data;
    return result;
}

Ref<ClaimJoyrideDataResult> JoyrideService::ProceedTransaction(const ActionContext& context, int32_t rewardValue,
                                                               int32_t JoyrideData::* counter) {
    const auto data = GetData(*context->Session, false);
    if ((*data).*counter >= data->Entries) return ClaimFailure(ALREADY_CLAIMED);
    const auto definition = Content().Find(data->Definition);
    const auto table = definition ? Content().Find(definition->Reward) : nullptr;
    if (!table || table->RewardRowDefinitions.empty())
        throw InvalidOperationException("The joyride's reward table has no row");
    // The amount is the client's, as its run reckoned it: never below nought, which would take from the wallet, nor
    // above what the best run of any stage pays.
    if (rewardValue < 0 || rewardValue > MostRunReward(context, *table->RewardRowDefinitions.front()))
        return ClaimFailure("Invalid joyride reward");

    (*data).*counter = data->Entries;
    records->Save();
    const auto transaction =
        MakeTransaction(table->RewardRowDefinitions.front()->Reference.DefinitionId(), rewardValue);
    transaction->Cause = {"Jyoride reward", ""};
    const auto result = Make<ClaimJoyrideDataResult>();
    result->Reward = {transaction};
    server.Get<ICurrencyTeller>().ProceedAddTransaction(context, result->Reward);
    return result;
}

Ref<ClaimJoyrideDataResult> JoyrideService::ClaimReward(const ActionContext& context,
                                                        const Ref<ClaimJoyrideRequest>& request) {
    // The amount stays the client's word: what a run pays is reckoned by the minigame's own stage files.
    const auto result = ProceedTransaction(context, request->RewardValue, &JoyrideData::Claims);
    if (!result->HasError()) GetData(*context->Session, false)->LastClaimValue = request->RewardValue;
    return result;
}

Ref<ClaimJoyrideDataResult> JoyrideService::DoubleReward(const ActionContext& context,
                                                         const Ref<ClaimJoyrideRequest>& request) {
    // Only the claim just made is doubled, by as much as it paid, and only for an advertisement watched for it.
    const auto data = GetData(*context->Session, false);
    if (data->DoubleClaims >= data->Entries) return ClaimFailure(ALREADY_CLAIMED);
    if (data->Claims != data->Entries || request->RewardValue != data->LastClaimValue)
        return ClaimFailure(NOTHING_TO_DOUBLE);
    const auto settings = server.Get<IGameSettingsDefinitionsRepository>().GetDefault();
    if (!settings ||
        !TakeUnpaidAdWatch(server, context->Session->UserId, settings->DoubleRewardAdActivity.DefinitionId))
        return ClaimFailure(NO_AD_WATCHED);
    return ProceedTransaction(context, data->LastClaimValue, &JoyrideData::DoubleClaims);
}

Ref<Result> JoyrideService::UpdateMinigameData(const ActionContext& context,
                                               const Ref<UpdateJoyrideMinigameDataRequest>& request) {
    // The record holds at most one entry of each kind of minigame, as the client keeps them: a list of thousands, or
    // of holes, would be written with every later save of the table.
    std::set<const TypeInfo*> kinds;
    for (const auto& entry : request->Data) {
        if (!entry || !kinds.insert(&TypeOf(*entry)).second) return Result::Failure("Invalid minigame data");
    }
    const auto data = GetData(*context->Session, false);
    data->MinigamesData = request->Data;
    records->Save();
    return Make<Result>();
}

}  // namespace Tarnwick
