/*
 * Hands the element types to the type registry in one call. AProgressBar is abstract and is not in
 * the list; ProgressBar and ProgressBarIcon name it as their base when they describe themselves.
 */
#include "ui/elements/Module.h"

#include "runtime/TypeInfo.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/IconButtons.h"
#include "ui/elements/ProgressBars.h"
#include "ui/elements/Widgets.h"

namespace Quorvel {

void RegisterInterfaceElements() {
    RegisterTypes<ActionRegister, DialogManager, UIButton, UIToggleButton, DisableableImage, DisableableRichText,
                  UIAddressableImage, UIIconStrokeGroup, UIIconButton, UIIconStrokeButton, UIIconStrokeAmountButton,
                  UIIconStrokeSectionsButton, ValueWidget, WidgetIconLeft, WidgetIconTop, TextWidgetIconTop, TimerGroup,
                  TimerGroupIcon, ProgressBar, ProgressBarIcon, Segment, ProgressBarSegment>();
}

}  // namespace Quorvel
