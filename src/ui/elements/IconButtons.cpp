/*
 * Fills buttons with texts and with icons loaded by key, leaving the loading to the image or icon
 * group that each button holds. The setup methods write their texts at once and return the task of
 * the icon load, so a caller that awaits it goes on when the load has ended. Clearing empties the
 * icon groups, which also makes loads still on their way count for nothing.
 */
#include "ui/elements/IconButtons.h"

#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// Takes its arguments by value, so that they live in the coroutine while the load is awaited. With
// a blank key there is nothing to await: the group is emptied and hidden.
Task<> ShowSectionIcon(Ref<UIIconStrokeGroup> group, std::string iconKey, Ref<SceneObject> container = nullptr) {
    const bool hasIcon = !Text::IsBlank(iconKey);
    if (hasIcon) {
        co_await group->LoadIconStrokeImage(iconKey);
    } else {
        group->Clear();
    }
    // Set only after the load, so a hidden section appears together with its icon.
    group->GetSceneObject()->SetActive(hasIcon);
    if (container) container->SetActive(hasIcon);
}

}  // namespace

void UIIconButton::Describe(TypeBuilder<UIIconButton> type) {
    type.Base<UIButton>().Fields(FIELD(addressableImage));
}

void UIIconStrokeButton::Describe(TypeBuilder<UIIconStrokeButton> type) {
    type.Base<UIButton>().Fields(FIELD(iconStrokeGroup));
}

Task<> UIIconStrokeButton::SetupIconStrokeButton(std::string text, std::string iconKey) {
    SetLabel(std::move(text));
    return SetupIconStrokeButton(std::move(iconKey));
}

Task<> UIIconStrokeButton::SetupIconStrokeButton(std::string iconKey) {
    // Loading switches on the images inside the group but not the group itself, which Hide may
    // have switched off.
    iconStrokeGroup->GetSceneObject()->SetActive(true);
    return iconStrokeGroup->LoadIconStrokeImage(std::move(iconKey));
}

Task<> UIIconStrokeButton::SetupIconButton(std::string text, std::string iconKey) {
    SetLabel(std::move(text));
    iconStrokeGroup->GetSceneObject()->SetActive(true);
    return iconStrokeGroup->LoadIconImage(std::move(iconKey));
}

void UIIconStrokeButton::Hide() {
    iconStrokeGroup->GetSceneObject()->SetActive(false);
    // Hiding alone would keep the sprites loaded.
    Clear();
}

void UIIconStrokeAmountButton::Describe(TypeBuilder<UIIconStrokeAmountButton> type) {
    type.Base<UIIconStrokeButton>().Fields(FIELD(AmountText));
}

Task<> UIIconStrokeAmountButton::SetupButton(std::string text, std::string iconKey, int32_t amount) {
    AmountText->SetText(std::to_string(amount));
    return SetupIconStrokeButton(std::move(text), std::move(iconKey));
}

void UIIconStrokeSectionsButton::Describe(TypeBuilder<UIIconStrokeSectionsButton> type) {
    type.Base<UIButton>().Fields(FIELD(firstSectionIconStrokeGroup), FIELD(firstSectionRightLabel),
                                 FIELD(secondSectionIconStrokeGroup), FIELD(secondSectionRightLabel),
                                 FIELD(secondSectionIconContainer));
}

Task<> UIIconStrokeSectionsButton::SetupFirstSection(std::string leftLabel, std::string iconKey,
                                                     std::string rightLabel) {
    SetLabel(std::move(leftLabel));
    firstSectionRightLabel->SetText(std::move(rightLabel));
    return ShowSectionIcon(firstSectionIconStrokeGroup, std::move(iconKey));
}

Task<> UIIconStrokeSectionsButton::SetupSecondSection(std::string iconKey, std::string rightLabel) {
    secondSectionRightLabel->SetText(std::move(rightLabel));
    // The container is switched with the icon, so whatever else it holds disappears too when the
    // key is blank.
    return ShowSectionIcon(secondSectionIconStrokeGroup, std::move(iconKey), secondSectionIconContainer);
}

void UIIconStrokeSectionsButton::Clear() {
    SetupFirstSection("", "", "");
    secondSectionRightLabel->SetText("");
    ShowSectionIcon(secondSectionIconStrokeGroup, "");
}

}  // namespace Quorvel
