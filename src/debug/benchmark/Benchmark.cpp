/*
 * Runs benchmark scenes in which units or whole scenes are placed and timed, and in which objects
 * and levels of detail are switched from the UI. UiObjectPanel, UiObjectToggle and UiSlider bind
 * controls to callbacks, which the behaviours that do the work hand over in OnStart. ObjectPlacer
 * keeps what it has placed until the next Clear. LodRegister is shared and groups CustomLods by
 * distance band; LodSetter only stores a distance in it, and its OnUpdate switches the lods.
 */
#include "debug/benchmark/Benchmark.h"

#include "debug/benchmark/Module.h"

#include "battle/visuals/UnitVisuals.h"
#include "data/assets/AssetManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "services/performance/PerformanceTracker.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/updates/UpdateManager.h"

namespace Tarnwick {
namespace {

/// Every transform under the root, the root and inactive ones included, parents before children.
void CollectTransforms(const Ref<Transform>& root, std::vector<Ref<Transform>>& found) {
    found.push_back(root);
    for (const auto& child : root->GetChildren()) {
        if (child) CollectTransforms(child, found);
    }
}

/// Names a setting's control and passes its changes on, in place of whatever its template bound to it.
template <class TControl, class TValue>
void Bind(const Object* owner, const Ref<Label>& label, const std::string& text, const Ref<TControl>& control,
          std::function<void(TValue)> changed) {
    // The label is set even when the control is missing.
    SetLocalizedIfPresent(label, text);
    if (!control) return;
    control->ValueChanged.Clear();
    control->ValueChanged.Add(owner, [changed](TValue value) {
        if (changed) changed(value);
    });
}

}  // namespace

void Benchmark::Describe(TypeBuilder<Benchmark> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(updateManager), FIELD(performanceTracker), FIELD(assetManager));
}

void Benchmark::OnAwake() {
    if (assetManager) assetManager->Initialize();
    if (updateManager) updateManager->Initialize();
    if (performanceTracker) performanceTracker->Initialize();
}

void TargetFrameRate::Describe(TypeBuilder<TargetFrameRate> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(targetFrameRate));
}

void TargetFrameRate::OnAwake() {
    FrameTime::SetTargetFrameRate(targetFrameRate);
}

void UiObjectPanel::Describe(TypeBuilder<UiObjectPanel> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(titleLabel), FIELD(buttonContainer), FIELD(clearButton),
                                      FIELD(countTextField), FIELD(resultLabel));
}

// The first child of buttonContainer is the template: it is switched off and copied once per text.
// Call this once per panel, since each call adds another set of buttons. Without a template only
// the title, the count and the clear button are set up.
void UiObjectPanel::Initialize(const std::string& title, int32_t count, const std::vector<std::string>& buttonTexts,
                               std::function<void(const std::string&, int32_t)> clicked,
                               std::function<void()> cleared) {
    if (clearButton) {
        clearButton->Clicked.Clear();
        clearButton->Clicked.Add(this, [cleared] {
            if (cleared) cleared();
        });
    }
    if (titleLabel) SetLocalized(titleLabel, title);
    if (countTextField) countTextField->SetText(std::to_string(count), Notify::No);
    if (!buttonContainer || buttonContainer->GetChildCount() == 0) return;
    const Ref<Transform> buttonTemplate = buttonContainer->GetChild(0);
    buttonTemplate->GetSceneObject()->SetActive(false);
    for (const std::string& text : buttonTexts) {
        const auto copy = Instantiate(Ref<SceneObject>(buttonTemplate->GetSceneObject()), buttonContainer);
        copy->SetName(text);
        copy->SetActive(true);
        // Keeps the template at index 0, where GetChild(0) looks for it.
        copy->GetTransform()->SetAsLastSibling();
        copy->GetTransform()->SetLocalScale({1, 1, 1});
        if (const auto caption = copy->GetTransform()->FindInChildren<Label>(Inactive::Include)) {
            SetLocalized(caption, text);
        }
        const auto button = copy->GetComponent<Quorvel::Button>();
        if (!button) continue;
        // The handler holds the panel weakly, so it does not keep it alive, and a click after the
        // panel is gone does nothing.
        const Weak<UiObjectPanel> weak = this;
        button->Clicked.Add(this, [weak, text, clicked] {
            const auto self = weak.Lock();
            if (!self || !clicked) return;
            // Read at the click, so the count typed last is used and not the one given to
            // Initialize.
            const int32_t number = Parse<int32_t>(self->countTextField ? self->countTextField->GetText() : "");
            clicked(text, number);
        });
    }
}

