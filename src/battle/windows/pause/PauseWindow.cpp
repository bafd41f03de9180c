/*
 * Runs the pause of a battle and the windows opened from it, such as the question before leaving
 * and the detail of one owned skill. Controllers fill their views and turn taps into events; the
 * window classes listen to these and switch displays, handing data on in a box.
 * PauseWindowParameters is the shared record: the window keeps it to answer events, and the
 * controller keeps it to fill the view again when focus returns. Its CloseWindowAction runs when
 * the pause ends, except when a LeaveEvent travels with the transition.
 */
#include "battle/windows/pause/PauseWindow.h"

#include "battle/windows/pause/BattleStatistics.h"

#include <cmath>

#include "battle/model/stats/AbilityTree.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/MetaEvents.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Visibility.h"
#include "runtime/Format.h"
#include "runtime/Regex.h"
#include "runtime/Text.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;

namespace {

constexpr const char* LeaveBattleWindowName = "LeaveBattleWindow";
constexpr const char* StatisticsWindowName = "BattleStatisticsState";
constexpr const char* SettingsWindow = "SettingsWindow";
constexpr const char* CardDetailWindowName = "CardDetailWindow";
constexpr const char* MainState = "MainState";

std::string SpeedText(float speed) {
    return Format("{0}", speed);
}

/// Cuts the text before the last occurrence of a separator that occurs more than once.
void KeepOneOf(std::string& text, char separator) {
    // "1.2.3" is cut at its second dot and becomes "1.2"; a single separator is left alone.
    if (std::count(text.begin(), text.end(), separator) > 1) text.resize(text.rfind(separator));
}

}  // namespace

// The pause window.

void PauseWindowView::Describe(TypeBuilder<PauseWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(Resume), FIELD(BtnSettings), FIELD(BtnStatistics), FIELD(Home),
                                    FIELD(LearnedSkills), FIELD(BlessingSkill), FIELD(PassiveSkillWidget),
                                    FIELD(PassiveSkillContainer), FIELD(AttackText), FIELD(AttackBonusText),
                                    FIELD(HealthText), FIELD(HealthBonusText), FIELD(SpeedupCheat),
                                    FIELD(SpeedupInputField), FIELD(SpeedupUiSlider));
}

void PauseWindowView::OnCreated() {
    AWindowView::OnCreated();
    if (SpeedupCheat) SpeedupCheat->SetActive(false);
}

IFormattingManager& PauseWindowViewController::Formatting() {
    if (!formattingManager) formattingManager = CommonLocator::Get<IFormattingManager>();
    return *formattingManager;
}

Task<> PauseWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    record = info->GetData<PauseWindowParameters>();
    // An empty record stands in when the caller passes none, so Populate and the tap handlers
    // below can read it without a check.
    if (!record) record = Make<PauseWindowParameters>();
    const auto view = View();
    FireOnTap<ResumeEvent>(view->Resume);
    if (view->Home) {
        view->Home->GetSceneObject()->SetActive(!record->disableHome);
        FireOnTap<HomeEvent>(view->Home);
    }
    if (view->BtnSettings) {
        const auto onJoystick = record->OnJoystickUpdate;
        view->BtnSettings->AddEventTrigger(
            this, [this, onJoystick] { eventBuilder->FireEvent(OpenSettingsEvent(onJoystick)); });
    }
    if (view->BtnStatistics) {
        view->BtnStatistics->AddEventTrigger(this, [this] {
            DamageDoneEvent event;
            event.DamageDoneBySourceType = record->DamageDoneBySourceType;
            event.DamageReceived = record->DamageReceived;
            event.ParametersPlayerStats = record->PlayerStats;
            event.ParametersBattleTotalTime = record->BattleTotalTime;
            eventBuilder->FireEvent(event);
        });
    }
    SpeedupCheats();
    co_await Populate(record);
    co_await view->Show();
}

