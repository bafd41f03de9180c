/*
 * Measures the damage that units take and reports it by group, with two small debugging components
 * at the end. A HealthTracker compares its unit's health between updates and turns the drops into
 * rates and a kill time. The manager keeps weak references to the trackers by group and sums their
 * figures whenever it refreshes its rows. Enabling the manager publishes it through a weak
 * reference shared in this file, which HealthTracker::Track looks up before it adds anything. The
 * debug panel is published the same way on creation.
 */
#include "battle/visuals/debug/HealthTrackers.h"

#include <algorithm>

#include "battle/model/components/UnitComponents.h"
#include "battle/visuals/AVisualComponent.h"
#include "ecs/ComponentList.h"
#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

Weak<HealthTrackerManager> shownManager;
Weak<DebugPanel> debugPanel;

}  // namespace

// The tracker.

void HealthTracker::Describe(TypeBuilder<HealthTracker> type) {
    type.Base<Behaviour>().Fields(FIELD(groupName), FIELD(DpsPrecision));
}

void HealthTracker::Track(AVisualComponent& visual, const std::string& groupName) {
    const auto manager = HealthTrackerManager::Instance();
    if (!manager) return;
    const auto object = visual.GetSceneObject();
    if (const auto existing = object->GetComponent<HealthTracker>()) {
        existing->groupName = groupName;
        return;
    }
    const auto tracker = object->AddComponent<HealthTracker>();
    // The name must be set before RegisterSelf, which reads it to pick the group.
    tracker->groupName = groupName;
    manager->RegisterSelf(tracker);
}

// Clears the figures but neither groupName nor the bound unit, which OnUpdate sets right
// afterwards.
void HealthTracker::Restart() {
    currentTime = 0;
    lastHealth = 0;
    cumulativeDamage = 0;
    dps = 0;
    timeFromFirstDamage = 0;
    ttk = 0;
    currentCumulativeDamage = 0;
    cumulativeDps = 0;
    queue.clear();
    sampleDamage = 0;
    measuring = false;
    dead = false;
}

void HealthTracker::OnUpdate() {
    const auto visual = GetSceneObject()->GetComponent<AVisualComponent>();
    if (!visual) return;
    const Entity unit = visual->Entity;
    // Id and version together identify the unit, so an id that returns with another version starts
    // a new measure. This update only records the starting health; without that baseline, the
    // difference between two units' health could count as damage.
    if (unit.id != boundEntity || unit.version != boundVersion) {
        Restart();
        boundEntity = unit.id;
        boundVersion = unit.version;
        const auto* health = unit.Exists() ? unit.TryGet<HealthComponent>() : nullptr;
        lastHealth = health ? health->health : 0;
        return;
    }
    const auto* health = unit.Exists() ? unit.TryGet<HealthComponent>() : nullptr;
    Measure(health ? std::optional<int32_t>(health->health) : std::nullopt, FrameTime::Delta());
}

// Damage is the fall in health since the last step, and healing only moves the baseline: health of
// 100, 70, 90 and 60 gives 30, 0 and 30, a total of 60. Once the unit is dead, the figures stay as
// they are until Restart.
void HealthTracker::Measure(std::optional<int32_t> health, float deltaTime) {
    if (dead) return;
    // A unit that is gone took its last health with it.
    const int32_t now = health.value_or(0);
    const int32_t damage = std::max(0, lastHealth - now);
    lastHealth = now;
    if (damage > 0) measuring = true;
    cumulativeDamage += damage;
    sampleDamage += damage;

    currentTime += deltaTime;
    const float sample = 1.0f / static_cast<float>(std::max(DpsPrecision, 1));
    // The queue spans one second, so its plain sum is the damage per second. With DpsPrecision 10
    // a sample lasts 0.1 s: a frame of 0.25 s puts its damage into one sample, a zero into the
    // next, and carries about 0.05 s over.
    while (currentTime >= sample) {
        currentTime -= sample;
        queue.push_back(sampleDamage);
        sampleDamage = 0;
        while (static_cast<int32_t>(queue.size()) > std::max(DpsPrecision, 1)) queue.pop_front();
    }
    dps = 0;
    for (const int32_t part : queue) dps += part;

    // The clock for the cumulative rate and the kill time starts with the first damaging step and
    // includes that step's frame time. Until then, zero health does not count as a kill.
    if (!measuring) return;
    timeFromFirstDamage += deltaTime;
    currentCumulativeDamage = static_cast<float>(cumulativeDamage);
    cumulativeDps = timeFromFirstDamage > 0 ? currentCumulativeDamage / timeFromFirstDamage : 0;
    if (now <= 0) {
        ttk = timeFromFirstDamage;
        dead = true;
    }
}

// A row.

void HealthTrackerDisplay::Describe(TypeBuilder<HealthTrackerDisplay> type) {
    type.Base<Behaviour>().Fields(FIELD(GroupName), FIELD(Dps), FIELD(TotalDamage), FIELD(TimeToKill),
                                  FIELD(CumulativeDps));
}

// The manager.

void HealthTrackerManager::Describe(TypeBuilder<HealthTrackerManager> type) {
    type.Base<Behaviour>().Fields(FIELD(updateTime), FIELD(rowTemplate), FIELD(views));
}

Ref<HealthTrackerManager> HealthTrackerManager::Instance() {
    return shownManager.Lock();
}

