/*
 * Registers the debug menu's types with the runtime through a single function, in groups that
 * roughly follow the headers they come from.
 */
#include "debug/menu/Module.h"

#include "debug/menu/AlwaysOnTop.h"
#include "debug/menu/DebugConsole.h"
#include "debug/menu/DebugInfoViews.h"
#include "debug/menu/DebugMenuController.h"
#include "debug/menu/DebugMenuPassView.h"
#include "debug/menu/DebugMenuViewController.h"
#include "debug/menu/DebugSection.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterDebugMenu() {
    RegisterTypes<DebugSectionModel, DebugAOTElementModel, MenuSection>();
    // DebugEmptyView and DebugSettingsView name BaseDebugSectionView as their base in Describe,
    // and it is listed ahead of them. The interfaces IDebugSectionView and IDebugSectionButton
    // have no Describe and are not listed.
    RegisterTypes<BaseDebugSectionView, DebugLabelView, DebugSectionButton, DebugEmptyView, DebugSettingsView,
                  DebugSafeArea>();
    RegisterTypes<DebugMenuController, BaseDebugMenuEntrySequenceHandler, FiveFingersEntrySequenceHandler,
                  CustomButtonSequenceHandler, CustomKeyboardSequenceHandler, CustomSequenceHandler, DebugMenu,
                  DebugMenuAlwaysOnTopView>();
    RegisterTypes<BaseDebugMenuPasswordView, DebugMenuPasswordView, DebugMenuPinView, DebugMenuViewController>();
    RegisterTypes<BaseScrollCellView, DebugLogCellView, DebugLogScroller, DebugConsoleView>();
    RegisterTypes<BaseDebugInfoView, DebugApplicationInfoView, DebugBuildInfoView, DebugSystemInfoView>();
    RegisterTypes<BaseAOTView, AOTFpsView, DebugAOTView>();
}

}  // namespace Quorvel
