#include "ui/utilities/Module.h"

#include "runtime/TypeInfo.h"
#include "ui/utilities/ShineEffects.h"
#include "ui/utilities/SmallWidgets.h"
#include "ui/utilities/TransitionLayers.h"

namespace Quorvel {

void RegisterInterfaceUtilities() {
    RegisterTransitionLayers();
    RegisterTypes<UIShineEffectPreset, UIShineEffect, UIShinyPreset, UIShinyPresetLink, UIShadowPreset,
                  UIShadowPresetLink>();
    RegisterTypes<LocalizationHorizontalLayoutReverser, RedirectedSelectable, DisablableSwitch,
                  UIDisableableMaterialChanger, MultiImageTargetGraphics>();
}

}  // namespace Quorvel
