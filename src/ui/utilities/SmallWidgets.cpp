/*
 * Implements small behaviours that react to something outside them: the language, the pointer or
 * the look of a button. The row reverser asks the text service for the language at its start and
 * at each change. The redirecting area hands pointer events to its target, and the two switches
 * are told of their button's look through SetVisualState. Missing references are tolerated
 * throughout, so a template may leave them empty.
 */
#include "ui/utilities/SmallWidgets.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeInfo.h"
#include "services/texts/ITextsApi.h"

namespace Quorvel {

void LocalizationHorizontalLayoutReverser::Describe(TypeBuilder<LocalizationHorizontalLayoutReverser> type) {
    type.Base<Behaviour>().Fields(FIELD(horizontalLayoutGroup), FIELD(reversedLanguages));
}

void LocalizationHorizontalLayoutReverser::OnStart() {
    // Comes first because it also looks up the text service, which the subscription below needs.
    TryReverseArragngement();
    if (textsApi) textsApi->OnLanguageChanged.Add(this, &LocalizationHorizontalLayoutReverser::TryReverseArragngement);
}

void LocalizationHorizontalLayoutReverser::OnDestroyed() {
    // Undoes the subscription made in OnStart; without the service none was made.
    if (textsApi)
        textsApi->OnLanguageChanged.Remove(this, &LocalizationHorizontalLayoutReverser::TryReverseArragngement);
    Behaviour::OnDestroyed();
}

void LocalizationHorizontalLayoutReverser::TryReverseArragngement() {
    if (!textsApi) textsApi = CommonLocator::TryGet<ITextsApi>();
    if (!textsApi || !horizontalLayoutGroup) return;
    // Sets the order both ways, so leaving a reversed language restores the row.
    horizontalLayoutGroup->SetReversed(std::ranges::count(reversedLanguages, textsApi->CurrentLanguageId()) > 0);
}

void RedirectedSelectable::Describe(TypeBuilder<RedirectedSelectable> type) {
    type.Base<Selectable>().Fields(FIELD(targetSelectable));
}

// Asked at every event. An inactive parent counts as well, and an event that arrives meanwhile is
// dropped, not kept for later.
bool RedirectedSelectable::TargetIsLive() const {
    return targetSelectable && targetSelectable->GetSceneObject()->IsActiveInHierarchy();
}

void RedirectedSelectable::OnPointerEnter(const PointerData& pointer) {
    if (TargetIsLive()) targetSelectable->OnPointerEnter(pointer);
}

void RedirectedSelectable::OnPointerExit(const PointerData& pointer) {
    if (TargetIsLive()) targetSelectable->OnPointerExit(pointer);
}

void RedirectedSelectable::OnPointerDown(const PointerData& pointer) {
    if (TargetIsLive()) targetSelectable->OnPointerDown(pointer);
}

void RedirectedSelectable::OnPointerUp(const PointerData& pointer) {
    if (TargetIsLive()) targetSelectable->OnPointerUp(pointer);
}

void RedirectedSelectable::OnPointerClick(const PointerData& pointer) {
    // Any other kind of selectable still gets the enter, exit, down and up events.
    if (TargetIsLive() && As<Button>(targetSelectable)) targetSelectable->OnPointerClick(pointer);
}

void DisablableSwitch::Describe(TypeBuilder<DisablableSwitch> type) {
    type.Base<Behaviour>().Fields(FIELD(enabledObject), FIELD(disabledObject));
}

void DisablableSwitch::SetVisualState(bool enabledState) {
    if (enabledObject) enabledObject->SetActive(enabledState);
    if (disabledObject) disabledObject->SetActive(!enabledState);
}

void UIDisableableMaterialChanger::Describe(TypeBuilder<UIDisableableMaterialChanger> type) {
    type.Base<Behaviour>().Fields(FIELD(target), FIELD(enabledMaterial), FIELD(disabledMaterial));
}

void UIDisableableMaterialChanger::SetVisualState(bool enabledState) {
    if (!target) return;
    target->Material = enabledState ? enabledMaterial : disabledMaterial;
    // Reads the material just assigned, so it must follow the assignment. With enabledMaterial
    // empty and disabledMaterial set, the shine runs while the button looks enabled and stops
    // while it looks disabled.
    if (const auto shine = target->GetComponent<ShineEffect>()) shine->SetEnabled(!target->Material);
}

void MultiImageTargetGraphics::Describe(TypeBuilder<MultiImageTargetGraphics> type) {
    type.Base<Behaviour>().Fields(FIELD(TargetGraphics));
}

void SetLabelAlpha(const Ref<UIButton>& button, float alpha) {
    const auto label = button ? button->LabelComponent() : nullptr;
    if (!label) return;
    // The whole colour is read and written back, so that only its alpha changes.
    Color color = label->GetColor();
    color.a = alpha;
    label->SetColor(color);
}

}  // namespace Quorvel
