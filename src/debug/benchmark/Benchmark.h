// A scene of its own for measuring how the machine copes with many units, loaded scenes and switches between levels of
// detail: panels place any number of copies of a unit, or load copies of a scene, around the origin and time how long
// that takes; toggles switch named objects; a slider moves the objects between their levels of detail. `tarnwick
// --benchmark` and `tarnwick-play --benchmark` start it in place of the game.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/behaviour/BaseBehaviour.h"
#include "runtime/Task.h"

namespace Quorvel {
class Animator;
class Button;
class InputField;
class Label;
class PerformanceTrackerManager;
class Scene;
class Slider;
class Toggle;
class UpdateManager;
class AssetManager;
}  // namespace Quorvel

namespace Tarnwick {

/// The scene's root: it starts the services that the scene uses.
class Benchmark final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<Benchmark> type);

    Ref<UpdateManager> updateManager;
    Ref<PerformanceTrackerManager> performanceTracker;
    Ref<AssetManager> assetManager;

protected:
    void OnAwake() override;
};

class TargetFrameRate final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<TargetFrameRate> type);

    /// -1 keeps the platform's own rate.
    int32_t targetFrameRate = -1;

protected:
    void OnAwake() override;
};

/// A title, a count field, one button for each unit and a button that clears.
class UiObjectPanel final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<UiObjectPanel> type);

    /// A count that is no whole number fails the click with the format error, before anything is cleared or placed.
    void Initialize(const std::string& title, int32_t count, const std::vector<std::string>& buttonTexts,
                    std::function<void(const std::string&, int32_t)> clicked, std::function<void()> cleared);

    Ref<Label> titleLabel;
    Ref<Transform> buttonContainer;
    Ref<Quorvel::Button> clearButton;
    Ref<InputField> countTextField;
    /// Where the placer shows how long its latest placement took; may be none.
    Ref<Label> resultLabel;
};

/// Places copies of a unit on a disc around the origin, or loads copies of a scene, and times it.
class ObjectPlacer final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<ObjectPlacer> type);

    /// Clears, then places `objectCount` copies of the unit, one after another. A placement asked for while one runs
    /// is dropped: one at a time, so that the count and the time are those of a single placement.
    Task<> Load(int32_t index, int32_t objectCount);
    void Clear();
    Task<> LoadScene(std::string key);
    Task<> InstantiateObject(std::string key);

    bool IsPlacing() const { return placing; }
    size_t PlacedCount() const { return instantiatedUnits.size(); }
    size_t SceneCount() const { return sceneInstances.size(); }
    static std::string BlockName(const std::string& key) { return "Creating objects " + key; }

    Ref<UiObjectPanel> objectPanel;
    std::string placerName;
    std::vector<std::string> units;
    int32_t count = 10;
    float radius = 10;
    bool isScene = false;
    Ref<Transform> objectContainer;

protected:
    void OnStart() override;

private:
    Task<> Place(std::string key, int32_t objectCount);

    std::vector<Ref<SceneObject>> instantiatedUnits;
    std::vector<Ref<Scene>> sceneInstances;
    bool placing = false;
};

class UiObjectToggle final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<UiObjectToggle> type);

    void Initialize(const std::string& text, std::function<void(bool)> changed);

    Ref<Toggle> toggle;
    Ref<Label> label;
};

/// Switches every object of one name under a container, nested ones and inactive ones included.
class ObjectToggle final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<ObjectToggle> type);

    void SetActive(bool isActive);

    Ref<Transform> objectContainer;
    std::string objectName;
    Ref<UiObjectToggle> toggle;

protected:
    void OnStart() override;
};

/// A slider with its label; the pause window's speed slider is one too.
class UiSlider final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<UiSlider> type);

    void Initialize(const std::string& text, std::function<void(float)> changed);

    Ref<Slider> slider;
    Ref<Label> label;
};

/// One level of detail of an object, shown between two normalised distances, both ends included.
class CustomLod : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<CustomLod> type);

    virtual void SetActive(bool active);
    float DistanceMin() const { return lodDistanceMin; }
    float DistanceMax() const { return lodDistanceMax; }
    bool IsActive() const { return GetSceneObject()->IsActiveSelf(); }

    Ref<Animator> animator;
    std::string lodName;
    float lodDistanceMin = 0;
    float lodDistanceMax = 1;
};

/// Registers its levels while it is enabled.
class CustomLodGroup final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<CustomLodGroup> type);

    std::vector<Ref<CustomLod>> lods;

protected:
    void OnEnableObject() override;
    void OnDisableObject() override;
};

/// Every level of detail of the scene by its band of distances; it switches them when the distance moves.
class LodRegister final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<LodRegister> type);

    struct LodInterval {
        static constexpr float TOLERANCE = 0.01f;
        float Min = 0;
        float Max = 0;
        bool operator==(const LodInterval& other) const {
            return std::abs(Min - other.Min) < TOLERANCE && std::abs(Max - other.Max) < TOLERANCE;
        }
    };

    /// The register of the loaded scenes, made when there is none.
    static Ref<LodRegister> Instance();

    void Register(const Ref<CustomLod>& lod);
    void Unregister(const Ref<CustomLod>& lod);
    /// Clamped to 0..1; applied in the next frame in which it moved by more than 0.001.
    void SetDistance(float value);
    float Distance() const { return distance; }
    /// The bands in the order in which they were first added.
    size_t BandCount() const { return lods.size(); }
    /// Switches the levels when the distance moved; the frame does it by itself.
    void Apply();

protected:
    void OnUpdate() override;

private:
    static inline Weak<LodRegister> instance;

    float distance = 0;
    float lastDistance = std::numeric_limits<float>::max();
    std::vector<std::pair<LodInterval, std::vector<Ref<CustomLod>>>> lods;
    std::vector<Ref<CustomLod>> lodsToActivate;
    std::vector<Ref<CustomLod>> lodsToDeactivate;
};

class LodSetter final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<LodSetter> type);

    void OnValueChanged(float value);

    Ref<UiSlider> uiSlider;

protected:
    void OnStart() override;
};

}  // namespace Tarnwick
