/*
 * Each path to the number ends in SetupText, which writes to the Amount label. The loading methods
 * set the number at once and then hand back the icon group's own task, so the number is in place
 * before the caller can await the icon. Clearing goes the other way and touches the icon alone.
 */
#include "ui/elements/Widgets.h"

#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void AmountDisplay::SetupAmount(int32_t amount) {
    SetupText(std::to_string(amount));
}

void AmountDisplay::SetupAmount(int32_t leftAmount, int32_t rightAmount) {
    SetupText(Format("{0}/{1}", leftAmount, rightAmount));
}

void AmountDisplay::SetupColorAmount(int32_t leftAmount, int32_t rightAmount) {
    // The second tag recolours everything after it, slash included. 5 and 10 take the first
    // format, while 10 and 10 are not "less than" and take the second: "<#7CC800>10<#22A5FE>/10".
    SetupText(Format(leftAmount < rightAmount ? "<#FF0057>{0}<#22A5FE>/{1}" : "<#7CC800>{0}<#22A5FE>/{1}", leftAmount,
                     rightAmount));
}

void ValueWidget::Describe(TypeBuilder<ValueWidget> type) {
    // Amount comes from AmountDisplay, which is not the base declared here, so the widget has to
    // list that field itself.
    type.Base<Poolable>().Fields(FIELD(IconGroup), FIELD(Amount), FIELD(Group));
}

Task<> ValueWidget::LoadIconStrokeImage(int32_t amount, std::string iconKey) {
    Group->Alpha = 1;
    SetupAmount(amount);
    return IconGroup->LoadIconStrokeImage(std::move(iconKey));
}

Task<> ValueWidget::LoadIconImage(int32_t amount, std::string iconKey) {
    Group->Alpha = 1;
    SetupAmount(amount);
    return IconGroup->LoadIconImage(std::move(iconKey));
}

Vector2 ValueWidget::GetPosition() const {
    Layout::Flush();
    // The icon is taken to be the group's first child, so reordering the children changes what is
    // measured.
    const Vector3 position = IconGroup->GetTransform()->GetChild(0)->GetPosition();
    return {position.x, position.y};
}

void WidgetIconLeft::Describe(TypeBuilder<WidgetIconLeft> type) {
    type.Base<Poolable>().Fields(FIELD(IconGroup), FIELD(Amount));
}

Task<> WidgetIconLeft::Setup(int32_t amount, std::string iconKey) {
    SetupAmount(amount);
    return IconGroup->LoadIconStrokeImage(std::move(iconKey));
}

void WidgetIconTop::Describe(TypeBuilder<WidgetIconTop> type) {
    type.Base<Behaviour>().Fields(FIELD(UIIcon), FIELD(Amount));
}

void TextWidgetIconTop::Describe(TypeBuilder<TextWidgetIconTop> type) {
    type.Base<Poolable>().Fields(FIELD(resourceWidget), FIELD(resourceName));
}

Task<> TextWidgetIconTop::UpdateWidget(std::string currencyName, std::string asset2DKey, int32_t currencyAmount) {
    resourceName->SetText(std::move(currencyName));
    resourceWidget->SetupAmount(currencyAmount);
    return resourceWidget->UIIcon->SetImage(std::move(asset2DKey));
}

void TextWidgetIconTop::OnDespawn() {
    Poolable::OnDespawn();
    // The name and number are not reset here; they stay until the next UpdateWidget overwrites
    // them.
    Clear();
}

}  // namespace Quorvel