void ObjectPlacer::Describe(TypeBuilder<ObjectPlacer> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(objectPanel), FIELD(placerName), FIELD(units), FIELD(count), FIELD(radius),
                                      FIELD(isScene), FIELD(objectContainer));
}

// The panel hands back a unit's name, which is turned into its index: with units "a", "b" and "c",
// "b" gives 1. A name that occurs twice gives the first index, and an unknown one gives -1, for
// which Load only clears. The clear button does nothing while a placement runs.
void ObjectPlacer::OnStart() {
    if (!objectPanel) return;
    const Weak<ObjectPlacer> weak = this;
    objectPanel->Initialize(
        placerName, count, units,
        [weak](const std::string& unit, int32_t number) {
            const auto self = weak.Lock();
            if (!self) return;
            const auto found = std::ranges::find(self->units, unit);
            self->Load(found == self->units.end() ? -1 : static_cast<int32_t>(found - self->units.begin()), number);
        },
        [weak] {
            if (const auto self = weak.Lock(); self && !self->placing) self->Clear();
        });
}

Task<> ObjectPlacer::Load(int32_t index, int32_t objectCount) {
    // One placement at a time: a second would clear what the first placed while the first goes on placing.
    if (placing) co_return;
    // Comes before the index check, so an index out of range still removes the earlier placement.
    Clear();
    if (index < 0 || index >= static_cast<int32_t>(units.size())) co_return;
    placing = true;
    const std::string key = units[static_cast<size_t>(index)];
    const auto execution = CommonLocator::Get<IPerformanceTrackerManager>()->ExecutionModule();
    const std::string block = BlockName(key);
    if (execution) execution->ExecutionStarted(block);
    try {
        co_await Place(key, objectCount);
    } catch (...) {
        // The block closes on every way out, so that the next placement of this unit can open it again.
        if (execution) execution->ExecutionFinished(block);
        // Without this reset a failed placement would block both later placements and the clear
        // button. What was placed before the failure stays until the next Clear.
        placing = false;
        throw;
    }
    if (execution) execution->ExecutionFinished(block);
    placing = false;
    // Read after ExecutionFinished, so that the run just ended can be included. Without an
    // execution module there is no duration, and the result label keeps its text.
    const auto seconds = execution ? execution->LastDuration(block) : std::nullopt;
    if (objectPanel && objectPanel->resultLabel && seconds) {
        SetLocalized(objectPanel->resultLabel, Format("{0} × {1} in {2:0.000} s", objectCount, key, *seconds));
    }
}

// Each copy is awaited before the next begins, so the measured time covers them one after another.
// A count of zero or less places nothing.
Task<> ObjectPlacer::Place(std::string key, int32_t objectCount) {
    for (int32_t copy = 0; copy < objectCount; ++copy) {
        if (isScene) {
            co_await LoadScene(key);
        } else {
            co_await InstantiateObject(key);
        }
    }
}

// Lays a random point of a circle on the ground plane: with radius 10, (0.5, -0.2) becomes (5, 0,
// -2). The instance is stored for Clear as soon as it is known to exist.
Task<> ObjectPlacer::InstantiateObject(std::string key) {
    const Vector2 point = GlobalRandom.InsideUnitCircle() * radius;
    const auto assets = CommonLocator::Get<IAssetManager>();
    const auto instance =
        co_await assets->InstantiateAsync(key, {point.x, 0, point.y}, Quaternion::Identity, objectContainer);
    if (!instance) throw ArgumentException("No unit \"" + key + "\" to place.");
    instantiatedUnits.push_back(instance);
    // A placed unit is a figure only: it has no battle to take part in.
    if (const auto visual = instance->GetComponent<EnemyVisualComponent>()) Destroy(visual);
}

