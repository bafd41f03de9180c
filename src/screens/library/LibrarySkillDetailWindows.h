// The two skill windows of the library. The skill window shows a weapon, minion or hex record in two tabs: the skill
// with its upgrades, and its evolutions, each shown once the player has met it. The simple window shows a passive: a
// name, a description and an icon.
#pragma once

#include <vector>

#include "screens/library/LibraryEvents.h"
#include "screens/library/LibraryWidgets.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class CanvasGroup;
class Label;
}  // namespace Quorvel

namespace Tarnwick {

class LibrarySkillDetailWindowView final : public AWindowView {
public:
    struct EvolutionInfoBlock {
        static void Describe(TypeBuilder<EvolutionInfoBlock> type);

        Ref<SceneObject> block;
        Ref<UIAddressableImage> image;
        Ref<Label> title;
        Ref<Label> description;
    };

    static void Describe(TypeBuilder<LibrarySkillDetailWindowView> type);

    Ref<UIButton> CloseButton;
    Ref<CanvasGroup> CanvasGroup;
    Ref<Transform> Content;
    Ref<Label> Title;
    Ref<Label> Description;
    Ref<SceneObject> AttackTypeBlock;
    Ref<Label> AttackType;
    Ref<UIAddressableImage> MainImage;
    Ref<UIButton> SkillTabButton;
    Ref<UIButton> EvolutionTabButton;
    Ref<Label> SkillTabLabel;
    Ref<Label> EvolutionTabLabel;
    Ref<SceneObject> SkillTab;
    Ref<SceneObject> EvolutionTab;
    Ref<SceneObject> SkillTabArea;
    Ref<SceneObject> EvoTabArea;
    Ref<Transform> SkillDescriptionArea;
    Ref<LibraryAbilityDescriptionWidget> AbilityDescriptionWidget;
    std::vector<EvolutionInfoBlock> Evolutions;

protected:
    void OnCreated() override;
};

class LibrarySkillDetailWindowController final : public AWindowViewController<LibrarySkillDetailWindowView> {
public:
    std::string OnGetViewKey() const override { return "LibrarySkillDetailView"; }

    Task<> SwitchTab(bool showSkillTab);
    Task<> Populate(Ref<ILibraryRecordDefinition> definition);
    void PopulateSkillTab(const ILibraryRecordDefinition& definition, const LibraryRecordSkill& skill,
                          std::vector<Task<>>& tasks);
    void PopulateEvoTab(const ILibraryRecordDefinition& definition, const LibraryRecordSkill& skill,
                        std::vector<Task<>>& tasks);

    const Ref<LibrarySkillDetailParameters>& Parameters() const { return parameters; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Ref<LibrarySkillDetailParameters> parameters;
    UIContentLoader<LibraryAbilityDescriptionWidget> skillDescriptionLoader;
    bool evolutionsExist = false;
};

class LibrarySkillDetailWindow final : public ClosableDisplayable<LibrarySkillDetailWindowController> {};

class LibrarySimpleDetailWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<LibrarySimpleDetailWindowView> type);

    Ref<UIButton> CloseButton;
    Ref<CanvasGroup> CanvasGroup;
    Ref<Transform> Content;
    Ref<Label> Title;
    Ref<Label> Description;
    Ref<UIAddressableImage> MainImage;

protected:
    void OnCreated() override;
};

class LibrarySimpleDetailWindowController final : public AWindowViewController<LibrarySimpleDetailWindowView> {
public:
    std::string OnGetViewKey() const override { return "LibrarySimpleDetailView"; }

    Task<> Populate(Ref<ILibraryRecordDefinition> definition);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class LibrarySimpleDetailWindow final : public ClosableDisplayable<LibrarySimpleDetailWindowController> {};

/// The ability that stands for a skill record: its primary ability, else the first ability of its tree. None when
/// neither resolves, with the error logged under the skill tab's filling, which asks for it.
Ref<IAbilityDefinition> SkillAbility(const ILibraryRecordDefinition& definition, const LibraryRecordSkill& skill);

void RegisterLibrarySkillDetailWindows();

}  // namespace Tarnwick
