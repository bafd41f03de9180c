/*
 * Keeps the player's artifacts in a cache keyed by definition id and derives the upgrade hint, the
 * stat sums and the battle bonuses from it. Load fills the cache, adds placeholders and picks the
 * settings; UpgradeArtifact checks locally, asks the server, then swaps in the returned record and
 * settles the cost with the wallet. Both end in UpdateDerivedValues, which recomputes the bonuses
 * at once but only marks the upgrade hint as stale. LevelUpAvailable works that hint out again
 * when next asked, and CheckCurrencyChanges makes it stale when shard balances move.
 */
#include "game_logic/artifacts/client/ArtifactManagementApi.h"

#include <algorithm>
#include <set>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

std::string ArtifactStatBonuses::ToString() const {
    return Format(
        "ArtifactStatBonuses {{ Attack = {0}, Health = {1}, AttackMultiplier = {2}, HealthMultiplier = {3} }}", Attack,
        Health, AttackMultiplier, HealthMultiplier);
}

namespace {

using namespace ArtifactManagementServiceConstants;

class ArtifactManagementFacade final : public AServiceFacade {
public:
    ArtifactManagementFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD); }
    auto UpgradeArtifact(const IArtifact& artifact) {
        const auto request = Make<UpgradeArtifactRequest>();
        // The definition identifies the artifact because a placeholder has no server record yet;
        // the server looks the record up by player and definition.
        request->DefinitionId = artifact.Definition.DefinitionId;
        return SendMessageAsync(UPGRADE_ARTIFACT, request);
    }
};

class ArtifactManagementApi final : public AApi<ArtifactManagementFacade>, public virtual IArtifactManagementApi {
public:
    bool LevelUpAvailable() override {
        if (!loaded) {
            Log::Debug("ArtifactManagementApi::LevelUpAvailable: no data available");
            return false;
        }
        // The scan over all artifacts runs once and its answer, true or false, holds until
        // levelUpCached is cleared.
        if (levelUpCached) return levelUpAvailable;
        levelUpAvailable =
            std::ranges::any_of(cachedArtifacts, [&](const auto& entry) { return CanLevelUp(*entry.second); });
        levelUpCached = true;
        return levelUpAvailable;
    }

    std::optional<ArtifactStatBonuses> StatBonuses() const override { return statBonuses; }
    std::vector<Ref<IGearBonus>> UnlockedBonuses() const override { return unlockedBonuses; }

    Task<Ref<LoadArtifactsResult>> Load() override {
        const auto result = co_await serviceFacade->Load();
        // A failed load returns before anything is cleared, so the data of an earlier load stays
        // usable.
        if (result->HasError()) co_return result;
        cachedArtifacts.clear();
        for (const auto& artifact : result->Artifacts) {
            if (artifact) cachedArtifacts.insert_or_assign(artifact->Definition.DefinitionId, artifact);
        }
        cachedArtifactCurrencyIds.clear();
        for (const auto& definition : Content().GetAll<ArtifactDefinition>()) {
            // Collected before the ownership check below, so that the shards of owned artifacts
            // are watched as well as those of placeholders.
            cachedArtifactCurrencyIds.insert(definition->ShardCurrency.DefinitionId);
            if (cachedArtifacts.contains(definition->Id)) continue;
            const auto placeholder = Make<Artifact>();
            placeholder->Definition = definition->Id;
            // With -1 stars the next step is index 0 of the shard costs, the price of unlocking.
            placeholder->Stars = -1;
            cachedArtifacts.insert_or_assign(definition->Id, placeholder);
        }
        settingsDefinition = Content().FirstOrDefault<ArtifactSettingsDefinition>();
        loaded = true;
        // This has to follow the choice of settings, because without them the stat bonuses come
        // out as zero.
        UpdateDerivedValues();
        co_return result;
    }