Task<> ObjectPlacer::LoadScene(std::string key) {
    const auto scene = Assets::LoadScene(key, Assets::SceneLoad::Additive);
    if (!scene) throw ArgumentException("No scene \"" + key + "\" to load.");
    for (const auto& root : scene->GetRootObjects()) {
        if (const auto surface = root->GetComponent<NavigationSurface>()) surface->SetEnabled(false);
    }
    sceneInstances.push_back(scene);
    // Nothing is awaited here; this statement makes the function a coroutine, which needs no Task
    // returned by hand.
    co_return;
}

// Each list is swapped for an empty one before its loop, so a nested call finds nothing to release
// twice. TryGet lets this run without an asset manager; a unit that no manager releases is
// destroyed directly.
void ObjectPlacer::Clear() {
    const auto assets = CommonLocator::TryGet<IAssetManager>();
    for (const auto& unit : std::exchange(instantiatedUnits, {})) {
        if (!unit) continue;
        if (!assets || !assets->ReleaseInstance(unit)) Destroy(unit);
    }
    for (const auto& scene : std::exchange(sceneInstances, {})) {
        if (scene) scene->Unload();
    }
}

void UiObjectToggle::Describe(TypeBuilder<UiObjectToggle> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(toggle), FIELD(label));
}

void UiObjectToggle::Initialize(const std::string& text, std::function<void(bool)> changed) {
    Bind(this, label, text, toggle, std::move(changed));
}

void ObjectToggle::Describe(TypeBuilder<ObjectToggle> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(objectContainer), FIELD(objectName), FIELD(toggle));
}

void ObjectToggle::OnStart() {
    if (toggle) toggle->Initialize(objectName, [this](bool on) { SetActive(on); });
}

// Switches each object in the container's tree whose name matches exactly. Inactive ones have to
// be collected too, or an object that was switched off could not be found to switch it on again.
void ObjectToggle::SetActive(bool isActive) {
    if (!objectContainer) return;
    std::vector<Ref<Transform>> all;
    CollectTransforms(objectContainer, all);
    for (const auto& transform : all) {
        if (transform->GetSceneObject()->GetName() == objectName) transform->GetSceneObject()->SetActive(isActive);
    }
}

void UiSlider::Describe(TypeBuilder<UiSlider> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(slider), FIELD(label));
}

void UiSlider::Initialize(const std::string& text, std::function<void(float)> changed) {
    Bind(this, label, text, slider, std::move(changed));
}

void CustomLod::Describe(TypeBuilder<CustomLod> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(animator), FIELD(lodName), FIELD(lodDistanceMin), FIELD(lodDistanceMax));
}

// Returns early when nothing changes, so repeated calls neither rebind the animator nor log.
// Reordering and rebinding come before the object is switched on.
void CustomLod::SetActive(bool active) {
    if (active == IsActive()) return;
    if (active) {
        GetTransform()->SetAsFirstSibling();
        if (animator) animator->Rebind();
    }
    GetSceneObject()->SetActive(active);
    Log::Trace("Activating " + lodName + " " + (active ? "True" : "False"), {}, {}, LogSite{"SetActive", "CustomLod"});
}

void CustomLodGroup::Describe(TypeBuilder<CustomLodGroup> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(lods));
}

// Pairs with OnDisableObject, which takes the same lods out of the register again.
void CustomLodGroup::OnEnableObject() {
    const auto lodRegister = LodRegister::Instance();
    for (const auto& lod : lods) {
        if (lod) lodRegister->Register(lod);
    }
}

void CustomLodGroup::OnDisableObject() {
    const auto lodRegister = LodRegister::Instance();
    for (const auto& lod : lods) {
        if (lod) lodRegister->Unregister(lod);
    }
}

