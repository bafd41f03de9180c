// The battle fixture with what blows, statuses, deaths and drops need besides: their lists, the hit resolver, the
// status manager, the statistics, a director entity, a pool, a navigation helper and a chance that a test sets.
#pragma once

#include <deque>

#include "BattleFixture.h"
#include "RecordingFactory.h"
#include "battle/behaviours/reactions/Reactions.h"
#include "battle/combat/DropResolver.h"
#include "battle/combat/HitResolver.h"
#include "battle/combat/StatusManager.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/hud/IHealthBar.h"
#include "battle/world/NavMeshHelper.h"
#include "framework/core/IRandom.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

namespace Tarnwick::BattleTests {

/// Gives the doubles that a test queues, then `Otherwise`.
class ScriptedRandom final : public IRandom {
public:
    int32_t Next() override { return 0; }
    int32_t Next(int32_t minValue, int32_t) override { return minValue; }
    int64_t Next64() override { return 0; }
    int64_t Next64(int64_t minValue, int64_t) override { return minValue; }
    double NextDouble() override;
    void NextBytes(std::span<uint8_t> buffer) override { std::ranges::fill(buffer, uint8_t{0}); }

    std::deque<double> Queued;
    double Otherwise = 0.5;
};

/// Writes down what it is told, one line a call, such as "health 5 10".
class RecordingBar final : public IHealthBar {
public:
    void SetHealth(int32_t health, int32_t maxHealth) override {
        Calls.push_back(fmt::format("health {} {}", health, maxHealth));
    }
    void SetShield(int32_t shield, int32_t maxShield) override {
        Calls.push_back(fmt::format("shield {} {}", shield, maxShield));
    }
    void SetAnchorPosition(Vector3 position) override {
        Calls.push_back(fmt::format("at {} {} {}", position.x, position.y, position.z));
    }
    void Hide() override { Calls.push_back("hide"); }
    void Show() override { Calls.push_back("show"); }

    std::vector<std::string> Calls;
};

class CombatFixture : public BattleFixture {
protected:
    CombatFixture();
    ~CombatFixture() override;

    /// Reactions of their own for the unit, which the test fills.
    IUnitReactions& ReactionsOf(Entity unit);
    /// Adds a reaction that writes "<name> <source> <other>" into `reactionLog` and answers `answer`.
    void React(Entity unit, ReactionList IUnitReactions::* list, std::string name, bool answer = true);

    Ref<AVisualComponent> VisualFor(Entity unit);
    /// A source as the battle makes it from its definition.
    Ref<IStatusSource> Status(const Ref<IStatusDefinition>& definition);
    template <class T>
    Ref<IStatusSource> Status(float duration, const std::function<void(T&)>& edit = {}) {
        auto definition = Make<T>();
        definition->Duration = duration;
        if (edit) edit(*definition);
        return Status(definition);
    }

    Ref<ScriptedRandom> random = Make<ScriptedRandom>();
    Ref<GamePoolManager> pools;
    Ref<NavMeshHelper> navMesh;
    Ref<StatisticManager> statistics;
    Ref<StatusManager> statusManager;
    Ref<HitResolver> hitResolver;
    Ref<GameDirectorLookup> directorLookup;
    Ref<RecordingFactory> factory;
    Ref<DropResolver> dropResolver;
    Entity director;
    std::vector<std::string> reactionLog;
};

}  // namespace Tarnwick::BattleTests
