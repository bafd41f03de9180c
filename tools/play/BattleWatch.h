// What the script player knows of the battle on screen: the figures that `state` prints, kept after the battle ends,
// and the field as the bot sees it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace Quorvel {
class IEntityManager;
}

namespace Tarnwick {

struct BattleFigures {
    float Time = 0;
    int32_t Kills = 0;
    /// The hero's health and its most, as last seen.
    int32_t Health = 0;
    int32_t MaxHealth = 0;
    /// The hero's minions on the field, as last seen: none before the army's first.
    int32_t Minions = 0;
    /// Over every unit's position and health, in entity order.
    uint64_t Hash = 0;
    /// The demons on the field as the director counts them, and the most it lets be there at once.
    int32_t Enemies = 0;
    int32_t EnemyCap = 0;
    /// The figure that the hero is drawn with, as its model is named in content/.
    std::string Hero;
    /// The longest that the director has waited for demons once a wave's time was up, as `Overdue` counts it, in this
    /// battle, and the battle time at which that wait began.
    float LongestWait = 0;
    float LongestWaitFrom = 0;
    bool Seen = false;
};

/// A place to keep away from, on the ground.
struct Danger {
    Vector3 Position;
    float Radius = 0;
};

struct BattleField {
    Vector3 Hero;
    /// How far the hero's weapon strikes.
    float Reach = 0;
    /// The hero rages while the last demons of a stretch of waves are to be killed before the pause.
    bool Berserk = false;
    std::vector<Vector3> Enemies;
    std::vector<Danger> Dangers;
    std::vector<Vector3> Drops;
    std::vector<Vector3> Objectives;
};

class BattleWatch {
public:
    /// Takes the figures of the running battle, once a frame.
    void Update();
    const BattleFigures& Figures() const { return figures; }
    /// None when no battle is running or its hero is gone.
    std::optional<BattleField> Look() const;
    /// What the running battle waits for, to tell why it did not end: the director's state and wave, the time, and
    /// what demons are left, where they stand and how far from the hero, alive or not. Empty when no battle runs.
    std::string Describe() const;
    /// For how many seconds of the battle the director has waited for demons once its wave's time was up: while the
    /// pause's count waits for the demons left at the end of a stretch of waves or of the stage, or while a
    /// kill-them-all stretch that has spawned all it needs waits for its last kills. 0 while it waits for none.
    float Overdue() const { return waiting == Wait::None ? 0 : figures.Time - waitingSince; }

private:
    enum class Wait { None, LeftAtTheEnd, LastKills };
    /// What the director waits for, read once a frame.
    Wait WaitingFor(IEntityManager& entities) const;

    BattleFigures figures;
    Wait waiting = Wait::None;
    float waitingSince = 0;
    /// The world whose hero figure was read: it is read once a battle.
    const IEntityManager* heroOf = nullptr;
};

}  // namespace Tarnwick
