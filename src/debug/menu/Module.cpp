#include "debug/menu/Module.h"

#include "debug/menu/DebugSection.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterDebugMenu() {
    RegisterTypes<BaseDebugSectionView, DebugLabelView, DebugSectionButton, DebugEmptyView, DebugSettingsView,
                  DebugSafeArea>();
}

}  // namespace Quorvel