// Runs on the transition in and again when focus returns, so each step has to replace what an
// earlier run set up. The loader for the passive rows is made once and reused for that reason.
Task<> PauseWindowViewController::Populate(Ref<PauseWindowParameters> shown) {
    const auto view = View();
    if (view->LearnedSkills) {
        co_await view->LearnedSkills->Setup(shown->ownedAbilities, shown->ownedDetails);
        std::vector<Ref<IAbilityTree>> trees;
        for (const auto& owned : shown->ownedAbilities) trees.push_back(std::get<0>(owned));
        view->LearnedSkills->SetupButtons(trees, eventBuilder);
    }
    co_await SetupBlessing(*shown);
    SetPlayerStatsText(shown->PlayerStats);
    if (!view->PassiveSkillContainer || !view->PassiveSkillWidget) co_return;
    if (!cardLoader)
        cardLoader = UIContentLoader<PassiveSkillWidget>(view->PassiveSkillContainer, view->PassiveSkillWidget);
    std::vector<PassiveSkillWidgetInfo> rows;
    for (const auto& [tree, ids] : shown->ownedDetails) {
        if (tree && !tree->ActiveAbility) rows.push_back({ids, tree});
    }
    co_await cardLoader->Load(rows, [](Ref<PassiveSkillWidget> row, const PassiveSkillWidgetInfo& item) {
        return row->Setup(item.abilityIds, item.tree);
    });
}

Task<> PauseWindowViewController::SetupBlessing(const PauseWindowParameters& shown) {
    const auto& slot = View()->BlessingSkill;
    if (!slot) co_return;
    // When this gives no blessing, the slot is hidden and stays unfilled. Otherwise it is made
    // active before its Setup runs.
    const auto blessing = BlessingBesideTrees(shown.Blessing, shown.ownedAbilities);
    slot->GetSceneObject()->SetActive(bool(blessing));
    if (!blessing) co_return;
    // A skill of its own at its first level, of no kind that the tags name.
    co_await slot->Setup({.iconAddressable = blessing->Icon.Asset2DKey,
                          .starLevel = 1,
                          .abilityName = blessing->DisplayName,
                          .abilityType = AbilityType::None});
}

void PauseWindowViewController::SetPlayerStatsText(const PauseBasePlayerStats& stats) {
    const auto view = View();
    if (!view->AttackText || !view->AttackBonusText || !view->HealthText || !view->HealthBonusText) return;
    view->AttackText->SetText(std::to_string(stats.BaseAttack));
    view->HealthText->SetText(std::to_string(stats.BaseHealth));
    const auto bonus = [this](const Ref<Label>& label, int32_t value) {
        // A bonus of zero hides its label; a label hidden earlier is shown again when the value is
        // not zero, negative ones included.
        label->GetSceneObject()->SetActive(value != 0);
        if (value != 0) label->SetText(Formatting().FormatUnitLocalized(int64_t{value}, "", true).GetFinalString());
    };
    bonus(view->AttackBonusText, stats.BonusAttack);
    bonus(view->HealthBonusText, stats.BonusHealth);
}

float PauseWindowViewController::RoundSpeed(float value) {
    // One decimal: 1.26 becomes 12.6, then 13, then 1.3. Under the default rounding mode a half
    // goes to the even tenth, so 0.25 gives 0.2.
    return std::nearbyint(value * 10) * 0.1f;
}

std::string PauseWindowViewController::CleanSpeedText(std::string text) {
    // The cast matters: std::isdigit is undefined for a negative char, which bytes outside ASCII
    // can be.
    std::erase_if(text, [](char c) { return !(std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '.'); });
    KeepOneOf(text, ',');
    KeepOneOf(text, '.');
    const auto comma = text.find(',');
    const auto dot = text.find('.');
    if (comma != std::string::npos && dot != std::string::npos) {
        // With both kinds present the later one and what follows it go: "1.2,3" becomes "1.2".
        text.resize(std::max(comma, dot));
    } else if (comma == std::string::npos && dot == std::string::npos) {
        // Without a separator just one digit stays, so "12" becomes "1"; "12.5" pasted whole keeps
        // both digits, as it has one.
        if (text.size() > 1) text.resize(1);
    } else if ((text.front() == ',' || text.front() == '.') && text.size() > 2) {
        // A leading separator keeps one digit: ".55" becomes ".5".
        text.resize(2);
    }
    return text;
}

float PauseWindowViewController::ParseSpeed(std::string text, float min, float max) {
    std::replace(text.begin(), text.end(), '.', ',');
    // After this step both separators are dots, so "1,5" and "1.5" reach std::stof as the same
    // text.
    std::replace(text.begin(), text.end(), ',', '.');
    float value = 0;
    try {
        size_t used = 0;
        value = text.empty() ? 0 : std::stof(text, &used);
    } catch (const std::exception&) {
        // Text such as "." has no number and makes std::stof throw; it then counts as 0, which the
        // clamp lifts to `min` when that is higher.
        value = 0;
    }
    value = std::clamp(value, min, max);
    // Typed values are cut, not rounded as on the slider: 1.27 becomes 12.7, then 12, then 1.2.
    return std::trunc(value * 10) * 0.1f;
}