    std::vector<Ref<IArtifact>> GetArtifactsFromSet(const IArtifactSetDefinition& set) const override {
        std::vector<Ref<IArtifact>> members;
        for (const auto& member : set.Artifacts) {
            // A member without a cached artifact is left out, so the result can be shorter than
            // the set and positions need not match.
            if (const auto artifact = cachedArtifacts.GetOr(member.DefinitionId)) members.push_back(artifact);
        }
        return members;
    }

    std::vector<Ref<IArtifact>> GetArtifacts() const override { return cachedArtifacts.Values(); }

    Task<Ref<UpgradeArtifactResult>> UpgradeArtifact(Ref<IArtifact> artifact) override {
        if (!CanLevelUp(*artifact)) co_return Result::Failure("Can't upgrade artifact");
        const auto result = co_await serviceFacade->UpgradeArtifact(*artifact);
        if (result->HasError() || !result->UpdatedArtifact) co_return result;
        // The key is the definition id, so a first unlock replaces the placeholder instead of
        // adding a second entry.
        cachedArtifacts.insert_or_assign(artifact->Definition.DefinitionId, result->UpdatedArtifact);
        // The payment goes to the wallet before the hint is marked stale, so the next
        // LevelUpAvailable is computed after it.
        CommonLocator::Get<ICurrencyApi>()->ProceedPayment(result->CostToPay);
        UpdateDerivedValues();
        co_return result;
    }

    std::optional<std::pair<int32_t, int32_t>> CalculateProgress(const IArtifact& artifact) const override {
        const auto definition = Content().Find(artifact.Definition);
        if (!definition || !settingsDefinition) return std::nullopt;
        const auto rarity = settingsDefinition->FindRarity(definition->Rarity);
        if (!rarity || artifact.Stars >= settingsDefinition->MaxStars) return std::nullopt;
        // The index of the next step is one above the current stars: -1 gives 0, and 2 gives 3.
        // Anything below -1 is treated as -1, which keeps the cast to an unsigned type valid.
        const auto next = static_cast<size_t>(std::max(artifact.Stars, -1) + 1);
        // A cost table shorter than MaxStars also ends the progress: with 4 costs, an artifact at
        // 3 stars has no next step.
        if (next >= rarity->ShardCosts.size()) return std::nullopt;
        const int32_t held =
            CommonLocator::Get<ICurrencyApi>()->GetCurrencyByDefinitionId(definition->ShardCurrency)->Amount;
        return std::pair{held, rarity->ShardCosts[next]};
    }

    bool CanLevelUp(const IArtifact& artifact) const override {
        if (!settingsDefinition || artifact.Stars >= settingsDefinition->MaxStars) return false;
        const auto progress = CalculateProgress(artifact);
        // Holding exactly the cost is enough: (50, 50) passes and (49, 50) does not. Without
        // progress the answer is no.
        return progress && progress->first >= progress->second;
    }

    Ref<ArtifactSettingsDefinition::RaritySettings> GetRaritySettings(ItemTier rarity) const override {
        return settingsDefinition ? settingsDefinition->FindRarity(rarity) : nullptr;
    }

    void CheckCurrencyChanges(const Transactions& changes) override {
        const bool shards = std::ranges::any_of(changes, [&](const Ref<CurrencyTransactionDefinition>& change) {
            return change && cachedArtifactCurrencyIds.contains(change->CurrencyDefinitionId.DefinitionId);
        });
        // Only the flag is dropped here; several changes in a row cost one new scan at most, on
        // the next question.
        if (shards) levelUpCached = false;
    }

private:
    static IVersionContent& Content() { return *CommonLocator::Get<IVersionContent>(); }

    void UpdateDerivedValues() {
        levelUpCached = false;
        statBonuses = GetArtifactStatBonuses();
        unlockedBonuses = GetAllUnlockedBonuses();
    }

