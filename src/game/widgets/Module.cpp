#include "game/widgets/Module.h"

#include "game/widgets/BottomBar.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game/widgets/PowerLevelWidget.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/TimerView.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/UIAdButton.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterGameWidgets() {
    RegisterTypes<TopBarController, IconProgressBarVisual, RadialImageSlider, PowerLevelWidget>();
    RegisterTypes<AdGameContext, AdFreeComponent, UIAdButton, RewardItemWidget>();
    RegisterTypes<TwoStateWidget, LockableTabButton, TabSwitcher, UnlockingHandler, Delimiter, MenuButton,
                  BottomBarController, TimerView>();
}

}  // namespace Tarnwick