// Ties the slider and the text field to the frame time scale and to each other. Both are set from
// the scale read back, with Notify::No, so that a change in one does not set off the handler of
// the other.
void PauseWindowViewController::SpeedupCheats() {
    const auto view = View();
    const auto slider = view->SpeedupUiSlider;
    const auto field = view->SpeedupInputField;
    // The handlers live in the controls' own events: they hold the controls weakly, or each control would keep
    // itself and the other alive after the view is gone.
    const Weak<Slider> weakSlider = slider;
    const Weak<InputField> weakField = field;
    if (slider) {
        // Each transition in calls this method again, so old handlers are removed first; otherwise
        // they would pile up.
        slider->ValueChanged.Clear();
        slider->ValueChanged.Add(this, [weakField](float value) {
            FrameTime::SetScale(RoundSpeed(value));
            if (const auto live = weakField.Lock()) live->SetText(SpeedText(FrameTime::GetScale()), Notify::No);
        });
        if (slider->GetValue() != FrameTime::GetScale()) slider->SetValue(FrameTime::GetScale(), Notify::No);
    }
    if (!field) return;
    field->SetText(SpeedText(FrameTime::GetScale()), Notify::No);
    field->ValueChanged.Clear();
    field->EditEnded.Clear();
    // Each change is cleaned in place without a second notification, which would call this handler
    // again. The speed itself waits for the end of the edit.
    field->ValueChanged.Add(this, [weakField](const std::string& text) {
        if (const auto live = weakField.Lock()) live->SetText(CleanSpeedText(text), Notify::No);
    });
    field->EditEnded.Add(this, [weakField, weakSlider](const std::string& text) {
        const auto live = weakField.Lock();
        const auto liveSlider = weakSlider.Lock();
        // The slider's own range is preferred, so that typed speeds follow the same limits as
        // dragged ones; the constants serve when there is no slider.
        const float min = liveSlider ? liveSlider->GetMinValue() : MinSpeed;
        const float max = liveSlider ? liveSlider->GetMaxValue() : MaxSpeed;
        FrameTime::SetScale(ParseSpeed(text, min, max));
        if (live) live->SetText(SpeedText(FrameTime::GetScale()), Notify::No);
        if (liveSlider) liveSlider->SetValue(FrameTime::GetScale(), Notify::No);
    });
}

Task<> PauseWindowViewController::OnFocusGained() {
    if (HasView() && record) co_await Populate(record);
}

Task<> PauseWindowViewController::OnTransitionOut(Ref<TransitionInfo>) {
    if (!HasView()) co_return;
    const auto view = View();
    // Removed before the hide is awaited, so a tap while the window goes away finds no handler.
    // Home is optional here, Resume is not.
    view->Resume->Clicked.Clear();
    if (view->Home) view->Home->Clicked.Clear();
    co_await view->Hide();
}

void PauseWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<ResumeEvent>(this, &PauseWindow::Resume);
    events.AddListener<HomeEvent>(this, &PauseWindow::GetHome);
    events.AddListener<DamageDoneEvent>(this, &PauseWindow::DamageDone);
    events.AddListener<CardDetailEvent>(this, &PauseWindow::OpenCardDetail);
    events.AddListener<OpenSettingsEvent>(this, &PauseWindow::OpenSettings);
}

Task<> PauseWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    parameters = info->GetData<PauseWindowParameters>();
    return CompletedTask();
}

Task<> PauseWindow::OnTransitionOut(Ref<TransitionInfo> info) {
    // Leaving the battle closes the window without resuming it.
    const bool leaving = info && info->GetData<LeaveEvent>();
    // `leaving` comes from the LeaveEvent that LeaveBattleWindow::Confirm sends along to
    // MainState. On other ways out the callback runs if there is one.
    if (!leaving && parameters && parameters->CloseWindowAction) parameters->CloseWindowAction();
    return CompletedTask();
}

Task<> PauseWindow::OnFocusGained(Ref<TransitionInfo>) {
    co_await viewController->OnFocusGained();
}

void PauseWindow::Resume() {
    SwitchToPreviousCheckpoint();
}

void PauseWindow::GetHome() {
    ShowDisplayable(LeaveBattleWindowName);
}

void PauseWindow::DamageDone(const DamageDoneEvent& event) {
    // The event is copied into an object of its own, because the reference need not outlive this
    // call; BattleStatisticsViewController reads it back with GetData.
    ShowDisplayable(StatisticsWindowName, Boxed(Ref<Object>(Make<DamageDoneEvent>(event))));
}

