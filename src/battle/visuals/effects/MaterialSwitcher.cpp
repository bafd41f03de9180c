/*
 * Swaps the materials of a unit's renderers by status, and swaps the staff effect by type.
 * MaterialSwitcher keeps the active statuses as bits; each change of them leads to
 * RecheckStatusChange, which picks the material anew from the preset list. EvolvedVFXSwitcher
 * builds each effect on first demand, keeps it, and afterwards only shows or hides it. Its builds
 * are asynchronous, so its methods check the shared state again after each wait.
 */
#include "battle/visuals/effects/MaterialSwitcher.h"

#include "battle/visuals/Optional.h"
#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/render/Renderer.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void MaterialPreset::Describe(TypeBuilder<MaterialPreset> type) {
    type.Fields(FIELD(status), FIELD(materialToChange));
}

void MaterialSwitcher::Describe(TypeBuilder<MaterialSwitcher> type) {
    type.Base<Behaviour>().Fields(FIELD(targets), FIELD(baseDamageTime), FIELD(materialPresets),
                                  FIELD(suppressWarnings), FIELD(suppressWarningsParticular));
}

void MaterialSwitcher::OnCreated() {
    const auto warn = [this](const char* text) {
        if (!suppressWarnings) Log::Warning(text + GetName() + ".");
    };
    // Marking these statuses as already warned about silences them in ShouldComplainOf.
    for (const MaterialStatus status : suppressWarningsParticular) warnedStatuses |= BitOf(status);
    if (targets.empty()) warn("There is no gameobject assigned to change damage material in object ");
    for (const auto& target : targets) {
        if (!target) warn("MaterialSwitcher: One of the Renderer targets is null on ");
        // A missing target still gets an entry, because RecheckStatusChange pairs the two lists by
        // index.
        originalMaterial.push_back(target ? target->GetMaterial() : nullptr);
        // A flash gives a renderer that has none its first material: the room for it is made now, not in a hit.
        if (target && target->Materials.capacity() == 0) target->Materials.reserve(1);
    }
}

void MaterialSwitcher::OnDisabled() {
    // The bits are cleared before the recheck, which then finds no active preset and restores the
    // original materials.
    if (std::exchange(activeStatuses, 0) != 0) RecheckStatusChange();
}

// Sets the status's bit and tests its old value in one step, so a second call for the same status
// returns false.
bool MaterialSwitcher::ShouldComplainOf(MaterialStatus status) {
    return !(std::exchange(warnedStatuses, warnedStatuses | BitOf(status)) & BitOf(status)) && !suppressWarnings;
}

void MaterialSwitcher::ChangeStatusMaterial(MaterialStatus status, bool turnOn) {
    if (!IsActiveAndEnabled() || targets.empty()) return;
    if (std::ranges::find(materialPresets, status, &MaterialPreset::status) == materialPresets.end()) {
        if (!ShouldComplainOf(status)) return;
        return Log::Warning(
            Format("Status {0} is not setup with material to change in object {1}.", status, GetName()));
    }
    if (status == MaterialStatus::Damaged) {
        // A repeated hit returns before the timer is set, so steady hits cannot hold the flash on.
        if (IsOn(status)) return;
        damagedTimeLeft = baseDamageTime;
        Wake(Pass::Update);
    }
    activeStatuses = turnOn ? activeStatuses | BitOf(status) : activeStatuses & ~BitOf(status);
    RecheckStatusChange();
}

// With baseDamageTime 0.1 and frames of 0.03 s, the flash ends in the fourth update. If disabling
// cut a flash short, the bit is already clear and the next update just goes to rest.
void MaterialSwitcher::OnUpdate() {
    // Only a flash counts down: between hits the update rests, and a crowd's switchers stay out of the frame.
    if (!IsOn(MaterialStatus::Damaged)) return Rest(Pass::Update);
    damagedTimeLeft -= FrameTime::Delta();
    if (damagedTimeLeft > 0) return;
    activeStatuses &= ~BitOf(MaterialStatus::Damaged);
    RecheckStatusChange();
    Rest(Pass::Update);
}

