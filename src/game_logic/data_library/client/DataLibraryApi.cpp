/*
 * Keeps the player's library records on the client and answers questions about their rewards and
 * bounties. Load fills three maps with the same record objects, keyed by record, definition and
 * enemy id; context updates and bounty claims then change those objects in place. Claims are
 * tested locally before a request is sent, and a reward is passed on only after the server answers
 * without an error. UpdateNotificationHints derives the two unclaimed flags from the records, so
 * it has to run after changes to them.
 */
#include "game_logic/data_library/client/DataLibraryApi.h"

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "runtime/Format.h"
#include "runtime/Json.h"

namespace Tarnwick {

namespace {

using namespace DataLibraryServiceConstants;

class DataLibraryFacade final : public AServiceFacade {
public:
    auto Load() { return SendMessageAsync(LOAD, Make<LoadDataLibraryStateRequest>()); }
    auto CollectLibraryUnlockReward(int64_t id) {
        return SendMessageAsync(COLLECT_UNLOCK_REWARD, Make<CollectLibraryRewardRequest>(id));
    }
    auto CollectLibraryBountyReward(int64_t id) {
        return SendMessageAsync(COLLECT_BOUNTY_REWARD, Make<CollectLibraryRewardRequest>(id));
    }
    auto CheatSetAllRecords(LibraryRecordState state) {
        return SendMessageAsync(CHEAT_SET_ALL_RECORDS, Make<CheatSetAllRecordsRequest>(state));
    }
};

// False for data that is no skill, whichever kind is asked for, so a negated call does not mean
// the other kind.
bool IsSkillOfType(const ILibraryRecordDefinition& definition, bool evolution) {
    const auto skill = As<LibraryRecordSkill>(definition.Data);
    return skill && (skill->SkillType == LibrarySkillType::Evolution) == evolution;
}

class DataLibraryApi final : public AApi<DataLibraryFacade>, public IDataLibraryApi {
public:
    Task<> Load() override {
        const auto result = co_await serviceFacade->Load();
        // The maps are created even if the load failed, and are then empty. A null from
        // GetAllRecords therefore means that no load has finished yet, and a failed reload drops
        // the earlier records.
        cache.emplace();
        cacheByDefinitions.emplace();
        cacheByEnemyDefinitions.emplace();
        if (!result->HasError()) {
            for (const auto& record : result->LibraryRecords) Add(record);
        }
        UpdateNotificationHints();
    }

    const LibraryRecordMap* GetAllRecords() const override { return cache ? &*cache : nullptr; }

    bool TryGet(int64_t recordId, Ref<ILibraryRecord>& record) const override {
        // The output is overwritten on a miss too, so a caller cannot keep an earlier value in it.
        record = cache ? cache->GetOr(recordId) : nullptr;
        return record != nullptr;
    }
    bool TryGetWithDefinition(const ILibraryRecordDefinition& definition, Ref<ILibraryRecord>& record) const override {
        record = cacheByDefinitions ? cacheByDefinitions->GetOr(definition.Id) : nullptr;
        return record != nullptr;
    }
    bool TryGetWithEnemyDefinition(const IEnemyDefinition& enemy, Ref<ILibraryRecord>& record) const override {
        record = cacheByEnemyDefinitions ? cacheByEnemyDefinitions->GetOr(enemy.Id) : nullptr;
        return record != nullptr;
    }

    Task<Ref<CollectLibraryRewardResult>> CollectLibraryUnlockReward(Ref<ILibraryRecord> record) override {
        const auto definition = content->Find(record->Definition);
        const bool hasReward = definition && !definition->UnlockReward.IsEmpty();
        if (record->RecordState != LibraryRecordState::Reward && hasReward)
            co_return Result::Failure(NOTHING_TO_COLLECT);
        const auto result = co_await serviceFacade->CollectLibraryUnlockReward(record->Id);
        // Only the reward is passed on here. The record's state and the hints stay as they are
        // until a context update or a load changes them.
        if (!result->HasError()) Distribute(result->RecordReward);
        co_return result;
    }

