/*
 * Registers the tutorial's logic module, block script, commands and scene components with the
 * runtime, and gives the locator a factory for the analytics hub manager.
 */
#include "game/tutorial/Module.h"

#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/tutorial/FtueLogicModule.h"
#include "game/tutorial/GameCommands.h"
#include "game/tutorial/TimelineComponents.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterGameTutorial() {
    using namespace Ftue;
    // AWindowWait is not listed: it has no Describe and its constructors are protected, so its
    // subclasses are registered instead.
    RegisterTypes<FtueLogicModule, TutorialBlockScript, ScrollToSection, WaitForTransitionIn,
                  WaitForTransitionInFinished, WaitForTransitionOut, WaitForFocusGainedFinished,
                  WaitForPurchaseComplete, WaitUntilWindowIsNotActive, LogAnalyticsEvent, ShowPointerOnActualGrave>();
    RegisterTypes<UpScaleOnAwake, PlayTimelineOnSpace>();
    CommonLocator::TryRegister<IAnalyticsHubManager>([] { return Make<AnalyticsHubManager>(); });
}

}  // namespace Tarnwick
