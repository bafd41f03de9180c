/*
 * Hands the tutorial's types to RegisterTypes in two batches, first the manager, the modules and
 * the types they work with, then the commands that blocks are built from. No tutorial object is
 * created or started here.
 */
#include "ui/tutorial/Module.h"

#include "runtime/TypeInfo.h"
#include "ui/tutorial/BuiltInCommands.h"
#include "ui/tutorial/ButtonsLocking.h"
#include "ui/tutorial/CodeInput.h"
#include "ui/tutorial/UiLayer.h"

namespace Quorvel {

void RegisterTutorial() {
    using namespace Ftue;
    RegisterTypes<FtueManager, FtueLayerInstance, UiLayerModule, PointerModule, PointerAnchorRef, Pointer,
                  PointerSettings, RedirectLayerButtonsLockingModule, LinkedButton, NarrativeModule, NarrativeLayer,
                  NarrativeSequenceSo, TextCheatInputModule, GuiCheatInputModule>();
    RegisterTypes<ShowPointerCommand, HidePointerCommand, SetBlockingLayerActive, UnblockAllCommand,
                  SetGameObjectActiveCommand, WaitForButtonClickCommand, ShowPointerAndWaitForClick, WaitSecondsCommand,
                  WaitWithBlockLayer, PlayNarrativeCommand>();
}

}  // namespace Quorvel