void HealthTrackerManager::OnCreated() {
    // Shown only by whoever wants the measure.
    GetSceneObject()->SetActive(false);
}

void HealthTrackerManager::OnEnabled() {
    shownManager = Weak<HealthTrackerManager>(this);
    isInitialized = true;
}

// Forgets the groups and hides their rows, but keeps the rows in views for reuse. The shared
// reference is cleared only if it still points here, since another manager may have been enabled
// meanwhile.
void HealthTrackerManager::OnDisabled() {
    if (shownManager.Lock().Get() == this) shownManager.Reset();
    targetGroups.clear();
    for (int32_t row = 0; row < activeTrackers && row < static_cast<int32_t>(views.size()); ++row) {
        if (views[static_cast<size_t>(row)]) views[static_cast<size_t>(row)]->GetSceneObject()->SetActive(false);
    }
    activeTrackers = 0;
}

// Takes its own reference to the tracker, because the wait may outlast the caller's.
Task<> HealthTrackerManager::RegisterSelf(Ref<HealthTracker> tracker) {
    while (!isInitialized) co_await NextFrame();
    const std::string group = tracker->GroupName().empty() ? std::string(UNNAMED_GROUP) : tracker->GroupName();
    if (auto* trackers = targetGroups.Find(group)) {
        trackers->push_back(tracker);
        co_return;
    }
    AddGroup(group, tracker);
}

// Groups and rows are taken in step: activeTrackers is both the number of groups and the index of
// the next free row. With two rows ready, a third group finds the count equal to the size and
// appends a row, after which both are 3.
void HealthTrackerManager::AddGroup(const std::string& name, const Ref<HealthTracker>& tracker) {
    targetGroups.Add(name, {Weak<HealthTracker>(tracker)});
    if (activeTrackers < static_cast<int32_t>(views.size())) {
        views[static_cast<size_t>(activeTrackers)]->GetSceneObject()->SetActive(true);
    } else {
        const auto row = Assets::Instantiate(rowTemplate, GetTransform());
        views.push_back(row ? row->GetComponent<HealthTrackerDisplay>() : nullptr);
        Log::Warning("There are no more free views left.");
    }
    ++activeTrackers;
}

void HealthTrackerManager::OnUpdate() {
    if (updateTime > 0) {
        currentTime += FrameTime::Delta();
        if (currentTime < updateTime) return;
        // Subtracting instead of zeroing keeps the overshoot: with an interval of 0.5 s, a refresh
        // at 0.52 s leaves 0.02 s towards the next.
        currentTime -= updateTime;
    }
    Refresh();
}

// Rows match groups by position, so the row number advances even where a view is missing. A
// tracker that has gone is skipped, and its damage leaves the group's total.
void HealthTrackerManager::Refresh() {
    size_t row = 0;
    for (const auto& [name, trackers] : targetGroups) {
        const auto view = row < views.size() ? views[row] : nullptr;
        ++row;
        int32_t dps = 0;
        float cumulativeDps = 0;
        int32_t total = 0;
        float ttkSum = 0;
        int32_t killed = 0;
        for (const auto& weak : trackers) {
            const auto tracker = weak.Lock();
            if (!tracker) continue;
            dps += tracker->Dps();
            cumulativeDps += tracker->CumulativeDps();
            total += tracker->CumulativeDamage();
            if (tracker->Ttk() > 0) {
                ttkSum += tracker->Ttk();
                ++killed;
            }
        }
        // Only units that died enter the average: kill times of 2 s and 4 s beside a living unit
        // give 3 s.
        const float ttk = killed > 0 ? ttkSum / static_cast<float>(killed) : 0;
        if (view) {
            SetLocalized(view->GroupName, name);
            SetLocalized(view->Dps, "DPS: " + std::to_string(dps));
            SetLocalized(view->CumulativeDps, Format("CDPS: {0:0.0}", cumulativeDps));
            SetLocalized(view->TotalDamage, "DMG: " + std::to_string(total));
            SetLocalized(view->TimeToKill, Format("TTK: {0:0.000} s", ttk));
        }
        if (dps > 0) {
            Log::Debug(Format("Group {0} with dps: {1} , cumulative damage: {2:0.000} and total damage: {3}.", name,
                              dps, cumulativeDps, total));
        }
    }
}

// The debug panel.

void DebugPanel::Describe(TypeBuilder<DebugPanel> type) {
    type.Base<Behaviour>();
}

Ref<DebugPanel> DebugPanel::Instance() {
    return debugPanel.Lock();
}

void DebugPanel::OnCreated() {
    debugPanel = Weak<DebugPanel>(this);
    // Inactive labels count too, so hiding one does not shift the indices of the others.
    fields = GetSceneObject()->FindAllInChildren<Label>(Inactive::Include);
}

void DebugPanel::Set(int32_t index, std::string_view value) {
    if (index < 0 || index >= static_cast<int32_t>(fields.size())) return;
    SetLocalized(fields[static_cast<size_t>(index)], value);
}

void DebugPanel::SetDebugField(int32_t index, std::string_view value) {
    if (const auto panel = Instance()) panel->Set(index, value);
}

void FpsIndicator::Describe(TypeBuilder<FpsIndicator> type) {
    type.Base<Behaviour>().Fields(FIELD(label));
}

void FpsIndicator::OnCreated() {
    GetSceneObject()->SetActive(false);
}

}  // namespace Tarnwick
