// An overlay for measuring damage output. Units that carry a `HealthTracker` are grouped by name, and one row of the
// overlay shows each group's summed damage per second, cumulative damage per second, damage and average time to
// kill. It is a developer's tool: the battle shows it only when the setting "debug.damage_overlay" is true, and then
// tracks every enemy under its kind's name.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Tarnwick {

class AVisualComponent;
class HealthTrackerManager;

/// Measures the health of the unit whose visual it sits on: the damage of the last second, the damage since the
/// first hit, and how long the unit took to die. A pooled visual starts measuring afresh for each unit.
class HealthTracker final : public Behaviour {
public:
    static void Describe(TypeBuilder<HealthTracker> type);

    /// Tracks the unit of the visual under that group while the overlay is shown; otherwise does nothing.
    static void Track(AVisualComponent& visual, const std::string& groupName);

    /// One step of the measure, with the unit's health now (none once the unit is gone) and the frame's seconds.
    void Measure(std::optional<int32_t> health, float deltaTime);

    int32_t CumulativeDamage() const { return cumulativeDamage; }
    int32_t Dps() const { return dps; }
    /// 0 until the unit has died.
    float Ttk() const { return ttk; }
    const std::string& GroupName() const { return groupName; }
    float CumulativeDps() const { return cumulativeDps; }

    /// Samples a second.
    int32_t DpsPrecision = 10;

private:
    void OnUpdate() override;
    void Restart();

    float currentTime = 0;
    int32_t lastHealth = 0;
    int32_t cumulativeDamage = 0;
    int32_t dps = 0;
    float timeFromFirstDamage = 0;
    float ttk = 0;
    float currentCumulativeDamage = 0;
    float cumulativeDps = 0;
    std::string groupName;
    /// The damage of each sample of the last second, the newest last.
    std::deque<int32_t> queue;
    int32_t sampleDamage = 0;
    bool measuring = false;
    bool dead = false;
    int32_t boundEntity = -1;
    int32_t boundVersion = 0;
};

/// One row of the overlay.
class HealthTrackerDisplay final : public Behaviour {
public:
    static void Describe(TypeBuilder<HealthTrackerDisplay> type);

    Ref<Label> GroupName;
    Ref<Label> Dps;
    Ref<Label> TotalDamage;
    Ref<Label> TimeToKill;
    Ref<Label> CumulativeDps;
};

/// Owns the rows and refreshes them every `updateTime` seconds.
class HealthTrackerManager final : public Behaviour {
public:
    static void Describe(TypeBuilder<HealthTrackerManager> type);
    /// The group of a tracker without a name.
    static constexpr const char* UNNAMED_GROUP = "Ungrouped";

    /// The shown overlay, or none.
    static Ref<HealthTrackerManager> Instance();

    /// Adds the tracker to its group, once the manager is ready; a new group takes a free row or makes one.
    Task<> RegisterSelf(Ref<HealthTracker> tracker);
    /// What the rows show now, group by group: name, "DPS: ", "CDPS: ", "DMG: ", "TTK: ".
    void Refresh();

    const std::vector<Ref<HealthTrackerDisplay>>& Views() const { return views; }

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    void AddGroup(const std::string& name, const Ref<HealthTracker>& tracker);

    float updateTime = 0.5f;
    std::string rowTemplate;  // The template of a row.

    bool isInitialized = false;
    float currentTime = 0;
    std::vector<Ref<HealthTrackerDisplay>> views;
    int32_t activeTrackers = 0;
    OrderedMap<std::string, std::vector<Weak<HealthTracker>>> targetGroups;
};

/// Text fields for debug values, which a developer fills from anywhere with SetDebugField.
class DebugPanel final : public Behaviour {
public:
    static void Describe(TypeBuilder<DebugPanel> type);

    static Ref<DebugPanel> Instance();
    /// Ignored for an index beyond the fields.
    void Set(int32_t index, std::string_view value);
    /// Does nothing while there is no panel.
    static void SetDebugField(int32_t index, std::string_view value);

private:
    void OnCreated() override;

    /// The labels among its children, in hierarchy order.
    std::vector<Ref<Label>> fields;
};

/// Hides itself: the frame rate is shown by the performance tools.
class FpsIndicator final : public Behaviour {
public:
    static void Describe(TypeBuilder<FpsIndicator> type);

private:
    void OnCreated() override;

    Ref<Label> label;
};

}  // namespace Tarnwick
