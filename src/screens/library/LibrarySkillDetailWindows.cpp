/*
 * Fills and animates two detail windows for skill records: one with a skill tab and an evolution
 * tab, and a simpler one with a title, text and picture. Both controllers take the same course on
 * the way in: wire the buttons, read the transition data, fill the view, and only then show it and
 * play the appearance. In the tabbed window, the choice of tab lives in the parameters object that
 * came with the transition, so a tap changes that flag and runs the filling again. The tab fillers
 * write texts at once but hand their picture loads back as tasks, which the caller awaits before
 * it swaps the tabs.
 */
#include "screens/library/LibrarySkillDetailWindows.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

/// The key's translation; an empty text for a blank key.
void WriteKey(const Ref<Label>& label, std::string_view key) {
    if (!label) return;
    // The label is emptied explicitly because the same view is filled more than once; skipping the
    // write would leave the text of an earlier filling.
    if (Text::IsBlank(key)) {
        label->SetText({});
    } else {
        SetLocalized(label, LocalizationExtensions::ToLocalized(key));
    }
}

// Replaces the whole colour, not just its alpha: the label becomes white at the given opacity, and
// a tint it had before is lost.
void SetAlpha(const Ref<Label>& label, float alpha) {
    if (label) label->SetColor(Color(1, 1, 1, alpha));
}

// Both windows' controllers live in this file; each reports under its own name.
constexpr LogSite SkillPopulateSite{"Populate", "LibrarySkillDetailWindowController"};
constexpr LogSite SimplePopulateSite{"Populate", "LibrarySimpleDetailWindowController"};
// Used by SkillAbility, which is a free function and reports under the controller's name.
constexpr LogSite SkillTabSite{"PopulateSkillTab", "LibrarySkillDetailWindowController"};

}  // namespace

// The ability that stands for a skill: its primary ability if that resolves, else the first one of
// its ability tree. Later abilities of the tree are not tried, so a tree whose first entry does
// not resolve gives null even if its second would. Null is logged here, and callers have to cope
// with it.
Ref<IAbilityDefinition> SkillAbility(const ILibraryRecordDefinition& definition, const LibraryRecordSkill& skill) {
    if (const auto primary = skill.PrimaryAbility.GetOrDefault()) return primary;
    const auto tree = skill.Ability.GetOrDefault();
    if (tree && !tree->Abilities.empty()) {
        if (const auto first = tree->Abilities.front().GetOrDefault()) return first;
    }
    Log::Error("Primary Ability not set for library skill record " + definition.Name, {}, {}, SkillTabSite);
    return nullptr;
}

void LibrarySkillDetailWindowView::EvolutionInfoBlock::Describe(TypeBuilder<EvolutionInfoBlock> type) {
    type.Fields(FIELD(block), FIELD(image), FIELD(title), FIELD(description));
}

void LibrarySkillDetailWindowView::Describe(TypeBuilder<LibrarySkillDetailWindowView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(CloseButton), FIELD(CanvasGroup), FIELD(Content), FIELD(Title), FIELD(Description),
        FIELD(AttackTypeBlock), FIELD(AttackType), FIELD(MainImage), FIELD(SkillTabButton), FIELD(EvolutionTabButton),
        FIELD(SkillTabLabel), FIELD(EvolutionTabLabel), FIELD(SkillTab), FIELD(EvolutionTab), FIELD(SkillTabArea),
        FIELD(EvoTabArea), FIELD(SkillDescriptionArea), FIELD(AbilityDescriptionWidget), FIELD(Evolutions));
}

