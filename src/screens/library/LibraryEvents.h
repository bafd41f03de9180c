// What the library screen and its detail windows hand each other: the events of their buttons and the transition data
// of the windows.
#pragma once

#include "game_logic/data_library/shared/LibraryRecords.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class UIButton;
}

namespace Tarnwick {

using namespace Quorvel;

class LibraryRecordWidget;
class TopBarController;

/// A tile of the library was tapped.
struct OpenLibraryDetailEvent : AbstractEvent {
    Ref<LibraryRecordWidget> widget;
};

/// What the enemy window needs to refresh the library's top bar once a bounty's reward has flown in.
struct CollectAnimationParameters final : Object {
    Ref<TopBarController> TopBar;
};

/// The skill window's data: the skill record, and which tab is shown. The window keeps `ShowSkill` up to date.
struct LibrarySkillDetailParameters final : Object {
    LibrarySkillDetailParameters(Ref<ILibraryRecordDefinition> skill, bool showSkill)
        : Skill(std::move(skill)), ShowSkill(showSkill) {}

    const Ref<ILibraryRecordDefinition> Skill;
    bool ShowSkill = true;
};

/// The enemy window's data.
struct OpenEnemyDetailEvent final : Object {
    OpenEnemyDetailEvent(Ref<ILibraryRecordDefinition> definition, Ref<CollectAnimationParameters> parameters)
        : LibraryRecordDefinition(std::move(definition)), CollectAnimationParameters(std::move(parameters)) {}

    Ref<ILibraryRecordDefinition> LibraryRecordDefinition;
    Ref<Tarnwick::CollectAnimationParameters> CollectAnimationParameters;
};

/// The enemy window's claim button; the reward flies from it.
struct ClaimBountyEvent : AbstractEvent {
    Ref<UIButton> ClaimButton;
};

}  // namespace Tarnwick