void LodRegister::Describe(TypeBuilder<LodRegister> type) {
    type.Base<BaseBehaviour>();
}

// Tries the cached weak reference, then the scene, and creates a register last. The search
// includes inactive objects, as otherwise a second register could be made beside one that is
// switched off.
Ref<LodRegister> LodRegister::Instance() {
    if (auto cached = instance.Lock(); cached && cached->GetSceneObject()) return cached;
    Ref<LodRegister> found = SceneNode::FindAnywhere<LodRegister>(Inactive::Include);
    if (!found) found = SceneObject::Create("LodRegister")->AddComponent<LodRegister>();
    instance = found;
    return found;
}

// Lods with equal limits share one entry. The state is set at once because Apply acts only on a
// changed distance. Both ends of a band count: at 0.3, the bands 0 to 0.3 and 0.3 to 1 are both
// active.
void LodRegister::Register(const Ref<CustomLod>& lod) {
    const LodInterval band{lod->DistanceMin(), lod->DistanceMax()};
    auto entry = std::ranges::find(lods, band, &std::pair<LodInterval, std::vector<Ref<CustomLod>>>::first);
    if (entry == lods.end()) entry = lods.insert(lods.end(), {band, {}});
    entry->second.push_back(lod);
    lod->SetActive(lod->DistanceMin() <= distance && distance <= lod->DistanceMax());
}

// Finds the entry by the lod's present limits, so these must not change while it is registered.
// The lod keeps its active state, and an emptied entry stays for reuse.
void LodRegister::Unregister(const Ref<CustomLod>& lod) {
    const LodInterval band{lod->DistanceMin(), lod->DistanceMax()};
    const auto entry = std::ranges::find(lods, band, &std::pair<LodInterval, std::vector<Ref<CustomLod>>>::first);
    if (entry != lods.end()) std::erase(entry->second, lod);
}

// Only stores the value, limited to 0 to 1, so 1.4 becomes 1; the lods follow in OnUpdate.
void LodRegister::SetDistance(float value) {
    distance = std::clamp(value, 0.0f, 1.0f);
}

void LodRegister::OnUpdate() {
    BaseBehaviour::OnUpdate();
    Apply();
}

// Compares with the distance last applied, so small moves add up: from 0.5, a move to 0.5006 is
// skipped, but going on to 0.5012 is applied.
void LodRegister::Apply() {
    if (std::abs(lastDistance - distance) <= 0.001f) return;
    lastDistance = distance;
    lodsToActivate.clear();
    lodsToDeactivate.clear();
    for (const auto& [band, members] : lods) {
        auto& into = band.Min <= distance && distance <= band.Max ? lodsToActivate : lodsToDeactivate;
        // Copied out before any switching, because a lod may have a CustomLodGroup below it that
        // registers or unregisters when switched, which would change lods during this loop.
        into.insert(into.end(), members.begin(), members.end());
    }
    // The new band comes on before the old one goes off, so there is no moment between with
    // neither active.
    for (const auto& lod : lodsToActivate) lod->SetActive(true);
    for (const auto& lod : lodsToDeactivate) lod->SetActive(false);
}

void LodSetter::Describe(TypeBuilder<LodSetter> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(uiSlider));
}

void LodSetter::OnStart() {
    if (uiSlider) uiSlider->Initialize("Distance", [this](float value) { OnValueChanged(value); });
}

// Goes through Instance, so a move of the slider creates the register if there is none.
void LodSetter::OnValueChanged(float value) {
    LodRegister::Instance()->SetDistance(std::clamp(value, 0.0f, 1.0f));
}

// Each type described above is listed here; a new behaviour needs its entry too.
void RegisterBenchmark() {
    RegisterTypes<Benchmark, TargetFrameRate, UiObjectPanel, ObjectPlacer, UiObjectToggle, ObjectToggle, UiSlider,
                  CustomLod, CustomLodGroup, LodRegister, LodSetter>();
}

}  // namespace Tarnwick
