/*
 * Keeps the player's buildings on the client by definition id, with a table of the features they
 * lead to and an index from abilities to their trees, which comes from the version content. Load
 * replaces all three after a good reply from the server. LevelUpBuilding checks the price against
 * the wallet, asks the server, and only then changes the wallet, the record and the feature table.
 * The queries read these caches alone, so they find nothing before the first successful Load.
 */
#include "game_logic/buildings/client/BuildingApi.h"

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

using namespace BuildingServiceConstants;

class BuildingServiceFacade final : public AServiceFacade {
public:
    auto Load() { return SendMessageAsync(LOAD_BUILDINGS, Make<LoadBuildingsRequest>()); }
    // Takes the record's own id, by which the server looks it up, while LevelUpBuilding is called
    // with a definition id.
    auto UnlockFeatures(int64_t buildingId) {
        const auto request = Make<LevelUpBuildingRequest>();
        request->BuildingId = buildingId;
        return SendMessageAsync(LEVEL_UP_BUILDING, request);
    }
};

class BuildingApi final : public AApi<BuildingServiceFacade>, public virtual IBuildingApi {
public:
    Task<Ref<LoadBuildingsResult>> Load() override {
        const auto result = co_await serviceFacade->Load();
        if (result->HasError()) co_return result;

        buildings.clear();
        for (const auto& building : result->BuildingEntities) buildings[building->Definition.DefinitionId] = building;
        IndexAbilityTrees();
        // Must be emptied before the records are noted: Note can turn a feature on but never off,
        // so an old true would outlive the record that caused it.
        featureUnlockStateCache.clear();
        for (const auto& [definitionId, building] : buildings) Note(*building);
        // The server has already credited this compensation; applying it here brings the client's
        // wallet into line.
        if (!result->HotfixCurrency.empty()) CommonLocator::Get<ICurrencyApi>()->ProceedIncome(result->HotfixCurrency);
        co_return result;
    }

    Ref<IBuildingEntity> TryGetBuilding(int64_t definitionId) const override { return buildings.GetOr(definitionId); }
    const BuildingMap& GetAllBuildings() const override { return buildings; }
    const OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>& AbilityIdToTreeId() const override {
        return abilityIdToTree;
    }

    Task<Ref<LevelUpBuildingResult>> LevelUpBuilding(int64_t definitionId) override {
        const auto building = TryGetBuilding(definitionId);
        if (!building) co_return Result::Failure(Format("Building not found: {0}", definitionId));
        const auto definition = CommonLocator::Get<IVersionContent>()->Find(building->Definition);
        if (!definition) co_return Result::Failure(Format("Building definition not found: {0}", definitionId));

        // Priced from the level that the building is leaving, the same input that the server uses.
        const auto price = BuildingDefinitionExtensions::BuildPriceOnLevel(*definition, building->LevelState);
        const auto wallet = CommonLocator::Get<ICurrencyApi>();
        if (const auto affordable = wallet->HasEnoughCurrency(price); affordable->HasError())
            co_return Result::Failure(affordable->Error);

        const auto result = co_await serviceFacade->UnlockFeatures(building->Id);
        if (result->HasError()) co_return result;
        // The wallet pays here only once the server has agreed, so a refused level-up leaves the
        // wallet, the record and the features as they were.
        wallet->ProceedPayment(price);
        // The entry is replaced, not edited: a Ref taken from TryGetBuilding before the call may
        // still show the old level.
        buildings[definitionId] = result->buildingEntity;
        Note(*result->buildingEntity);
        co_return result;
    }

