/*
 * Serves the player's artifact records and sells single steps for shards. An upgrade first gathers
 * the definition, balance, settings and rarity table, then finds the step and its cost, and
 * returns a failure if any of these does not fit. Only after that does it take the payment, change
 * or create the record and save the table. The result carries the record and the same payment,
 * which the client applies to its own cache and wallet.
 */
#include "game_logic/artifacts/server/ArtifactManagementService.h"

#include "game_logic/currency/server/ICurrencyTeller.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace ArtifactManagementServiceConstants;

ArtifactManagementService::ArtifactManagementService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD, &ArtifactManagementService::Load);
    RegisterAction(UPGRADE_ARTIFACT, &ArtifactManagementService::UpgradeArtifact);
}

Ref<LoadArtifactsResult> ArtifactManagementService::Load(const ActionContext& context) {
    const auto result = Make<LoadArtifactsResult>();
    // Only existing records are sent; the client fills in placeholders for the other artifacts.
    result->Artifacts = artifacts->GetReadOnlyInventoryForUser(context->Session->UserId);
    return result;
}

Ref<UpgradeArtifactResult> ArtifactManagementService::UpgradeArtifact(const ActionContext& context,
                                                                      const Ref<UpgradeArtifactRequest>& request) {
    const int64_t userId = context->Session->UserId;
    const int64_t id = request->DefinitionId;
    Ref<ArtifactDefinition> definition;
    if (!Content().TryGet(id, definition) || !definition)
        return Result::Failure(
            Format("Failed to get artifact definition for artifact id {0} for user {1}", id, userId));
    const auto balance =
        server.Get<ICurrencyRepository>().GetCurrencyByDefinition(userId, definition->ShardCurrency.DefinitionId);
    if (!balance)
        return Result::Failure(Format("Failed to find currency for artifact id {0} for user {1}", id, userId));
    const auto settings = server.Get<IArtifactSettingsDefinitionRepository>().GetDefault();
    if (!settings)
        return Result::Failure(Format("Failed to retrieve artifact settings definition for user {0}", userId));
    const auto rarity = settings->FindRarity(definition->Rarity);
    if (!rarity)
        return Result::Failure(
            Format("Failed to retrieve artifact rarity settings for rarity {0}", EnumName(definition->Rarity)));

    auto record = artifacts->GetArtifactByDefinition(userId, id);
    // Without a record the step stays 0, the unlock.
    size_t step = 0;
    if (record) {
        if (record->Stars >= settings->MaxStars)
            return Result::Failure(Format("Artifact id {0} for user {1} already has maximum stars.", id, userId));
        // A record at 2 stars pays for index 3, the star count it will have afterwards. The client
        // computes its progress with the same formula.
        step = static_cast<size_t>(std::max(record->Stars, -1) + 1);
    }
    // A table too short for the step is refused before anything is written.
    if (step >= rarity->ShardCosts.size())
        return Result::Failure(Format("Missing shard cost for artifact id {0} at step {1}", id, step));
    const int32_t cost = rarity->ShardCosts[step];
    // A negative cost has to be refused explicitly, since any balance of zero or more would pass
    // the comparison with it.
    if (cost < 0 || balance->Amount < cost)
        return Result::Failure(Format("Not enough shards to upgrade artifact id {0} for user {1}. ", id, userId) +
                               Format("Required: {0}, Available: {1}", cost, balance->Amount));

    const Transactions payment = {MakeTransaction(balance->CurrencyDefinitionId, cost)};
    const auto paid =
        server.Get<ICurrencyTeller>().ProceedSubtractTransaction(context, payment, {"artifact", "upgrade"});
    // The payment comes before the record is touched, so a refused payment leaves the stars as
    // they were.
    if (paid->HasError()) return Result::Failure(paid->Error);
    if (record) {
        ++record->Stars;
    } else {
        record = Make<Artifact>();
        record->Definition = id;
        record->UserId = userId;
        artifacts->Add(record);
    }
    // Both branches need this save, the raised record as well as the newly added one.
    artifacts->Save();
    const auto result = Make<UpgradeArtifactResult>();
    result->UpdatedArtifact = record;
    result->CostToPay = payment;
    return result;
}

}  // namespace Tarnwick