    ArtifactStatBonuses GetArtifactStatBonuses() const {
        ArtifactStatBonuses sum;
        if (!settingsDefinition) return sum;
        for (const auto& [id, artifact] : cachedArtifacts) {
            // Placeholders grant nothing, and skipping them here keeps -1 from turning into a huge
            // index in the cast below.
            if (artifact->Stars < 0) continue;
            const auto definition = Content().Find(artifact->Definition);
            const auto rarity = definition ? settingsDefinition->FindRarity(definition->Rarity) : nullptr;
            if (!rarity) continue;
            const auto stars = static_cast<size_t>(artifact->Stars);
            // Each entry is the whole bonus at that star count, not an increment: with {10, 25,
            // 45}, an artifact at 2 stars adds 45. A star count beyond the table adds nothing.
            if (stars < rarity->AttackBonuses.size())
                sum.Attack = Numeric::SaturatingAdd(sum.Attack, rarity->AttackBonuses[stars]);
            if (stars < rarity->HealthBonuses.size())
                sum.Health = Numeric::SaturatingAdd(sum.Health, rarity->HealthBonuses[stars]);
        }
        std::vector<Ref<ArtifactSetDefinition>> sets;
        if (!Content().TryGetAll(sets)) return sum;
        for (const auto& set : sets) {
            // Without members, lowest would keep its starting maximum and reach every milestone.
            if (set->Artifacts.empty()) continue;
            int32_t lowest = std::numeric_limits<int32_t>::max();
            for (const auto& member : set->Artifacts) {
                const auto artifact = cachedArtifacts.GetOr(member.DefinitionId);
                // The weakest member decides for the whole set: stars of 3, 1 and 4 give 1, and a
                // member missing from the cache counts as not owned.
                lowest = std::min(lowest, artifact ? artifact->Stars : -1);
            }
            // Only the highest milestone reached counts; lower ones do not add up.
            std::optional<size_t> reached;
            // The last match wins, so the milestones need ascending order. With {1, 3, 5} and a
            // lowest of 4, reached ends at index 1.
            for (size_t at = 0; at < settingsDefinition->Milestones.size(); ++at) {
                if (settingsDefinition->Milestones[at] <= lowest) reached = at;
            }
            // The bonus is taken from the same index as the milestone. If that entry is missing,
            // the set adds nothing; there is no fallback to a lower milestone.
            if (!reached || *reached >= set->MilestoneBonuses.size() || !set->MilestoneBonuses[*reached]) continue;
            const auto [attack, health] = set->MilestoneBonuses[*reached]->GetAttackHealthBonus();
            // Percents become fractions and add up over the sets: 15 and 10 give 0.25, not a
            // product. Zero therefore means no change.
            sum.AttackMultiplier += attack / 100.0F;
            sum.HealthMultiplier += health / 100.0F;
        }
        return sum;
    }

    std::vector<Ref<IGearBonus>> GetAllUnlockedBonuses() const {
        std::vector<Ref<IGearBonus>> bonuses;
        for (const auto& [id, artifact] : cachedArtifacts) {
            if (artifact->Stars < 0) continue;
            const auto definition = Content().Find(artifact->Definition);
            if (!definition || !definition->SecondaryBonus) continue;
            const auto& list = definition->SecondaryBonus->Bonuses;
            const auto stars = static_cast<size_t>(artifact->Stars);
            // Only the bonus of the current star count is granted, not those of the stars before
            // it; a gap in the list grants none.
            if (stars < list.size() && list[stars]) bonuses.push_back(list[stars]);
        }
        return bonuses;
    }

    bool loaded = false;
    bool levelUpAvailable = false;
    // Tells whether levelUpAvailable still holds.
    bool levelUpCached = false;
    std::optional<ArtifactStatBonuses> statBonuses;
    std::vector<Ref<IGearBonus>> unlockedBonuses;
    OrderedMap<int64_t, Ref<IArtifact>> cachedArtifacts;
    std::set<int64_t> cachedArtifactCurrencyIds;
    // Stays null if the content has no settings row; the methods that use it check for that.
    Ref<ArtifactSettingsDefinition> settingsDefinition;
};

}  // namespace

Ref<IArtifactManagementApi> MakeArtifactManagementApi() {
    return Make<ArtifactManagementApi>();
}

}  // namespace Tarnwick
