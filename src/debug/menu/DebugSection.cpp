/*
 * Implements the widgets that debug sections share: a label, a keyed button and a safe-area
 * fitter, along with the field descriptions of the section views. References that were left unset
 * are looked up when first needed and then kept, so the code here goes through the accessors and
 * not the bare fields. A press travels from the toolkit button, through the handler that Init
 * adds, to the caller's action with the key. The fitter compares the display's safe area on each
 * update and turns it into anchors.
 */
#include "debug/menu/DebugSection.h"

#include "framework/core/InstanceProvider.h"
#include "framework/threading/Dispatcher.h"
#include "platform/device/Device.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel {

void BaseDebugSectionView::Describe(TypeBuilder<BaseDebugSectionView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(key));
}

const Ref<IDispatcher>& BaseDebugSectionView::Dispatcher() {
    if (!dispatcher) dispatcher = InstanceProvider::Get<IDispatcher>();
    return dispatcher;
}

void DebugLabelView::Describe(TypeBuilder<DebugLabelView> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(textComponent));
}

void DebugLabelView::OnAwake() {
    if (!textComponent) textComponent = GetComponent<Label>();
}

// Covers calls that come before OnAwake, and searches again on each call until a label is found.
// Without a scene object it skips the search and returns the null reference.
const Ref<Label>& DebugLabelView::TextComponent() {
    if (!textComponent && GetSceneObject()) textComponent = GetComponent<Label>();
    return textComponent;
}

std::string DebugLabelView::Text() {
    return TextComponent() ? TextComponent()->GetText() : std::string();
}

void DebugLabelView::SetText(std::string value) {
    if (TextComponent()) TextComponent()->SetText(std::move(value));
}

void DebugLabelView::SetColor(Color value) {
    if (TextComponent()) TextComponent()->SetColor(value);
}

bool DebugLabelView::CopyToClipboard() {
    Device::SetClipboard(Text());
    return true;
}

bool DebugLabelView::CopyToClipboard(const std::function<std::string(const std::string&)>& parser) {
    if (!parser) return false;
    Device::SetClipboard(parser(Text()));
    return true;
}

void DebugSectionButton::Describe(TypeBuilder<DebugSectionButton> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(labelView), FIELD(button));
}

const Ref<DebugLabelView>& DebugSectionButton::LabelView() {
    if (!labelView) labelView = FindInChildren<DebugLabelView>(Inactive::Include);
    return labelView;
}

const Ref<Button>& DebugSectionButton::TheButton() {
    if (!button) button = GetComponent<Button>();
    return button;
}

void DebugSectionButton::Init(std::string value, std::function<void(const std::string&)> clicked) {
    key = std::move(value);
    // Named after its key, as a report of what can be tapped shows it.
    GetSceneObject()->SetName(key);
    if (LabelView()) LabelView()->SetText(key);
    if (!TheButton() || !clicked) return;
    // The handler reads the key member at the time of the press and captures this, so it must not
    // outlive the button view; OnDestroyObject clears the event for that reason.
    TheButton()->Clicked.Add(this, [this, clicked = std::move(clicked)] { clicked(key); });
}

// Reads the field and not TheButton, so that destruction starts no component lookup.
void DebugSectionButton::OnDestroyObject() {
    if (button) button->Clicked.Clear();
}

void DebugEmptyView::Describe(TypeBuilder<DebugEmptyView> type) {
    type.Base<BaseDebugSectionView>();
}

void DebugSettingsView::Describe(TypeBuilder<DebugSettingsView> type) {
    type.Base<BaseDebugSectionView>().Fields(FIELD(parent));
}

void DebugSafeArea::Describe(TypeBuilder<DebugSafeArea> type) {
    type.Base<Behaviour>().Fields(FIELD(canvas), FIELD(rt));
}

void DebugSafeArea::OnCreated() {
    if (!rt) rt = Ref(RectTransform::Of(*this));
    if (!canvas) canvas = FindInParents<Canvas>();
    ApplySafeArea(Display::SafeArea());
}

void DebugSafeArea::OnUpdate() {
    // A forced apply also updates last, so the comparison below does not apply the same area
    // twice.
    if (std::exchange(apply, false)) ApplySafeArea(Display::SafeArea());
    const Rect area = Display::SafeArea();
    if (area.x != last.x || area.y != last.y || area.width != last.width || area.height != last.height) {
        ApplySafeArea(area);
    }
}

void DebugSafeArea::ApplySafeArea(Rect area) {
    last = area;
    const float width = Display::Width();
    const float height = Display::Height();
    if (!rt || width <= 0 || height <= 0) return;
    // Anchors are fractions of the display: on 1000 by 2000, an area at (0, 100) sized 1000 by
    // 1800 gives (0, 0.05) and (1, 0.95). The zero checks above guard these divisions.
    rt->SetAnchors({area.x / width, area.y / height}, {(area.x + area.width) / width, (area.y + area.height) / height});
}

}  // namespace Quorvel
