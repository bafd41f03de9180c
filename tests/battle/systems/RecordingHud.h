// A HUD that shows nothing and writes down what the systems tell it about timers, minions and marked entities.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include "battle/model/Components.h"
#include "battle/model/IUIBattle.h"
#include "support/battle/SilentHud.h"

namespace Tarnwick::BattleTests {

// Nearly every override turns its call into one line of text through Record, so a test can compare
// the whole of `Calls` and catch wrong values, a wrong order and calls too many at once.
// UpdateOwnedAbilities writes no line and keeps only the blessing. The windows never open: their
// tasks come back already complete.
class RecordingHud final : public SilentHud {
public:
    /// One line a call, such as "AdvanceHexTimer 0 0.5".
    std::vector<std::string> Calls;
    void UnlockMinions(const std::string& icon, int64_t minionId, int32_t count) override {
        Record("UnlockMinions {} {} {}", icon, minionId, count);
    }
    void UnlockHex(const std::string& icon, int64_t hexId) override { Record("UnlockHex {} {}", icon, hexId); }
    // What the last choice window was to show.
    std::vector<AbilityOffer> LastOffers;
    // Shared by the level-up and the chest overloads; each call replaces what the one before left,
    // so it tells only of the latest window.
    std::vector<ClassicAbilityOffer> LastClassicOffers;

    /// The blessing in the owned skills last handed over.
    Ref<IAbilityDefinition> OwnedBlessing;
    // Leaves no line in `Calls`, so tests that list every call aren't disturbed by it; the
    // blessing is read from `OwnedBlessing` instead.
    void UpdateOwnedAbilities(const ProgressionStateComponent& progression) override {
        OwnedBlessing = progression.preBattleBoost;
    }

    void UpdateTimeInBattle(float secondsLeft) override { Record("UpdateTimeInBattle {}", secondsLeft); }

    void AddMinions(int64_t minionId, int32_t extra) override { Record("AddMinions {} {}", minionId, extra); }
    void AdvanceMinionTimer(int64_t minionId, float duration) override {
        Record("AdvanceMinionTimer {} {}", minionId, duration);
    }
    void RestartHexTimer(int64_t hexId, float maxDuration) override {
        Record("RestartHexTimer {} {}", hexId, maxDuration);
    }
    void AdvanceHexTimer(int64_t hexId, float duration) override { Record("AdvanceHexTimer {} {}", hexId, duration); }

    // The selector is dropped and no choice is made. The finished task lets a caller that awaits
    // the window go on at once.
    Task<> TriggerLevelUp(const ProgressionStateComponent&, std::vector<ClassicAbilityOffer> offers,
                          Ref<IAbilitySelector>, int32_t levelUps) override {
        // The count has to be written before the move below, which hands the vector's contents to
        // `LastClassicOffers`.
        Record("ClassicLevelUp {} {}", offers.size(), levelUps);
        LastClassicOffers = std::move(offers);
        return CompletedTask();
    }
    // Told from the classic overload by the type of the offers and the reroll flag. Three offers
    // for one level without a reroll give "LevelUp 3 1 false".
    Task<> TriggerLevelUp(const ProgressionStateComponent&, std::vector<AbilityOffer> offers, Ref<IAbilitySelector>,
                          int32_t levelUps, bool reroll) override {
        Record("LevelUp {} {} {}", offers.size(), levelUps, reroll);
        LastOffers = std::move(offers);
        return CompletedTask();
    }
    Task<> TriggerChestLevelUp(ProgressionStateComponent, std::vector<ClassicAbilityOffer> offers,
                               Ref<IAbilitySelector>) override {
        Record("ClassicChestLevelUp {}", offers.size());
        LastClassicOffers = std::move(offers);
        return CompletedTask();
    }
    Task<> TriggerChestLevelUp(ProgressionStateComponent, std::vector<AbilityOffer> offers,
                               Ref<IAbilitySelector>) override {
        Record("ChestLevelUp {}", offers.size());
        LastOffers = std::move(offers);
        return CompletedTask();
    }

    void FireDamagePopup(int32_t damage, AVisualComponent&, int32_t side) override {
        Record("FireDamagePopup {} {}", damage, side);
    }
    void MinionKnockedOut(int64_t minionId, float maxDuration) override {
        Record("MinionKnockedOut {} {}", minionId, maxDuration);
    }
    void MinionResurrected(int64_t minionId) override { Record("MinionResurrected {}", minionId); }
    void DisableHexTimer(int64_t hexId) override { Record("DisableHexTimer {}", hexId); }
    // The position is left out of the line, and the type is written as its number.
    void EntityChangedVisibility(int32_t entityId, bool isVisible, bool isAlive, Vector3,
                                 CameraVisibilityComponent::EntityType type) override {
        Record("EntityChangedVisibility {} {} {} {}", entityId, isVisible, isAlive, static_cast<int>(type));
    }

    /// Handed out by exact class.
    std::vector<Ref<Object>> modules;
    // typeid on a reference to a polymorphic object gives the class it was made as, so asking for
    // a base class doesn't find a derived module. The first match wins, and null means that there
    // is none. The list must hold no null entries, as each is dereferenced.
    Ref<Object> FindModule(const std::type_info& type) const override {
        for (const auto& module : modules) {
            const Object& candidate = *module;
            if (typeid(candidate) == type) return module;
        }
        return nullptr;
    }

private:
    // Taking fmt::format_string rather than a plain string lets fmt check the placeholders against
    // the arguments at compile time. Floats come out in their shortest form: 3.0f as "3", 2.5f as
    // "2.5".
    template <class... Args>
    void Record(fmt::format_string<Args...> text, Args&&... args) {
        Calls.push_back(fmt::format(text, std::forward<Args>(args)...));
    }
};

}  // namespace Tarnwick::BattleTests
