// The windows of a paused battle: the pause window with the run's learned skills and the hero's stats, the question
// whether to leave the battle, and the detail of one owned skill.
#pragma once

#include "battle/windows/BattleWindowEvents.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/LearnedSkills.h"
#include "game/launch/EndGameParameters.h"
#include "platform/toolkit/Controls.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

class IFormattingManager;

struct ResumeEvent : AbstractEvent {};
struct HomeEvent : AbstractEvent {};

class PauseWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<PauseWindowView> type);

    Ref<UIButton> Resume;
    Ref<UIButton> BtnSettings;
    Ref<UIButton> BtnStatistics;
    Ref<UIButton> Home;
    Ref<LearnedSkillsPanelController> LearnedSkills;
    /// The blessing taken before the battle, beside the learned skills; hidden without one. May be none.
    Ref<SkillWidget> BlessingSkill;
    Ref<PassiveSkillWidget> PassiveSkillWidget;
    Ref<Transform> PassiveSkillContainer;
    Ref<Label> AttackText;
    Ref<Label> AttackBonusText;
    Ref<Label> HealthText;
    Ref<Label> HealthBonusText;
    Ref<SceneObject> SpeedupCheat;
    Ref<InputField> SpeedupInputField;
    Ref<Slider> SpeedupUiSlider;

protected:
    void OnCreated() override;
};

class PauseWindowViewController final : public ViewController<PauseWindowView, WindowControllerBase> {
public:
    static constexpr float MinSpeed = 0.1f;
    static constexpr float MaxSpeed = 5;

    std::string OnGetViewKey() const override { return "PauseWindow"; }

    Task<> Populate(Ref<PauseWindowParameters> record);
    void SetPlayerStatsText(const PauseBasePlayerStats& stats);
    void SpeedupCheats();
    Task<> OnFocusGained();

    /// What the typed speed keeps of a text: digits and one separator.
    static std::string CleanSpeedText(std::string text);
    /// The speed that a finished edit sets.
    static float ParseSpeed(std::string text, float min, float max);
    /// A slider value to one decimal, halves to even.
    static float RoundSpeed(float value);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    IFormattingManager& Formatting();
    /// Shows the record's blessing in its slot, unless a learned tree shows that skill already.
    Task<> SetupBlessing(const PauseWindowParameters& shown);

    Ref<PauseWindowParameters> record;
    std::optional<UIContentLoader<PassiveSkillWidget>> cardLoader;
    Ref<IFormattingManager> formattingManager;
};

class PauseWindow final : public Displayable<PauseWindowViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void Resume();
    void GetHome();
    void DamageDone(const DamageDoneEvent& event);
    void OpenCardDetail(const CardDetailEvent& event);
    void OpenSettings();

    Ref<PauseWindowParameters> parameters;
};

class LeaveBattleView final : public AWindowView {
public:
    static void Describe(TypeBuilder<LeaveBattleView> type);

    Ref<UIButton> ConfirmButton;
    Ref<UIButton> CancelButton;
    Ref<Label> TextHeader;
    Ref<Label> TextBody;
};

class LeaveBattleViewController final : public ViewController<LeaveBattleView, WindowControllerBase> {
public:
    std::string OnGetViewKey() const override { return "LeaveBattleWindow"; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class LeaveBattleWindow final : public Displayable<LeaveBattleViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;

private:
    void Cancel();
    Task<> Confirm();
};

class SkillParameterDetail final : public Poolable {
public:
    static void Describe(TypeBuilder<SkillParameterDetail> type);

    Task<> Setup(std::string iconKey, std::string text);

private:
    Ref<Label> value;
    Ref<UIAddressableImage> icon;
};

struct CardDetailParameters : Object {
    /// The ability definitions applied to the tree; may be none.
    std::optional<std::vector<int32_t>> AbilityIds;
    Ref<IAbilityTree> AbilityTree;
};

class CardDetailView final : public AWindowView {
public:
    static void Describe(TypeBuilder<CardDetailView> type);

    Ref<UIButton> ReturnButton;
    Ref<UIAddressableImage> AbilityIcon;
    Ref<UIAddressableImage> Background;
    Ref<Label> Name;
    Ref<CardRaritySettings> raritySettings;
    Ref<DynamicStarsWidget> Stars;
    Ref<Transform> SkillContainer;
    Ref<SkillParameterDetail> ParameterPrefab;
    Ref<Label> AbilityTypeText;
    Ref<UIAddressableImage> SkillTag;
    Ref<AbilityTagSettings> AbilityTagSettings;
};

class CardDetailViewController final : public ViewController<CardDetailView> {
public:
    std::string OnGetViewKey() const override { return "CardDetailWindow"; }

    /// The applied upgrades by kind, in first-seen order; sets the owned evolution.
    OrderedMap<std::string, std::vector<Ref<IAbilityDefinition>>> ExtractAbilities(
        const std::optional<std::vector<int32_t>>& ids);
    /// "Damage +30%": the stats text, then the first value's sign, the sum and its unit.
    static std::string GetAbilityValue(int32_t sum, const IAbilityDefinition& ability);
    Task<> SetupTag(Tarnwick::AbilityType type);
    const Ref<IAbilityDefinition>& EvolvedAbility() const { return evolvedAbility; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;

private:
    std::optional<UIContentLoader<SkillParameterDetail>> cardLoader;
    Ref<IAbilityDefinition> evolvedAbility;
};

class CardDetailWindow final : public Displayable<CardDetailViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
};

void RegisterPauseWindows();

}  // namespace Tarnwick
