#include "ui/tutorial/ButtonsLocking.h"

#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/toolkit/Pointer.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/TypeBuilder.h"
#include "ui/extension/Extensions.h"
#include "ui/tutorial/UiLayer.h"

namespace Quorvel::Ftue {

// The copy.

void LinkedButton::Describe(TypeBuilder<LinkedButton> type) {
    type.Base<Button>().Fields(FIELD(uiButton), FIELD(IsLinkActive));
}

void LinkedButton::SetLink(Ref<UIButton> button) {
    // A copy taken again from the pool for another button, perhaps where the finger has just pressed it, now stands for
    // that one: the second touch of a double tap on the first must not press it.
    if (button != uiButton) Pointers::Repurposed(*this);
    uiButton = std::move(button);
}

void LinkedButton::OnCreated() {
    Button::OnCreated();
    // Even a bare copy must catch presses over the whole button.
    if (GetTargetImage()) return;
    const auto image = GetSceneObject()->AddComponent<Image>();
    image->SetSprite(Assets::Load<Sprite>("Solid"));
    image->SetColor({1, 1, 1, 0});
    image->RaycastTarget = true;
    SetTargetImage(image);
}

void LinkedButton::OnTapped() {
    Button::OnTapped();
    // The button's own click runs all its listeners, whether or not it is interactable just now; but a button whose
    // screen has gone, by this copy's earlier press or another way, is no longer there to press.
    if (!uiButton || !IsLinkActive) return;
    if (const auto& object = uiButton->GetSceneObject(); object && object->IsActiveInHierarchy()) uiButton->Click();
}

// The module.

void RedirectLayerButtonsLockingModule::Describe(TypeBuilder<RedirectLayerButtonsLockingModule> type) {
    type.Base<Behaviour>().Fields(FIELD(linkedButtonPrefab), FIELD(isBlockingMaskVisible));
}

Task<> RedirectLayerButtonsLockingModule::Initialize(Ref<IFtueInternalContext> context) {
    Initialized = true;
    Context = context;
    UiLayerModule = context->GetModule<IUiLayerModule>();
    activeLinkedButtons.clear();
    linkedButtonsPooler.emplace(UiLayerModule->RedirectButtonsContainer(), linkedButtonPrefab, true);
    return CompletedTask();
}

Task<Ref<LinkedButton>> RedirectLayerButtonsLockingModule::SetButtonLockingOthers(Ref<UIButton> button,
                                                                                  bool isBlocking) {
    if (!isBlocking) {
        for (const Ref<LinkedButton>& copy : std::vector(activeLinkedButtons)) {
            if (copy->Link() == button) Unlink(copy);
        }
        co_return nullptr;
    }
    const Ref<LinkedButton> copy = linkedButtonsPooler->Get();
    copy->SetLink(button);
    copy->IsLinkActive = false;
    Sync(*copy);
    activeLinkedButtons.push_back(copy);
    co_return copy;
}

void RedirectLayerButtonsLockingModule::UnblockAllButtons() {
    for (const Ref<LinkedButton>& copy : std::vector(activeLinkedButtons)) {
        const Ref<UIButton>& link = copy->Link();
        Log::Debug("[FTUE] Unblocking button " + (link ? Extensions::GetFullPath(link->GetSceneObject()) : "") +
                   " - this is fallback action - needs attention");
        Unlink(copy);
    }
}

Ref<LinkedButton> RedirectLayerButtonsLockingModule::GetLinkedButton(const Ref<UIButton>& button) const {
    for (const Ref<LinkedButton>& copy : activeLinkedButtons) {
        if (copy->Link() == button) return copy;
    }
    return nullptr;
}

void RedirectLayerButtonsLockingModule::Unlink(const Ref<LinkedButton>& copy) {
    copy->SetLink(nullptr);
    copy->IsLinkActive = false;
    std::erase(activeLinkedButtons, copy);
    linkedButtonsPooler->Return(copy);
}

void RedirectLayerButtonsLockingModule::SetIsBlockingMaskVisible(bool visible) {
    isBlockingMaskVisible = visible;
    if (UiLayerModule) UiLayerModule->SetTouchBlockingLayerVisible(visible);
}

void RedirectLayerButtonsLockingModule::OnLateUpdate() {
    if (!Initialized) return;
    for (const Ref<LinkedButton>& copy : std::vector(activeLinkedButtons)) Sync(*copy);
    if (const auto layer = UiLayerModule->TouchBlockingLayer())
        layer->SetActive(isBlockingForced || isBlockingHeldByScreen || !activeLinkedButtons.empty());
}

void RedirectLayerButtonsLockingModule::Sync(LinkedButton& copy) {
    const Ref<UIButton>& button = copy.Link();
    // A button destroyed while locked leaves its copy where it last was.
    if (!button || !button->GetSceneObject()) return;
    const RectTransform* rect = RectTransform::Of(*button);
    RectTransform* own = RectTransform::Of(copy);
    if (!rect || !own) return;
    cornersCache = rect->GetWorldCorners();
    // Bottom left and top right.
    const Vector3 from = cornersCache[0];
    const Vector3 to = cornersCache[2];
    own->SetPosition((from + to) * 0.5f);
    const Vector3 scale = own->GetWorldScale();
    if (scale.x != 0 && scale.y != 0) own->SetSize({(to.x - from.x) / scale.x, (to.y - from.y) / scale.y});
    if (const auto image = copy.GetTargetImage()) Extensions::SetAlpha(*image, isBlockingMaskVisible ? 0.5f : 0);
}

}  // namespace Quorvel::Ftue