// Looks for the tree by its id and opens the detail with that tree and its ability ids. An id that
// is not owned opens nothing, and the first match ends the search.
void PauseWindow::OpenCardDetail(const CardDetailEvent& event) {
    if (!parameters) return;
    for (const auto& [tree, ids] : parameters->ownedDetails) {
        if (!tree || tree->Id != event.TreeId) continue;
        const auto detail = Make<CardDetailParameters>();
        detail->AbilityIds = ids;
        detail->AbilityTree = tree;
        ShowDisplayable(CardDetailWindowName, Boxed(Ref<Object>(detail)));
        return;
    }
}

void PauseWindow::OpenSettings() {
    // Without parameters an empty callback goes along; calling one throws std::bad_function_call,
    // so a receiver has to test it.
    ShowDisplayable(SettingsWindow, Boxed(OpenSettingsEvent(parameters ? parameters->OnJoystickUpdate
                                                                       : std::function<void(int32_t)>{})));
}

// Leaving the battle.

void LeaveBattleView::Describe(TypeBuilder<LeaveBattleView> type) {
    type.Base<AWindowView>().Fields(FIELD(ConfirmButton), FIELD(CancelButton), FIELD(TextHeader), FIELD(TextBody));
}

Task<> LeaveBattleViewController::OnTransitionIn(Ref<TransitionInfo>) {
    const auto view = View();
    FireOnTap<LeaveEvent>(view->ConfirmButton);
    FireOnTap<CancelEvent>(view->CancelButton);
    co_await view->Show();
}

Task<> LeaveBattleViewController::OnTransitionOut(Ref<TransitionInfo>) {
    if (!HasView()) co_return;
    const auto view = View();
    view->ConfirmButton->Clicked.Clear();
    view->CancelButton->Clicked.Clear();
    co_await view->Hide();
}

void LeaveBattleWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<CancelEvent>(this, &LeaveBattleWindow::Cancel);
    events.AddListener<LeaveEvent>(this, &LeaveBattleWindow::Confirm);
}

void LeaveBattleWindow::Cancel() {
    SwitchToPreviousCheckpoint();
}

// The order is fixed: hold the choice, tell the server, then switch. The hold sits in the
// coroutine's frame, so it lasts through the wait and the switch. Without a stage service the call
// is skipped and the player still leaves.
Task<> LeaveBattleWindow::Confirm() {
    // The question is answered: "Cancel" tapped meanwhile with another finger would take it away and leave the player
    // in the pause of a stage that the server has ended.
    const auto leaving = viewController->HoldForChoice();
    // The stage client logs a failed answer; the player leaves all the same.
    if (const auto stages = CommonLocator::TryGet<IStageApi>()) co_await stages->AbandonStage();
    // The LeaveEvent in the box is what tells PauseWindow::OnTransitionOut not to run
    // CloseWindowAction.
    ShowDisplayable(MainState, Boxed(Ref<Object>(Make<LeaveEvent>())));
}

// The detail of one owned skill.

void SkillParameterDetail::Describe(TypeBuilder<SkillParameterDetail> type) {
    type.Base<Poolable>().Fields(FIELD(value), FIELD(icon));
}

Task<> SkillParameterDetail::Setup(std::string iconKey, std::string text) {
    if (value) SetLocalized(value, text);
    if (icon) co_await icon->SetImage(iconKey);
}

void CardDetailView::Describe(TypeBuilder<CardDetailView> type) {
    type.Base<AWindowView>().Fields(FIELD(ReturnButton), FIELD(AbilityIcon), FIELD(Background), FIELD(Name),
                                    FIELD(raritySettings), FIELD(Stars), FIELD(SkillContainer), FIELD(ParameterPrefab),
                                    FIELD(AbilityTypeText), FIELD(SkillTag), FIELD(AbilityTagSettings));
}

// Groups the definitions behind the ids by upgrade type and, as a side effect, sets
// `evolvedAbility`, which the transition in reads afterwards for stars, name and background. Ids
// without a definition are skipped. A group exists only once it has a member, so its front can be
// read.
OrderedMap<std::string, std::vector<Ref<IAbilityDefinition>>> CardDetailViewController::ExtractAbilities(
    const std::optional<std::vector<int32_t>>& ids) {
    evolvedAbility = nullptr;
    OrderedMap<std::string, std::vector<Ref<IAbilityDefinition>>> groups;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!ids || !content) return groups;
    for (const int32_t id : *ids) {
        const auto definition = content->Find<IAbilityDefinition>(id);
        if (!definition) continue;
        const bool evolution = definition->Rarity == AbilityRarity::Evolution;
        // If several evolutions are among the ids, the last one in the list stays.
        if (evolution) evolvedAbility = definition;
        if (definition->UpgradeType.empty() || Text::ToLower(definition->UpgradeType) == "unlock" || evolution)
            continue;
        groups[definition->UpgradeType].push_back(definition);
    }
    return groups;
}

