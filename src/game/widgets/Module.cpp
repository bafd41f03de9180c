/*
 * Makes the shared widgets known to the runtime's type system, in groups of related types. The
 * functions of PurchaseEffect need no entry, as they belong to no type.
 */
#include "game/widgets/Module.h"

#include "game/widgets/BottomBar.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/GearItemWidget.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game/widgets/PowerLevelWidget.h"
#include "game/widgets/RewardArea.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/RewardWindows.h"
#include "game/widgets/RuneOutlineWidget.h"
#include "game/widgets/ShopTimer.h"
#include "game/widgets/TierBonusLabelWidget.h"
#include "game/widgets/TimerView.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/UIAdButton.h"
#include "game/widgets/UIPriceButton.h"
#include "game/widgets/UpgradesTabPanel.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// The types are template arguments, so a widget added to a group also needs its header included
// above. Helper types that are not widgets themselves, such as the nested settings of UISettings,
// are listed along with the types they belong to.
void RegisterGameWidgets() {
    // IconProgressBarVisual and RadialImageSlider share a header but are separate types, so each
    // has its own entry.
    RegisterTypes<TopBarController::OptionalCurrency, TopBarController, IconProgressBarVisual, RadialImageSlider,
                  PowerLevelWidget>();
    RegisterTypes<AdGameContext, AdFreeComponent, UIAdButton, UIInterstitialAdPlayer, RewardItemWidget,
                  UIPriceButton>();
    RegisterTypes<TwoStateWidget, LockableTabButton, TabSwitcher, UnlockingHandler, Delimiter, MenuButton,
                  BottomBarController, TimerView>();
    RegisterTypes<SoftCurrencyFormatter, CurrencyWidget, CurrencyOwnedWidget, CurrenciesWidget,
                  CurrencyCostWithOwnedWidget, UICurrencySlider>();
    RegisterTypes<UpdatableCounter, CollectionParticleAttractor, CollectionTarget, CollectionEffect,
                  CurrencyCollectionEffect, XpCollectionEffect, ParticleSystemStopCallback>();
    RegisterTypes<UISettings::TierSettings, UISettings::SlotSettings, UISettings, GearItemWidget, SlotGearItemWidget,
                  SlotIconWidget, MergingGearItemWrapper, GearCategoryGroupWidget, GearBonusBlockWidget,
                  StatBlockWidget, TierBonusLabelWidget>();
    RegisterTypes<RuneOutlineWidget, RewardImageOverride, RewardImageOverrides, SimpleRewardWidget, RewardArea>();
    // The reward windows have a registration function of their own, so this list does not name
    // them.
    RegisterRewardWindows();
    RegisterTypes<ShopTimerUnitView, ShopTimerView, SingleLineTimer, ShopTimer, ShopLayoutBlock>();
    RegisterTypes<UpgradesTabPanel>();
}

}  // namespace Tarnwick
