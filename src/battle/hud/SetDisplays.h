// The HUD modules of the gear sets: the Vampire set's blooded time, the Lich Lord's bones, the Shadow set's points
// and time, the Winter set's blizzard and the
// Dino set's buffs. Their systems fetch them from the battle HUD once; a HUD without one shows
// nothing of that set.
#pragma once

#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/Fwd.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

class BloodedStateDisplay final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<BloodedStateDisplay> type);

    std::string Id() const override { return "BloodedStateModule"; }
    void Activate();
    void Deactivate();
    /// Whole seconds left.
    void UpdateTime(float seconds);

private:
    void OnEnabled() override { Deactivate(); }

    Ref<Graphic> overlay;
    Ref<Label> timer;
};

class GrimCollectionStackDisplay final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<GrimCollectionStackDisplay> type);

    std::string Id() const override { return "GrimCollectionModule"; }
    /// The bones gathered towards the next guard.
    void SetCounter(int32_t counter);
    /// 0 to 1.
    void SetOverlay(float ratio);
    void ToggleReviveAvailabilityFlag(bool available);

private:
    Ref<Label> grimStackCounter;
    Ref<SceneObject> reviveAvailableFlag;
    Ref<Image> overlay;
};

class ShadowStateDisplay final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<ShadowStateDisplay> type);

    std::string Id() const override { return "ShadowStateModule"; }
    /// The points while they gather, the seconds left while the shadow form lasts.
    void UpdateTimeLeft(float value);
    void SetShadowStateActive(bool active);

private:
    Ref<Label> timerLabel;
    Ref<SceneObject> overlay;
};

/// Marks the Winter set's blizzard; its look is all in its template.
class BlizzardStateDisplay final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<BlizzardStateDisplay> type);

    std::string Id() const override { return "BlizzardStateModule"; }
};

enum class DropEnhancement { Critical, Speed };
ENUM_NAMES(DropEnhancement, Critical, Speed);

/// One countdown of the Dino set's panel.
class DinoSnackWidget final : public Component {
public:
    static void Describe(TypeBuilder<DinoSnackWidget> type);

    DropType dinoDropType{};
    DropEnhancement enhancementType{};
    Ref<Label> timerLabel;
    Ref<SceneObject> content;
    Ref<Image> overlay;
};

/// The countdowns of the buffs that the Dino set's snacks give.
class DinoBuffStatePanelWidget final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<DinoBuffStatePanelWidget> type);

    std::string Id() const override { return "DinoBuffStateModule"; }
    /// Showing a running countdown again restarts it.
    void Show(DropEnhancement enhancement, float seconds);
    using AUIBattleModule::Show;
    void OnBattleStart() override;

private:
    void OnCreated() override;
    void OnUpdate() override;

    OrderedMap<DropEnhancement, Ref<DinoSnackWidget>> enhancementWidgets;
    OrderedMap<DropEnhancement, std::pair<float, float>> data;  // Seconds left, and in all.
    std::vector<DropEnhancement> actives;
};

}  // namespace Tarnwick
