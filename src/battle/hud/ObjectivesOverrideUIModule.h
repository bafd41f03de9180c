// The HUD during an objective wave: how many objectives are done, a slider for each one shown, the objective or time
// counter, and the drop that the hero carries for a collecting objective.
#pragma once

#include <optional>

#include "battle/hud/WaveOverrideModules.h"

namespace Tarnwick {

class ObjectiveSliderVisual final : public Behaviour {
public:
    static void Describe(TypeBuilder<ObjectiveSliderVisual> type);

    void SetupIcons(std::string iconKey, std::string finishedIconKey);
    /// 0 to 1; the check mark shows at 1.
    void SetProgress(float progress);
    void SetProgressFromAmount(int32_t amount, int32_t maximum);

private:
    void OnEnabled() override;

    Ref<Slider> slider;
    Ref<Label> text;
    Ref<SceneObject> checkmark;
    Ref<UIAddressableImage> icon;
    Ref<UIAddressableImage> finishedIcon;
};

class ObjectiveDropVisual final : public Behaviour {
public:
    static void Describe(TypeBuilder<ObjectiveDropVisual> type);

    void SetDropType(const Ref<IDropDefinition>& drop);
    /// None when the hero may carry any number.
    void SetMaxAmount(std::optional<int32_t> maximum) { maxAmount = maximum; }
    void SetAmount(int32_t amount);

private:
    Ref<UIAddressableImage> dropIcon;
    Ref<Label> amountText;
    std::optional<int32_t> maxAmount;
};

class ObjectivesOverrideUIModule final : public AUIBattleModule {
public:
    static void Describe(TypeBuilder<ObjectivesOverrideUIModule> type);

    std::string Id() const override { return "ObjectivesOverride"; }
    void Show(bool visible) override { ShowOverrides(visible); }
    /// The time counter for a time-limited wave, else the objective counter.
    void ShowCounter(bool timeLimited);
    void OnWaveStart();
    void SetObjectivesCount(int32_t count, int32_t total);
    void SetupObjectiveSlider(int32_t sliderId, const Ref<IObjectiveDefinition>& objective);
    void SetObjectiveProgress(int32_t sliderId, const Ref<IObjectiveCondition>& condition, float progress);
    void ShowHeldDrop(const Ref<IDropDefinition>& drop, std::optional<int32_t> maximum);
    /// One drop display serves every collecting objective, so the id is not needed.
    void SetHeldDropAmount(int64_t dropDefinitionId, int32_t amount);

private:
    bool HasSlider(int32_t sliderId) const;

    Ref<Label> waveCounter;
    Ref<Label> objectivesCounter;
    Ref<Label> timeCounter;
    std::vector<Ref<ObjectiveSliderVisual>> objectiveSliders;
    Ref<ObjectiveDropVisual> objectiveDropVisual;
};

}  // namespace Tarnwick