std::string CardDetailViewController::GetAbilityValue(int32_t sum, const IAbilityDefinition& ability) {
    return PassiveSkillWidget::GetValue(sum, ability);
}

Task<> CardDetailViewController::SetupTag(Tarnwick::AbilityType type) {
    const auto view = View();
    const SingleTagDefinition* tag = view->AbilityTagSettings ? view->AbilityTagSettings->Find(type) : nullptr;
    if (!tag) {
        // Without a definition for the kind the tag is hidden, which also clears away one from an
        // earlier card.
        SetActive(view->SkillTag, false);
        co_return;
    }
    if (view->AbilityTypeText) SetLocalized(view->AbilityTypeText, ToLocalized(tag->TypeName));
    if (!view->SkillTag) co_return;
    co_await view->SkillTag->SetImage(tag->BackgroundAddressable);
    SetActive(view->SkillTag, true);
}

Task<> CardDetailViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto view = View();
    // Hidden while it is filled and shown at the end, because the steps between wait for images.
    co_await view->Hide();
    view->ReturnButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(ReturnEvent{}); });
    const auto detail = info->GetData<CardDetailParameters>();
    const auto ids = detail ? detail->AbilityIds : std::nullopt;
    const auto groups = ExtractAbilities(ids);

    if (!cardLoader && view->SkillContainer && view->ParameterPrefab)
        cardLoader = UIContentLoader<SkillParameterDetail>(view->SkillContainer, view->ParameterPrefab);
    if (cardLoader) {
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& [type, members] : groups) {
            int32_t sum = 0;
            // One line stands for a group: members with leading numbers 10 and 15 give 25, shown
            // with the first member's icon and format.
            for (const auto& member : members) sum += PassiveSkillWidget::LeadingNumber(member->StatsValue);
            lines.emplace_back(members.front()->Icon.Asset2DKey, GetAbilityValue(sum, *members.front()));
        }
        co_await cardLoader->Load(lines, [](Ref<SkillParameterDetail> line, const auto& item) {
            return line->Setup(item.first, item.second);
        });
    }
    // An evolution is an id but not a star: three ids with one evolution give 2. Without ids the
    // count is 1.
    const int32_t stars = (ids ? int32_t(ids->size()) : 1) - (evolvedAbility ? 1 : 0);
    if (view->Stars) co_await view->Stars->ShowStars(stars);

    const auto content = CommonLocator::TryGet<IVersionContent>();
    const int32_t firstId = ids && !ids->empty() ? ids->front() : 0;
    // The first ability in the list decides whether name, icon and background are set; an
    // evolution then takes its place in them.
    if (const auto first = content ? content->Find<IAbilityDefinition>(firstId) : nullptr) {
        const auto& shown = evolvedAbility ? evolvedAbility : first;
        if (view->Name) SetLocalized(view->Name, ToLocalized(shown->DisplayName));
        if (view->AbilityIcon) co_await view->AbilityIcon->SetImage(shown->Icon.Asset2DKey);
        // Cards without an evolution share the setting for Rare, whatever the rarity of the
        // ability itself.
        const auto rarity = evolvedAbility ? AbilityRarity::Evolution : AbilityRarity::Rare;
        const SingleCardRaritySetting* setting = view->raritySettings ? view->raritySettings->Find(rarity) : nullptr;
        if (setting && view->Background) co_await view->Background->SetImage(setting->BackgroundAddressable);
    }
    if (detail && detail->AbilityTree) co_await SetupTag(detail->AbilityTree->AbilityType);
    co_await view->Show();
}

void CardDetailWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<ReturnEvent>(this, [this] { SwitchToPreviousCheckpoint(); });
}

void RegisterPauseWindows() {
    // The statistics window is registered here as well, since its own source file has no
    // registration.
    RegisterTypes<PauseWindowView, LeaveBattleView, SkillParameterDetail, CardDetailView, DamageDoneWidget,
                  BattleStatisticsWindowView>();
    DeclareWindow<BattleStatisticsState>();
    DeclareWindow<PauseWindow>();
    DeclareWindow<LeaveBattleWindow>();
    DeclareWindow<CardDetailWindow>();
}

}  // namespace Tarnwick