// The order of the presets is the priority. With Damaged listed before Frozen and both on, the
// flash shows first and the frozen material returns when it ends; listed the other way round, the
// flash stays unseen. An active preset for None shows the original materials.
void MaterialSwitcher::RecheckStatusChange() {
    const auto winner =
        std::ranges::find_if(materialPresets, [this](const auto& preset) { return IsOn(preset.status); });
    const bool plain = winner == materialPresets.end() || winner->status == MaterialStatus::None;
    if (!plain && !winner->materialToChange) {
        if (!ShouldComplainOf(winner->status)) return;
        return Log::Error(Format("No material for status {0} found in object {1}.", winner->status, GetName()));
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i]) targets[i]->SetMaterial(plain ? originalMaterial[i] : winner->materialToChange);
    }
}

void VfxStaffScriptable::Describe(TypeBuilder<VfxStaffScriptable> type) {
    type.Fields(FIELD(StaffType), FIELD(Prefab));
}

void EvolvedVFXSwitcher::Describe(TypeBuilder<EvolvedVFXSwitcher> type) {
    type.Base<Component>().Fields(FIELD(target), FIELD(vfxStaffScriptables));
}

// Neutral shares the skeletal effect. Evolved and Halloween have no element and are reached only
// through SetEvolved and SetEvent.
StaffType EvolvedVFXSwitcher::TranslateType(EntityElement element) {
    switch (element) {
        case EntityElement::Neutral:
        case EntityElement::Skeletal: return StaffType::Skeletal;
        case EntityElement::Spectral: return StaffType::Spectral;
        case EntityElement::Demonic: return StaffType::Demonic;
    }
    return StaffType::None;
}

Task<> EvolvedVFXSwitcher::SetEffect(StaffType staffType) {
    if (staffType == currentActive) co_return;
    Optional::SetActive(oldVfx, false);
    // Recorded before the wait, so that a repeated request for this type ends at once and a later
    // request for another type can be noticed below.
    currentActive = staffType;
    const Ref<SceneObject> effect = co_await Build(staffType);
    // Another switch may have come while it was built.
    if (currentActive != staffType) co_return;
    Optional::SetActive(effect, true);
    oldVfx = effect;
}

Task<> EvolvedVFXSwitcher::PrepareEvolved() {
    const Ref<SceneObject> effect = co_await Build(StaffType::Evolved);
    // If the evolution was requested during the build, the effect is now the one in use and must
    // stay visible.
    if (currentActive != StaffType::Evolved) Optional::SetActive(effect, false);
}

// PrepareEvolved and SetEvolved may both miss the stored effect and start a build each. Whichever
// finishes first stores its copy; the other finds it in the second lookup, destroys its own and
// returns the stored one, so both end with the same object.
Task<Ref<SceneObject>> EvolvedVFXSwitcher::Build(StaffType staffType) {
    if (const auto found = std::ranges::find(built, staffType, &Built::StaffType); found != built.end()) {
        co_return found->Effect;
    }
    const auto variant = std::ranges::find(vfxStaffScriptables, staffType, &VfxStaffScriptable::StaffType);
    if (variant == vfxStaffScriptables.end() || variant->Prefab.IsEmpty()) co_return nullptr;
    Ref<SceneObject> effect =
        co_await CommonLocator::Get<IAssetManager>()->InstantiateAsyncUnderParent(variant->Prefab.Key, target);
    // A second call that came while this one was built takes the first copy.
    if (const auto found = std::ranges::find(built, staffType, &Built::StaffType); found != built.end()) {
        if (effect) Destroy(effect);
        co_return found->Effect;
    }
    built.push_back({staffType, effect});
    co_return effect;
}

}  // namespace Tarnwick
