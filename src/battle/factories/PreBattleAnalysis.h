// Everything that a battle can bring onto the field, found by one walk over its configuration before it starts. The
// pool manager keeps it.
#pragma once

#include <string>
#include <vector>

#include "battle/world/Fwd.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct PreBattleAnalysis : Object {
    struct Demand {
        int32_t Count = 0;      // How many instances the battle expects to need.
        Ref<Transform> Parent;  // For widgets, their layer of the HUD.
        /// How many of them the loading makes: the expected count, or more where a crowd can need more in one frame,
        /// as every bullet of a volley or the numbers of a heal over the hero and the army.
        int32_t Made = 0;
        /// By the key of a demon's body, how many of them each demon of it can need at once: the bullets of a volley
        /// that it fires, when struck or of its own. The loading makes as many for each of those bodies that the stage
        /// can have on the field together, where that comes to more than `Made`.
        OrderedMap<std::string, int32_t> EachOnField;
    };

    static Ref<PreBattleAnalysis> AnalyzeConfiguration(const IBattleConfiguration& configuration, const IUIBattle& hud);

    /// Counts add up, and the last parent stays; the loading makes as many. An empty key is ignored.
    void Prepare(const std::string& key, int32_t count, const Ref<Transform>& parent = nullptr);
    /// As Prepare, where the loading makes `made` of this occurrence rather than `count`.
    void Prepare(const std::string& key, int32_t count, int32_t made, const Ref<Transform>& parent = nullptr);
    /// Notes that each demon of the body can need `each` of the key at once; the most noted for a body stays. An empty
    /// key or body is ignored.
    void PrepareForEachOnField(const std::string& key, const std::string& body, int32_t each);
    /// Each effect once for its body; an empty key or effect is ignored.
    void AddBodyEffect(const std::string& body, const std::string& effect);

    OrderedMap<std::string, Demand> assetsToPreload;
    /// The shots, areas, their warnings and beams of every attack, the hero's weapon's, the army's and the demons',
    /// each key once: the loading makes as many of each as `assetsToPreload` says it makes, since a volley, a storm or
    /// a trail of them starts in a frame, and the hero's and the archers' first shots would each build one.
    std::vector<std::string> attacks;
    /// The effects of the shared library that a kind's own rules play on its body (a reaction, an action of its own, a
    /// minion's logic), by the body's key: the loading copies them onto each body it makes, where each body copied each
    /// in the battle frame that first played it.
    OrderedMap<std::string, std::vector<std::string>> bodyEffects;
    std::vector<Ref<IMinionDefinition>> minionsFound;  // With repeats.
    std::vector<Ref<IEnemyDefinition>> enemiesFound;   // Bosses last.
    std::vector<Ref<IHexDefinition>> hexesFound;       // With repeats.
    OrderedMap<LootsplosionType, Ref<ILootsplosionDefinition>> lootsplosionFound;
};

}  // namespace Tarnwick
