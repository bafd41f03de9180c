// The client's copy of the player's library records: the library screens, the badges and the battle's enemy stats
// read it. Records arrive with the load and then with the answers of every action that discovered or changed some;
// the collect flows check locally what the server would refuse before they send.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Quorvel {
class IVersionContent;
}

namespace Tarnwick {

using LibraryRecordMap = OrderedMap<int64_t, Ref<ILibraryRecord>>;

class IDataLibraryApi : public virtual IApi {
public:
    /// A failure leaves an empty library.
    virtual Task<> Load() = 0;
    /// By record id; none before the first load.
    virtual const LibraryRecordMap* GetAllRecords() const = 0;
    virtual bool TryGet(int64_t recordId, Ref<ILibraryRecord>& record) const = 0;
    virtual bool TryGetWithDefinition(const ILibraryRecordDefinition& definition,
                                      Ref<ILibraryRecord>& record) const = 0;
    /// The first record that covers the enemy.
    virtual bool TryGetWithEnemyDefinition(const IEnemyDefinition& enemy, Ref<ILibraryRecord>& record) const = 0;
    virtual Task<Ref<CollectLibraryRewardResult>> CollectLibraryUnlockReward(Ref<ILibraryRecord> record) = 0;
    /// Pays the next bounty level.
    virtual Task<Ref<CollectLibraryRewardResult>> CollectLibraryBountyReward(Ref<ILibraryRecord> record) = 0;
    virtual Task<Ref<CheatSetAllRecordsResult>> CheatSetAllRecords(LibraryRecordState state) = 0;
    /// The skill that an evolution evolves from, or none.
    virtual Ref<ILibraryRecordDefinition> GetSkillForEvolution(const ILibraryRecordDefinition& evolution) const = 0;
    virtual std::vector<Ref<ILibraryRecordDefinition>> GetEvolutionsOfSkill(
        const ILibraryRecordDefinition& skill) const = 0;
    /// Whether the record's counter reaches its next bounty level.
    virtual bool IsBountyClaimable(const ILibraryRecordDefinition& definition) const = 0;
    /// Some enemy record has something to collect.
    virtual bool IsUnclaimedEnemy() const = 0;
    /// Some skill record has its unlock reward to collect.
    virtual bool IsUnclaimedSkill() const = 0;
};

/// The extra damage that each enemy of the game data takes from the player's army, by enemy id: the bonus of the
/// bounty levels claimed on its record. Enemies without a bonus are left out.
OrderedMap<int64_t, float> BountyBonusDamageByEnemy(const IDataLibraryApi& library, const IVersionContent& content);

/// The hub, the version content and the reward API must be in the common locator.
Ref<IDataLibraryApi> MakeDataLibraryApi();

}  // namespace Tarnwick
