/*
 * Serves the two building actions: loading a player's records and raising one building by a level.
 * Load reads the stored records, pays a compensation to a player who has none, and adds a record
 * for each definition that the player lacks. LevelUp goes through its checks, takes the payment
 * and then raises the level, so a refusal at any point leaves the record unchanged. Both change
 * live records of the table and save it once, near the end.
 */
#include "game_logic/buildings/server/BuildingService.h"

#include "game_logic/buildings/Module.h"
#include "game_logic/currency/server/ICurrencyTeller.h"
#include "game_logic/data_library/server/ILibraryTracker.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

using namespace BuildingServiceConstants;

BuildingService::BuildingService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    RegisterAction(LOAD_BUILDINGS, &BuildingService::Load);
    RegisterAction(LEVEL_UP_BUILDING, &BuildingService::LevelUp);
}

Ref<LoadBuildingsResult> BuildingService::Load(const ActionContext& context, const Ref<LoadBuildingsRequest>&) {
    std::vector<Ref<BuildingDefinition>> definitions;
    // Comes first so that a load that fails here has neither paid a compensation nor added a
    // record.
    if (!Content().TryGetAll(definitions)) return Result::Failure("Could not get building definitions");

    const Session& session = *context->Session;
    const auto result = Make<LoadBuildingsResult>();
    result->BuildingEntities = buildings->GetDataByUserId(session.UserId);
    // Having no records marks a player's first load. The test must stay ahead of the loop below,
    // which adds records and so keeps the next load from paying again.
    if (result->BuildingEntities.empty()) result->HotfixCurrency = GetCurrencyCompensation(context);

    // With definitions 1, 2 and 3 and records for 1 and 3, only 2 gets a new record; the existing
    // ones keep their levels.
    const auto held = buildings->GetBuildingsByDefinitionForUserId(session.UserId);
    for (const auto& definition : definitions) {
        if (!held.Find(definition->Id)) result->BuildingEntities.push_back(Create(session, *definition));
    }
    buildings->Save();
    return result;
}

// Does not save. The definition is set after the record has joined the table, so the caller must
// save afterwards, as Load does once for all new records.
Ref<BuildingEntity> BuildingService::Create(const Session& session, const BuildingDefinition& definition) {
    const auto building = buildings->AddNew(session.UserId);
    building->Definition = definition.Id;
    return building;
}

Transactions BuildingService::GetCurrencyCompensation(const ActionContext& context) {
    Transactions compensation;
    const auto settings = Content().FirstOrDefault<GameSettingsDefinition>();
    if (!settings) return compensation;
    auto& checker = server.Get<IRequirementCheckerService>();
    // The tiers do not exclude each other: a player who meets one paying 100 and another paying 50
    // gets both, as separate entries. An unmet tier is skipped without ending the search, so the
    // order of the tiers does not affect the sum.
    for (const RefundTier& tier : settings->BuildingRefunds) {
        if (!checker.IsRequirementSatisfied(context, tier.Requirement)) continue;
        compensation.insert(compensation.end(), tier.TransactionDefinitions.begin(), tier.TransactionDefinitions.end());
    }
    // The teller credits the player on the server, and the same list goes back in the result for
    // the client to add to its own wallet.
    if (!compensation.empty()) server.Get<ICurrencyTeller>().ProceedAddTransaction(context, compensation);
    return compensation;
}

Ref<LevelUpBuildingResult> BuildingService::LevelUp(const ActionContext& context,
                                                    const Ref<LevelUpBuildingRequest>& request) {
    const auto building = buildings->Get(request->BuildingId);
    // Another player's record is none of this player's business.
    if (!building || building->UserId != context->Session->UserId) return Result::Failure("Could not find building");
    const auto definition = Content().Find(building->Definition);
    if (!definition) return Result::Failure("Could not find building definition");
    if (!server.Get<IRequirementCheckerService>().IsRequirementSatisfied(context, definition->Requirement))
        return Result::Failure("Didnt meet requirements");
    // A definition without a MaxLevel sets no limit. With a MaxLevel of 5, a building at level 4
    // may still rise to 5, and one at 5 is refused.
    if (definition->MaxLevel && building->LevelState >= *definition->MaxLevel)
        return Result::Failure("The building has reached its highest level");

    std::string error;
    const auto price = PriceOf(*definition, building->LevelState, error);
    // None means that the price could not be worked out. An empty list is a valid price and goes
    // on to the teller.
    if (!price) return Result::Failure(error);
    // The last step that can refuse. It runs before the increment, so both the price and the label
    // name the level being left: going from 2 to 3 is labelled with 2.
    const auto paid = server.Get<ICurrencyTeller>().ProceedSubtractTransaction(
        context, *price, {"BuildingLevelUp", Format("{0}_{1}", definition->Name, building->LevelState)});
    if (paid->HasError()) return Result::Failure(paid->Error);

    building->LevelState += 1;
    // The tracker is optional and the level-up succeeds without it. It runs after the increment,
    // so that the ability trees are worked out from the new level.
    const auto library = server.Find<ILibraryTracker>();
    if (library && As<BattleBonusBuilding>(definition->BuildingType)) {
        library->EvaluateBuildingUnlockAbilityTree(
            context, BuildingExtensions::GetCurrentLevelUpAbilityTreeIds(*building, *server.Content));
    }
    buildings->Save();

    const auto result = Make<LevelUpBuildingResult>();
    result->buildingEntity = building;
    return result;
}

// The server's counterpart of the client's BuildPriceOnLevel, with the same scaling and
// conversion. Where the client logs a missing formula and gives an empty price, this reports an
// error, so the level-up stops before anything is charged.
std::optional<Transactions> BuildingService::PriceOf(const BuildingDefinition& definition, int32_t level,
                                                     std::string& error) const {
    if (definition.PriceScalableDefinition.IsEmpty()) return definition.Price;
    Transactions price;
    for (const auto& entry : definition.Price) {
        // Looked up for each entry, so a definition with an empty price never needs its formula.
        const auto scalable = Content().Find(definition.PriceScalableDefinition);
        if (!scalable || !scalable->ScalingFormula) {
            error = Format("Could not find scalable definition: {0}, canceling level up",
                           definition.PriceScalableDefinition.DefinitionId);
            return std::nullopt;
        }
        const float amount = scalable->ScalingFormula->GetResult(static_cast<float>(entry->Amount), level);
        price.push_back(MakeTransaction(entry->DefinitionId(), Numeric::ToInt<int32_t>(amount)));
    }
    return price;
}

// Adds the record table and the definitions together with the service that works on both.
void RegisterBuildingsServer(ServerRegistry& server) {
    server.AddTable<BuildingDataRepository>();
    server.AddDefinitions<BuildingDefinitionsRepository>();
    server.AddService<BuildingService>();
}

}  // namespace Tarnwick