    Task<Ref<CollectLibraryRewardResult>> CollectLibraryBountyReward(Ref<ILibraryRecord> record) override {
        const auto definition = content->Find(record->Definition);
        if (!definition)
            co_return Result::Failure(
                Format("Failed to find library record definition {0}", record->Definition.DefinitionId));
        const auto bounty = content->Find(definition->BountyReward);
        if (!bounty)
            co_return Result::Failure(Format("Library record with {0} has no bounty table definition", definition->Id));
        // The number of claimed levels is also the index of the next one: 0 looks at Levels[0],
        // and with three levels a value of 3 means that all are claimed.
        const int32_t level = record->ClaimedBountyLevel;
        if (level < 0 || level >= static_cast<int64_t>(bounty->Levels.size()))
            co_return Result::Failure(Format("Record with id {0} already reached maximum bounty level", record->Id));
        // The counter is compared, not spent, so required counts are totals. With levels at 10 and
        // 25, a counter of 30 allows both claims, one after the other.
        if (record->RecordCounter < bounty->Levels[static_cast<size_t>(level)].RequiredCount)
            co_return Result::Failure(
                Format("Not enough kills to collect bounty definition {0} on level {1}", bounty->Id, level));

        const auto result = co_await serviceFacade->CollectLibraryBountyReward(record->Id);
        if (result->HasError()) co_return result;
        record->ClaimedBountyLevel = level + 1;
        Distribute(result->RecordReward);
        // This may have been the last open claim, or the counter may already cover the next level,
        // so the flag can go either way.
        UpdateNotificationHints();
        co_return result;
    }

    Task<Ref<CheatSetAllRecordsResult>> CheatSetAllRecords(LibraryRecordState state) override {
        const auto result = co_await serviceFacade->CheatSetAllRecords(state);
        if (!result->HasError() && cache) {
            // Only the state is set; counters and claimed levels stay, so bounties can still be
            // open afterwards.
            for (const auto& [id, record] : *cache) record->RecordState = state;
            UpdateNotificationHints();
        }
        co_return result;
    }

    Ref<ILibraryRecordDefinition> GetSkillForEvolution(const ILibraryRecordDefinition& evolution) const override {
        if (!IsSkillOfType(evolution, true)) return nullptr;
        // Skill and evolution are matched by the ability they share: an evolution with ability 7
        // leads to the first other skill record with ability 7. The check above ensures that the
        // cast finds a skill.
        const int64_t tree = As<LibraryRecordSkill>(evolution.Data)->Ability.DefinitionId;
        for (const auto& definition : content->GetAll<LibraryRecordDefinition>()) {
            if (IsSkillOfType(*definition, false) && As<LibraryRecordSkill>(definition->Data)->Ability == tree)
                return definition;
        }
        return nullptr;
    }

    // The reverse of GetSkillForEvolution. It collects every match in the order of the content,
    // and gives an empty list for an evolution or for a record that is no skill.
    std::vector<Ref<ILibraryRecordDefinition>> GetEvolutionsOfSkill(
        const ILibraryRecordDefinition& skill) const override {
        std::vector<Ref<ILibraryRecordDefinition>> evolutions;
        if (!IsSkillOfType(skill, false)) return evolutions;
        const int64_t tree = As<LibraryRecordSkill>(skill.Data)->Ability.DefinitionId;
        for (const auto& definition : content->GetAll<LibraryRecordDefinition>()) {
            if (IsSkillOfType(*definition, true) && As<LibraryRecordSkill>(definition->Data)->Ability == tree)
                evolutions.push_back(definition);
        }
        return evolutions;
    }

    // Makes the tests of CollectLibraryBountyReward as a yes or no, starting from the definition.
    // It ignores RecordState, so a caller that cares about unknown records must leave them out
    // itself.
    bool IsBountyClaimable(const ILibraryRecordDefinition& definition) const override {
        Ref<ILibraryRecord> record;
        if (!TryGetWithDefinition(definition, record)) return false;
        const auto bounty = content->Find(definition.BountyReward);
        if (!bounty) {
            Log::Error("Bounty definition table for the library record definition " + definition.Name +
                       " doesn't exist");
            return false;
        }
        const int32_t level = record->ClaimedBountyLevel;
        if (level < 0 || level >= static_cast<int64_t>(bounty->Levels.size())) return false;
        return record->RecordCounter >= bounty->Levels[static_cast<size_t>(level)].RequiredCount;
    }

    bool IsUnclaimedEnemy() const override { return unclaimedEnemy; }
    bool IsUnclaimedSkill() const override { return unclaimedSkill; }

private:
    // Connects UpdateRecords to the context data of its parameter type, which is how changes reach
    // the maps without a new load.
    void OnRegisterContextDataActions(DataLibraryFacade& facade) override {
        facade.RegisterContextDataAction(this, &DataLibraryApi::UpdateRecords);
    }

    void UpdateRecords(const Ref<LibraryRecordContextUpdate>& update) {
        // The records' text is made only for a log that keeps it: a battle's end updates many at once.
        if (Log::IsDebugEnabled())
            Log::Debug("context update for libraries detected: " + ToJson(update->UpdatedRecords));
        // Before the first load has finished there are no maps to change, so the update is
        // dropped.
        if (!cache || !cacheByDefinitions) return;
        for (const auto& record : update->UpdatedRecords) {
            if (!record) continue;
            if (const auto cached = cache->GetOr(record->Id)) {
                // Changing the cached object in place makes the new values visible through all
                // three maps. ClaimedBountyLevel is not taken from the update;
                // CollectLibraryBountyReward raises it.
                cached->RecordState = record->RecordState;
                cached->RecordCounter = record->RecordCounter;
            } else {
                Add(record);
            }
        }
        UpdateNotificationHints();
    }

