/*
 * Registers component classes by type, in three steps: the basic elements through their own
 * function, then navigation, managers and lockables, and last the playables.
 */
#include "ui/extension/Module.h"

#include "ui/elements/Module.h"
#include "ui/extension/Lockables.h"
#include "ui/extension/Panels.h"
#include "ui/extension/RedirectButtonArea.h"
#include "ui/extension/Redirections.h"
#include "ui/extension/Scrolling.h"
#include "ui/extension/ViewCache.h"
#include "ui/extension/playables/BuiltIn.h"
#include "ui/navigation/EmptyState.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Quorvel {

void RegisterInterface() {
    RegisterInterfaceElements();
    // Each lockable is named separately, as is every other class here; listing one does not cover
    // its relatives. APanel is not in the list, although PanelManager is.
    RegisterTypes<ViewVortexManager, ViewProvider, EmptyView, PanelManager, UiRedirectionManager, ViewCacheManager,
                  CacheGroups, ScrollTag, OneStateLockable, TwoStateLockable, TwoStateLockables, RedirectButtonArea>();
    RegisterTypes<PlayableGroup, PlayableSequence, PlayableTween, TweenConfigPreset, AnimatorPlayable,
                  ParticleSystemPlayable, RichTextChangedPlayable, DisableSceneObjectOnAwake, HideCanvasOnAwake,
                  BehaviourEnableActions, BumpInOutPlayable, BumpInPlayable, BumpOutPlayable, FadeInOut,
                  SlideTweenPlayable, TextChangedPlayable, WheelPlayable>();
}

}  // namespace Quorvel