void LibrarySkillDetailWindowView::OnCreated() {
    AWindowView::OnCreated();
    // Starts the content transparent, so that nothing is seen until AppearDetailWindow is given
    // this same group.
    if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

Task<> LibrarySkillDetailWindowController::OnTransitionIn(Ref<TransitionInfo> info) {
    // Holds the controller for as long as the coroutine lives; without it, the last outside
    // reference could go during a wait and the members used afterwards would dangle.
    const Ref<LibrarySkillDetailWindowController> self(this);
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    // Made once and kept for later openings. It has to exist before Populate runs, because the
    // skill tab leaves out the upgrade lines when there is no loader.
    if (!skillDescriptionLoader && view->SkillDescriptionArea) {
        if (view->AbilityDescriptionWidget) view->AbilityDescriptionWidget->GetSceneObject()->SetActive(false);
        skillDescriptionLoader = UIContentLoader<LibraryAbilityDescriptionWidget>(view->SkillDescriptionArea,
                                                                                  view->AbilityDescriptionWidget);
    }
    FireOnTap(view->CloseButton, GoBackEvent{});
    // The handlers are added under this controller as owner, which is how OnTransitionOut finds
    // them again. A tap does not wait for the switch to finish.
    if (view->SkillTabButton) view->SkillTabButton->Clicked.Add(this, [this] { SwitchTab(true).Forget(); });
    if (view->EvolutionTabButton) view->EvolutionTabButton->Clicked.Add(this, [this] { SwitchTab(false).Forget(); });

    parameters = info ? info->GetData<LibrarySkillDetailParameters>() : nullptr;
    const auto skill = parameters ? parameters->Skill : nullptr;
    SetAlpha(view->SkillTabLabel, skill ? 1.f : 0.5f);
    const auto data = skill ? As<LibraryRecordSkill>(skill->Data) : nullptr;
    const auto tree = data ? data->Ability.GetOrDefault() : nullptr;
    // Stays false without parameters, for a record whose data is no skill, and for a tree with no
    // evolutions. SwitchTab depends on it, and the half-faded label tells the player the same.
    evolutionsExist = tree && !tree->Evolutions.empty();
    SetAlpha(view->EvolutionTabLabel, evolutionsExist ? 1.f : 0.5f);
    // Awaited before Show, so that the window appears with its texts and picture in place.
    if (skill) co_await Populate(skill);

    co_await view->Show();
    co_await AppearDetailWindow(view->Content, view->CanvasGroup);
    TransitionInFinished();
}

Task<> LibrarySkillDetailWindowController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<LibrarySkillDetailWindowController> self(this);
    if (HasView()) {
        // Done before the first wait, so that a tap during the closing animation can no longer
        // start a switch.
        for (const auto& button : {View()->SkillTabButton, View()->EvolutionTabButton}) {
            if (button) button->Clicked.RemoveAll(this);
        }
    }
    co_await WindowControllerBase::OnTransitionOut(info);
    // Asked again because the view may have gone during the wait above.
    if (!HasView()) co_return;
    co_await DisappearDetailWindow(View()->Content, View()->CanvasGroup);
    co_await View()->Hide();
}

Task<> LibrarySkillDetailWindowController::SwitchTab(bool showSkillTab) {
    const Ref<LibrarySkillDetailWindowController> self(this);
    // Tapping the tab already shown does nothing, and without evolutions the window stays on the
    // tab it opened with.
    if (!parameters || parameters->ShowSkill == showSkillTab || !evolutionsExist) co_return;
    // Set before the wait, so that a second tap on the same tab during loading returns at the
    // check above. Whoever holds the parameters object sees the new choice too.
    parameters->ShowSkill = showSkillTab;
    co_await Populate(parameters->Skill);
}

Task<> LibrarySkillDetailWindowController::Populate(Ref<ILibraryRecordDefinition> definition) {
    const Ref<LibrarySkillDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (!view || !definition || !parameters) co_return;
    const auto skill = As<LibraryRecordSkill>(definition->Data);
    if (!skill) {
        Log::Error("Unsupported library record type used for LibrarySkillDetailWindow", {}, {}, SkillPopulateSite);
        if (view->MainImage) view->MainImage->GetSceneObject()->SetActive(false);
        co_return;
    }
    std::vector<Task<>> tasks;
    // Copied before the wait, since a tap may change the shared flag meanwhile; the tab this run
    // reveals is then the one it filled.
    const bool showSkill = parameters->ShowSkill;
    if (showSkill) {
        PopulateSkillTab(*definition, *skill, tasks);
    } else {
        PopulateEvoTab(*definition, *skill, tasks);
    }
    // The tabs are swapped only once the pictures are loaded, so the former tab stays up until
    // then.
    co_await WhenAll(std::move(tasks));
    SetActive(view->EvolutionTab, !showSkill);
    SetActive(view->EvoTabArea, !showSkill);
    SetActive(view->SkillTab, showSkill);
    SetActive(view->SkillTabArea, showSkill);
}

