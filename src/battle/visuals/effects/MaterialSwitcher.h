// Two components that change how a unit looks without playing anything: its status material, and the variant of the
// hero's staff effect.
#pragma once

#include <optional>
#include <set>

#include "battle/visuals/Fwd.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"

namespace Tarnwick {

enum class MaterialStatus { None, Damaged, Stoned, ShadowForm, Poisoned, Frozen };
ENUM_NAMES(MaterialStatus, None, Damaged, Stoned, ShadowForm, Poisoned, Frozen);

struct MaterialPreset {
    static void Describe(TypeBuilder<MaterialPreset> type);

    MaterialStatus status{};
    Ref<Material> materialToChange;
};

/// Of the statuses that are on, it shows the one whose preset is listed first. Disabling it turns them all off.
class MaterialSwitcher final : public Behaviour {
public:
    static void Describe(TypeBuilder<MaterialSwitcher> type);

    /// Damaged goes off by itself, and a running flash is neither lengthened nor ended.
    void ChangeStatusMaterial(MaterialStatus status, bool turnOn);

private:
    void OnCreated() override;
    void OnDisabled() override;
    void OnUpdate() override;
    void RecheckStatusChange();
    bool IsOn(MaterialStatus status) const { return activeStatuses & BitOf(status); }
    static uint32_t BitOf(MaterialStatus status) { return 1u << static_cast<int>(status); }
    /// True the first time, unless such messages are suppressed.
    bool ShouldComplainOf(MaterialStatus status);

    std::vector<Ref<Renderer>> targets;
    /// The seconds that a hit flashes.
    float baseDamageTime = 0.1f;
    std::vector<MaterialPreset> materialPresets;
    bool suppressWarnings = false;
    std::vector<MaterialStatus> suppressWarningsParticular;

    /// One for each target.
    std::vector<Ref<Material>> originalMaterial;
    uint32_t activeStatuses = 0;
    uint32_t warnedStatuses = 0;
    float damagedTimeLeft = 0;
};

enum class StaffType { Spectral, Skeletal, Demonic, Evolved, Halloween, None };
ENUM_NAMES(StaffType, Spectral, Skeletal, Demonic, Evolved, Halloween, None);

struct VfxStaffScriptable {
    static void Describe(TypeBuilder<VfxStaffScriptable> type);

    Tarnwick::StaffType StaffType{};
    AssetAddress Prefab;
};

class EvolvedVFXSwitcher final : public Component {
public:
    static void Describe(TypeBuilder<EvolvedVFXSwitcher> type);

    Task<> SetEvolved() { return SetEffect(StaffType::Evolved); }
    Task<> SetEvent() { return SetEffect(StaffType::Halloween); }
    Task<> SetElement(EntityElement element) { return SetEffect(TranslateType(element)); }
    /// Builds the evolved effect ahead, hidden, so that the evolution builds nothing in its frame.
    Task<> PrepareEvolved();

private:
    struct Built {
        Tarnwick::StaffType StaffType{};
        Ref<SceneObject> Effect;
    };

    static StaffType TranslateType(EntityElement element);
    Task<> SetEffect(StaffType staffType);
    /// The effect of that kind, built once; none where the kind has no template.
    Task<Ref<SceneObject>> Build(StaffType staffType);

    Ref<Transform> target;
    std::vector<VfxStaffScriptable> vfxStaffScriptables;
    StaffType currentActive = StaffType::None;
    Ref<SceneObject> oldVfx;
    std::vector<Built> built;
};

}  // namespace Tarnwick
