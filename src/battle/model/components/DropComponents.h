// Loot, from the pools that meter it to its flight to the hero, and objectives.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "battle/model/Placement.h"
#include "battle/model/stats/LootStats.h"
#include "ecs/Entity.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct LyingDropComponent {
    DropType dropType{};
    int32_t numValue = 0;
    int64_t optionalId = 0;  // A currency, or an objective drop's own definition.
    float remainingDelay = 0;
};

struct CollectingDropComponent {
    DropType dropType{};
    int32_t numValue = 0;
    int64_t optionalId = 0;
    Vector3 originalPosition{};
    float collectionProgress = 0;

    static CollectingDropComponent From(const LyingDropComponent& drop, Vector3 position) {
        return {drop.dropType, drop.numValue, drop.optionalId, position};
    }
};

/// Kinds of drop, held in place: a limit that a bomb puts on each demon it fells is copied with the demon's components
/// and takes no memory.
class DropTypeSet {
public:
    DropTypeSet() = default;
    DropTypeSet(std::initializer_list<DropType> types);
    explicit DropTypeSet(const std::vector<DropType>& types);

    bool Contains(DropType type) const;
    /// Fails with ArgumentOutOfRangeException for a kind past the set's range.
    void Add(DropType type);
    void Unite(const DropTypeSet& other) { bits |= other.bits; }
    bool operator==(const DropTypeSet&) const = default;

private:
    static constexpr size_t Range = 256;
    std::bitset<Range> bits;
};

struct LimitLootComponent {
    std::optional<DropTypeSet> disabledLoot;
    std::optional<DropTypeSet> allowedLoot;  // When present, nothing else drops.
    bool doesntCountAsKill = false;

    void Combine(const LimitLootComponent& addition);
};

struct DropRecoveryEntry {
    DropItemStats drop{};
    int32_t value = 0;
    Placement placement{};
    Entity sourceEntity{};
};

/// Drops that found no room in the world, to be made later.
struct DropRecoveryComponent {
    std::vector<DropRecoveryEntry> dropsToRecover;  // A stack.
    float lastRecoveryTime = std::numeric_limits<float>::lowest();
};

struct DropTransferAnimationComponent {
    int32_t targetEntityId = 0;
    int64_t dropId = 0;
    int32_t remainingAmount = 0;
    Ref<IDropTransferAnimationLogic> transferLogic;
    Vector3 destination{};
    float delay = 0;
    Vector3 sourceOffset{};
    int32_t animatedAmount = 0;
    float nextTransferStartTime = 0;
    bool canTransfer = true;
};

enum class LootsplosionState { Available, Completing, Completed };
ENUM_NAMES(LootsplosionState, Available, Completing, Completed);

struct LootsplosionComponent {
    LootsplosionComponent() = default;
    /// Draws the landing place; `nearestOnMesh` moves it onto walkable ground.
    LootsplosionComponent(Ref<LootsplosionStats> stats, const Placement& source,
                          const std::function<Vector3(Vector3)>& nearestOnMesh, Vector3 playerPosition,
                          Ref<LootsplosionAnimationCurves> curves);

    Ref<LootsplosionStats> stats;
    Placement sourcePlacement{};
    Placement targetPlacement{};
    Ref<LootsplosionAnimationCurves> curves;
    LootsplosionState state{};
    float animationTime = 0;
    float animationDuration = 0;
    Vector3 defaultPosition{};
};

/// Gathers experience or gold until it is worth a drop.
struct DropPoolState {
    DropPoolState() = default;
    explicit DropPoolState(const DropPoolSettings& pool);

    /// Each threshold with its drop.
    std::vector<std::pair<float, DropItemStats>> settings;
    int32_t mapLimit = 0;
    std::vector<float> pools;  // One for each threshold.
    float overflowPool = 0;
    float overflowDropThreshold = 0;
    DropItemStats overFlowDropDefinition{};
    int32_t currentMapCount = 0;
    float globalMultiplier = 0;
};

struct DropPoolsStateComponent : Object {
    DropPoolState xpPool{};
    DropPoolState goldPool{};
};

struct ObjectiveComponent {
    Ref<ObjectiveStats> stats;
    Ref<IObjectiveLogic> logic;
    OrderedMap<ObjectiveTriggerState, Ref<ObjectiveConditionalTriggerAction>> triggers;
};

}  // namespace Tarnwick