// Runs without waiting: texts are written directly, and the picture load goes into `tasks` for
// Populate to await.
void LibrarySkillDetailWindowController::PopulateSkillTab(const ILibraryRecordDefinition& definition,
                                                          const LibraryRecordSkill& skill, std::vector<Task<>>& tasks) {
    const auto view = View();
    const auto ability = SkillAbility(definition, skill);
    SetActive(view->AttackTypeBlock, !Text::IsBlank(skill.AttackType));
    // A blank display name is no name: the ability's is shown instead.
    if (!Text::IsBlank(definition.OptionalDisplayName)) {
        WriteKey(view->Title, definition.OptionalDisplayName);
    } else {
        WriteKey(view->Title, ability ? ability->DisplayName : std::string());
    }
    WriteKey(view->Description, definition.Description);
    WriteKey(view->AttackType, skill.AttackType);
    if (view->MainImage) {
        if (ability) {
            tasks.push_back(view->MainImage->SetImage(ability->Icon.Asset2DKey));
        } else {
            view->MainImage->Clear();
        }
    }
    if (!skillDescriptionLoader) return;
    // References that do not resolve are dropped, so no line is set from null: three upgrades with
    // one unresolved give two lines.
    std::vector<Ref<ILibraryAbilityUpgradeDefinition>> upgrades;
    for (const auto& upgrade : skill.AbilityUpgrades) {
        if (const auto found = upgrade.GetOrDefault()) upgrades.push_back(found);
    }
    // Not added to `tasks`, so the tab can be revealed before its upgrade lines are ready.
    skillDescriptionLoader
        .Load(upgrades, [](Ref<LibraryAbilityDescriptionWidget> line,
                           const Ref<ILibraryAbilityUpgradeDefinition>& upgrade) { return line->Set(upgrade); })
        .Forget();
}

void LibrarySkillDetailWindowController::PopulateEvoTab(const ILibraryRecordDefinition& definition,
                                                        const LibraryRecordSkill& skill, std::vector<Task<>>& tasks) {
    const auto view = View();
    const auto tree = skill.Ability.GetOrDefault();
    const auto library = CommonLocator::TryGet<IDataLibraryApi>();
    if (!library) return;
    const auto evolutions = library->GetEvolutionsOfSkill(definition);
    // A missing tree counts as zero evolutions, which hides the blocks altogether. With three
    // blocks, two evolution records and one evolution in the tree, only block 0 is shown.
    const size_t treeEvolutions = tree ? tree->Evolutions.size() : 0;
    for (size_t i = 0; i < view->Evolutions.size(); ++i) {
        auto& block = view->Evolutions[i];
        // Blocks beyond the records, or beyond the tree's evolutions, stay hidden.
        if (i >= evolutions.size() || i >= treeEvolutions) {
            SetActive(block.block, false);
            continue;
        }
        SetActive(block.block, true);
        Ref<ILibraryRecord> record;
        // An evolution counts as met only if the player has a record of it and its state is not
        // Unknown.
        const bool met = library->TryGetWithDefinition(*evolutions[i], record) && record &&
                         record->RecordState != LibraryRecordState::Unknown;
        const auto evolution = met ? As<LibraryRecordSkill>(evolutions[i]->Data) : nullptr;
        // Takes the primary ability alone, without SkillAbility's fallback to the tree. An
        // evolution that is met but has no primary ability therefore looks the same as an unmet
        // one: the lock picture and no texts.
        const auto ability = evolution ? evolution->PrimaryAbility.GetOrDefault() : nullptr;
        if (ability) {
            if (block.image) tasks.push_back(block.image->SetImage(ability->Icon.Asset2DKey));
            WriteKey(block.description, ability->Description);
            WriteKey(block.title, ability->DisplayName);
        } else {
            if (block.title) block.title->SetText({});
            if (block.description) block.description->SetText({});
            if (block.image) tasks.push_back(block.image->SetImage(std::string(LibraryLockImage)));
        }
    }
}

