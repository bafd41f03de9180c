// Small tables that only the client reads: loading tips and info dialogs.
#pragma once

#include <string>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct LoadingTipDefinition : VersionContentDefinition {
    std::string Text;
    Asset2DKeyDefinition OptionalImage;
    Ref<IRequirement> DisplayRequirement;

    static void Describe(TypeBuilder<LoadingTipDefinition> type);
};

using ILoadingTipDefinition = LoadingTipDefinition;

enum class InfoType { Popup, Small };
ENUM_NAMES(InfoType, Popup, Small);

struct InfoDefinition : VersionContentDefinition {
    InfoType InfoType{};
    std::string Title;
    std::string Subtitle;
    std::string Body;
    float AutoHideTime = 0;  // In seconds; 0 or less keeps the dialog open.
    Asset2DKeyDefinition Image;
    std::string VideoUrl;
    std::string VideoAddressableKey;  // Takes precedence over the address.

    static void Describe(TypeBuilder<InfoDefinition> type);
};

using IInfoDefinition = InfoDefinition;

void RegisterClientDefinitions();

}  // namespace Tarnwick
