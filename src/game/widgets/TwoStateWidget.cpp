/*
 * Drives what four small independent widgets show. The blending one gathers its objects once at
 * creation; SetState then moves a target that the frame update chases, and the two object lists
 * swap when the ratio crosses one half. The tab button keeps a state that its tap handler reads,
 * the switcher reports a change of index through a callback, and the lock handler applies what it
 * is told and keeps nothing.
 */
#include "game/widgets/TwoStateWidget.h"

#include <algorithm>

#include "game/notifications/UIHighlightNotification.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void TwoStateWidget::Describe(TypeBuilder<TwoStateWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(StateOn), FIELD(StateOff), FIELD(transitionDuration));
}

// Gathers each object that carries a Graphic or a Renderer, once even if it has both. Inactive
// objects count too, because a look that starts hidden must still be found. A null root gives an
// empty list.
std::vector<Ref<SceneObject>> TwoStateWidget::Collect(const Ref<SceneObject>& root) {
    std::vector<Ref<SceneObject>> objects;
    if (!root) return objects;
    const auto add = [&objects](SceneObject* object) {
        if (std::ranges::find(objects, object) == objects.end()) objects.emplace_back(object);
    };
    for (const auto& graphic : root->FindAllInChildren<Graphic>(Inactive::Include)) add(graphic->GetSceneObject());
    for (const auto& renderer : root->FindAllInChildren<Renderer>(Inactive::Include)) add(renderer->GetSceneObject());
    return objects;
}

void TwoStateWidget::OnCreated() {
    StateOnRenderers = Collect(StateOn);
    StateOffRenderers = Collect(StateOff);
    blendRatio = 0;
    Apply(false);
}

void TwoStateWidget::SetStateImmediate(bool on) {
    // The target stays as it was: with a target of 0, a call with true shows the on look and the
    // following updates blend back to off.
    blendRatio = on ? 1.f : 0.f;
    Apply(on);
}

void TwoStateWidget::OnUpdate() {
    const float before = blendRatio;
    // A duration of zero or less finishes in one frame. With 0.15 and frames of 0.05 seconds the
    // ratio goes 0, 0.33, 0.67, 1, so the look flips on the second frame.
    const float step = transitionDuration > 0 ? FrameTime::Delta() / transitionDuration : 1.f;
    if (blendRatio < targetBlendRatio) {
        blendRatio = std::min(blendRatio + step, targetBlendRatio);
    } else if (blendRatio > targetBlendRatio) {
        blendRatio = std::max(blendRatio - step, targetBlendRatio);
    }
    if (blendRatio != before) Apply(blendRatio > 0.5f);
}

void TwoStateWidget::Apply(bool on) {
    for (const auto& object : StateOnRenderers) {
        if (object && object->IsActiveSelf() != on) object->SetActive(on);
    }
    for (const auto& object : StateOffRenderers) {
        if (object && object->IsActiveSelf() == on) object->SetActive(!on);
    }
}

void LockableTabButton::Describe(TypeBuilder<LockableTabButton> type) {
    type.Base<Behaviour>().Fields(FIELD(locked), FIELD(notSelected), FIELD(selected), FIELD(button),
                                  FIELD(notification));
}

void LockableTabButton::Init(State newState) {
    state = newState;
    if (locked) locked->SetActive(state == State::Locked);
    if (notSelected) notSelected->SetActive(state == State::NotSelected);
    if (selected) selected->SetActive(state == State::Selected);
    if (notification) (void)notification->CheckHighlight();
}

void LockableTabButton::AddEventTrigger(std::function<void()> action) {
    if (!button) return;
    // The state is read at the tap, not at registration, so a later Init decides whether the same
    // handler answers.
    button->AddEventTrigger(this, [this, action = std::move(action)] {
        if (state == State::NotSelected && action) action();
    });
}

void TabSwitcher::TabSwitch::Describe(TypeBuilder<TabSwitch> type) {
    type.Fields(FIELD(button), FIELD(tabArea));
}

void TabSwitcher::Describe(TypeBuilder<TabSwitcher> type) {
    type.Base<Behaviour>().Fields(FIELD(Tabs));
}

void TabSwitcher::OnCreated() {
    for (size_t index = 0; index < Tabs.size(); ++index) {
        if (!Tabs[index].button) continue;
        Tabs[index].button->Clicked.Add(this, [this, index] { SetSelectedIndex(int(index)); });
    }
}

void TabSwitcher::SetSelectedIndex(int value) {
    // Areas are set before the early return, so choosing the current tab again still corrects
    // their visibility. An index outside the list hides every area.
    for (size_t index = 0; index < Tabs.size(); ++index) {
        if (const auto& area = Tabs[index].tabArea) area->SetActive(int(index) == value);
    }
    if (value == selectedIndex) return;
    // Stored before the callback runs, so SelectedIndex already gives the new tab inside it.
    const int previous = std::exchange(selectedIndex, value);
    if (OnTabSwitch) OnTabSwitch(previous, value);
}

void UnlockingHandler::Describe(TypeBuilder<UnlockingHandler> type) {
    type.Base<Behaviour>().Fields(FIELD(lockedGroup), FIELD(unlockedGroup), FIELD(images), FIELD(unlockedImageColor),
                                  FIELD(lockedImageColor), FIELD(texts), FIELD(unlockedTextColor),
                                  FIELD(lockedTextColor));
}

// An object listed in both groups follows lockedGroup, which is applied last.
void UnlockingHandler::SetLockState(bool isLocked) {
    for (const auto& object : unlockedGroup) {
        if (object) object->SetActive(!isLocked);
    }
    for (const auto& object : lockedGroup) {
        if (object) object->SetActive(isLocked);
    }
    for (const auto& image : images) {
        if (image) image->SetColor(isLocked ? lockedImageColor : unlockedImageColor);
    }
    for (const auto& text : texts) {
        if (text) text->SetColor(isLocked ? lockedTextColor : unlockedTextColor);
    }
}

}  // namespace Tarnwick