void LibrarySimpleDetailWindowView::Describe(TypeBuilder<LibrarySimpleDetailWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(CloseButton), FIELD(CanvasGroup), FIELD(Content), FIELD(Title),
                                    FIELD(Description), FIELD(MainImage));
}

void LibrarySimpleDetailWindowView::OnCreated() {
    AWindowView::OnCreated();
    if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

Task<> LibrarySimpleDetailWindowController::OnTransitionIn(Ref<TransitionInfo> info) {
    const Ref<LibrarySimpleDetailWindowController> self(this);
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    FireOnTap(view->CloseButton, GoBackEvent{});
    // Here the transition data is the record definition itself, not a parameters object. Without
    // one the window still opens, just unfilled.
    if (const auto definition = info ? info->GetData<ILibraryRecordDefinition>() : nullptr)
        co_await Populate(definition);
    co_await view->Show();
    co_await AppearDetailWindow(view->Content, view->CanvasGroup);
    TransitionInFinished();
}

Task<> LibrarySimpleDetailWindowController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<LibrarySimpleDetailWindowController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    if (!HasView()) co_return;
    co_await DisappearDetailWindow(View()->Content, View()->CanvasGroup);
    co_await View()->Hide();
}

Task<> LibrarySimpleDetailWindowController::Populate(Ref<ILibraryRecordDefinition> definition) {
    const Ref<LibrarySimpleDetailWindowController> self(this);
    const auto view = EnsuredView();
    if (!view || !definition) co_return;
    // Written before the type check, so a record that is no skill still shows its description,
    // though its picture is hidden.
    WriteKey(view->Description, definition->Description);
    const auto skill = As<LibraryRecordSkill>(definition->Data);
    if (!skill) {
        Log::Error("Unsupported library record type used for LibrarySimpleDetailWindow", {}, {}, SimplePopulateSite);
        if (view->MainImage) view->MainImage->GetSceneObject()->SetActive(false);
        co_return;
    }
    const auto tree = skill->Ability.GetOrDefault();
    // Only the tree's first ability is considered; unlike in the tabbed window, the record's
    // primary ability plays no part.
    const auto ability = tree && !tree->Abilities.empty() ? tree->Abilities.front().GetOrDefault() : nullptr;
    // The title is a text that players read: the record's own name, else the ability's display name.
    if (!Text::IsBlank(definition->OptionalDisplayName)) {
        WriteKey(view->Title, definition->OptionalDisplayName);
    } else {
        WriteKey(view->Title, ability ? ability->DisplayName : std::string());
    }
    // By now the title is settled: the record's own name if it has one, else blank. Only the
    // picture is left to clear.
    if (!ability) {
        Log::Error("The ability tree of library record " + definition->Name + " has no ability", {}, {},
                   SimplePopulateSite);
        if (view->MainImage) view->MainImage->Clear();
        co_return;
    }
    if (view->MainImage) {
        co_await view->MainImage->SetImage(ability->Icon.Asset2DKey);
        // Switched on after the load, which also undoes the hiding done above for a record of
        // another type.
        view->MainImage->GetSceneObject()->SetActive(true);
    }
}

void RegisterLibrarySkillDetailWindows() {
    // The nested block is registered beside the views because the tabbed view's Evolutions field
    // is made of such blocks.
    RegisterTypes<LibrarySkillDetailWindowView::EvolutionInfoBlock, LibrarySkillDetailWindowView,
                  LibrarySimpleDetailWindowView>();
    DeclareWindow<LibrarySkillDetailWindow>();
    DeclareWindow<LibrarySimpleDetailWindow>();
}

}  // namespace Tarnwick
