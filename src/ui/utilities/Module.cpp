/*
 * Registers the interface utilities' behaviours and preset assets with the runtime in a single
 * call, handing over to the transition layers and the interface checks for the types that they
 * register themselves.
 */
#include "ui/utilities/Module.h"

#include "runtime/TypeInfo.h"
#include "ui/utilities/DelayedButton.h"
#include "ui/utilities/InterfaceChecks.h"
#include "ui/utilities/InterfaceEffects.h"
#include "ui/utilities/ScrollOcclusion.h"
#include "ui/utilities/ShineEffects.h"
#include "ui/utilities/SmallWidgets.h"
#include "ui/utilities/TransitionLayers.h"

namespace Quorvel {

void RegisterInterfaceUtilities() {
    RegisterTransitionLayers();
    // The abstract AShaderEffectLink is not listed; its two concrete links name it as their base
    // in Describe.
    RegisterTypes<UIShineEffectPreset, UIShineEffect, UIShinyPreset, UIShinyPresetLink, UIShadowPreset,
                  UIShadowPresetLink, UIParticleScaler, FrameParticles, UIRotator>();
    RegisterTypes<LocalizationHorizontalLayoutReverser, RedirectedSelectable, DisablableSwitch,
                  UIDisableableMaterialChanger, MultiImageTargetGraphics, DelayedButton,
                  UI_ModifiedScrollRectOcclusion>();
    RegisterInterfaceChecks();
}

}  // namespace Quorvel