    bool IsUnlocked(const UnlockableEnum& feature) const override {
        return featureUnlockStateCache.GetOr(feature.Unlockable, false);
    }
    // Asks whether the feature has an entry, not what the entry says. A feature whose building is
    // at level 0 gives true here and false from IsUnlocked; one that no held building leads to
    // gives false from both.
    bool IsUnlockableByBuilding(const UnlockableEnum& feature) const override {
        return featureUnlockStateCache.contains(feature.Unlockable);
    }

private:
    // Rebuilt from the content alone, so an ability has its tree here whatever levels the player's
    // buildings have.
    void IndexAbilityTrees() {
        abilityIdToTree.clear();
        for (const auto& tree : CommonLocator::Get<IVersionContent>()->GetAll<AbilityTreeDefinition>()) {
            // The evolutions are indexed along with the four ability lists, so one lookup serves
            // an id from any of them.
            for (const auto* list : {&tree->Abilities, &tree->DemonicAbilities, &tree->SkeletalAbilities,
                                     &tree->SpectralAbilities, &tree->Evolutions}) {
                for (const auto& ability : *list) {
                    if (!ability.IsEmpty()) abilityIdToTree[ability.DefinitionId] = tree;
                }
            }
        }
    }

    /// A feature is unlocked when some building that leads to it has been built.
    void Note(const IBuildingEntity& building) {
        const auto definition = CommonLocator::Get<IVersionContent>()->Find(building.Definition);
        const auto feature =
            definition ? BuildingDefinitionExtensions::TryGetUnlockableFeatureId(*definition) : std::nullopt;
        // Without a feature no entry is made, which keeps IsUnlockableByBuilding false for it.
        if (!feature) return;
        // A missing entry is created as false, so even an unbuilt building marks its feature as
        // one that a building can unlock.
        bool& unlocked = featureUnlockStateCache[*feature];
        // Two buildings may lead to the same feature. With levels 3 and 0 the result is true in
        // either order, where a plain assignment would let the building noted last decide.
        unlocked = unlocked || building.LevelState > 0;
    }

    BuildingMap buildings;
    OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> abilityIdToTree;
    OrderedMap<Unlockable, bool> featureUnlockStateCache;
};

}  // namespace

Ref<IBuildingApi> MakeBuildingApi() {
    return Make<BuildingApi>();
}

namespace BuildingDefinitionExtensions {

Transactions BuildPriceOnLevel(const IBuildingDefinition& definition, int32_t level) {
    // As the server charges it: a building without a formula costs its price at every level.
    const bool flat = definition.PriceScalableDefinition.IsEmpty();
    const auto scalable =
        flat ? nullptr : CommonLocator::Get<IVersionContent>()->Find(definition.PriceScalableDefinition);
    // A formula that is named but missing is not treated as a flat price. The caller gets an empty
    // list, which looks the same as a price with no entries; only the log tells them apart.
    if (!flat && (!scalable || !scalable->ScalingFormula)) {
        Log::Error(Format("Could not find scalable definition: {0}", definition.PriceScalableDefinition.DefinitionId));
        return {};
    }
    // New entries every call: a caller that changes its price must not change the definition's.
    Transactions price;
    for (const auto& entry : definition.Price) {
        // Each entry is scaled from its own base amount, through float and back to an integer, as
        // in the server's PriceOf. The two must change together, or the client would deduct
        // another amount than the server charges. Without a formula, an entry of 50 costs 50 at
        // level 0 and at level 7.
        const int32_t amount = flat ? entry->Amount
                                    : Numeric::ToInt<int32_t>(scalable->ScalingFormula->GetResult(
                                          static_cast<float>(entry->Amount), level));
        price.push_back(MakeTransaction(entry->DefinitionId(), amount));
    }
    return price;
}

// Follows the building type to its feature reference, from there to the unlockable's definition,
// and on to the enum value. A break at any step gives none, so Note passes over the building
// without an error.
std::optional<Unlockable> TryGetUnlockableFeatureId(const IBuildingDefinition& definition) {
    const auto feature = As<FeatureBuilding>(definition.BuildingType);
    if (!feature || feature->UnlockedFeature.IsEmpty()) return std::nullopt;
    const auto unlockable = CommonLocator::Get<IVersionContent>()->Find(feature->UnlockedFeature);
    // Only an UnlockableEnum carries the value that the feature table uses as its key; another
    // kind of unlockable counts as no feature.
    const auto named = unlockable ? As<UnlockableEnum>(unlockable->Unlockable) : nullptr;
    if (!named) return std::nullopt;
    return named->Unlockable;
}

}  // namespace BuildingDefinitionExtensions

}  // namespace Tarnwick