    // Needs all three maps to exist. TryAdd keeps what is there, so of two records with the same
    // definition both enter the first map, but only the earlier one is found by definition.
    void Add(const Ref<ILibraryRecord>& record) {
        cache->TryAdd(record->Id, record);
        cacheByDefinitions->TryAdd(record->Definition.DefinitionId, record);
        TryAddToEnemyCache(record);
    }

    /// Under every enemy that the record covers; an enemy keeps its first record.
    void TryAddToEnemyCache(const Ref<ILibraryRecord>& record) {
        // If the content lacks the definition, the record is just not found by enemy; the other
        // two maps still have it.
        const auto definition = content->Find(record->Definition);
        const auto enemy = definition ? As<LibraryRecordEnemy>(definition->Data) : nullptr;
        if (!enemy) return;
        // A filled list wins over the single enemy, which is read only when the list is missing or
        // empty.
        if (enemy->Enemies && !enemy->Enemies->empty()) {
            for (const auto& covered : *enemy->Enemies) cacheByEnemyDefinitions->TryAdd(covered.DefinitionId, record);
        } else if (!enemy->Enemy.IsEmpty()) {
            cacheByEnemyDefinitions->TryAdd(enemy->Enemy.DefinitionId, record);
        }
    }

    // Starts both flags afresh and works in two passes: unlock rewards of enemies and skills
    // first, then claimable bounties, which count for enemies only.
    void UpdateNotificationHints() {
        unclaimedEnemy = false;
        unclaimedSkill = false;
        if (!cache) return;
        for (const auto& [id, record] : *cache) {
            const auto definition = content->Find(record->Definition);
            if (!definition || record->RecordState != LibraryRecordState::Reward) continue;
            if (definition->Category == LibraryRecordCategory::Enemy) unclaimedEnemy = true;
            if (definition->Category == LibraryRecordCategory::Skill) unclaimedSkill = true;
        }
        // The second pass could only set this same flag, so it is skipped.
        if (unclaimedEnemy) return;
        for (const auto& [id, record] : *cache) {
            const auto definition = content->Find(record->Definition);
            // Unknown enemies are left out here because IsBountyClaimable looks at counter and
            // level alone.
            if (!definition || record->RecordState == LibraryRecordState::Unknown ||
                definition->Category != LibraryRecordCategory::Enemy)
                continue;
            if (IsBountyClaimable(*definition)) {
                unclaimedEnemy = true;
                return;
            }
        }
    }

    void Distribute(const Ref<Reward>& reward) {
        if (!reward) return;
        // The reward API is looked up at each use and may be absent; the reward is then not
        // distributed on the client.
        if (const auto rewards = CommonLocator::TryGet<IRewardApi>()) rewards->DistributeReward(reward);
    }

    // Unset until a load finishes. The three maps are created together and share their records.
    std::optional<LibraryRecordMap> cache;
    std::optional<LibraryRecordMap> cacheByDefinitions;
    std::optional<LibraryRecordMap> cacheByEnemyDefinitions;
    bool unclaimedEnemy = false;
    bool unclaimedSkill = false;
    const Ref<IVersionContent> content = CommonLocator::Get<IVersionContent>();
};

}  // namespace

// Walks the enemies instead of the records, because one record can cover several enemies and each
// needs the bonus under its own id. Enemies without a record, a bounty table or a bonus are left
// out, so a missing id means no bonus.
OrderedMap<int64_t, float> BountyBonusDamageByEnemy(const IDataLibraryApi& library, const IVersionContent& content) {
    OrderedMap<int64_t, float> bonuses;
    for (const auto& enemy : content.GetAll<EnemyDefinition>()) {
        Ref<ILibraryRecord> record;
        if (!library.TryGetWithEnemyDefinition(*enemy, record)) continue;
        const auto definition = content.Find(record->Definition);
        const auto bounty = definition ? content.Find(definition->BountyReward) : nullptr;
        if (!bounty) continue;
        const float bonus = BountyTableDefinitionExtensions::GetBonusDamage(*bounty, record->ClaimedBountyLevel);
        if (bonus != 0) bonuses.Add(enemy->Id, bonus);
    }
    return bonuses;
}

Ref<IDataLibraryApi> MakeDataLibraryApi() {
    return Make<DataLibraryApi>();
}

}  // namespace Tarnwick
