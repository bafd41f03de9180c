// Buttons that show icons loaded by key. Labels are written as they are given, not localised.
#pragma once

#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {

class UIIconButton : public UIButton {
public:
    static void Describe(TypeBuilder<UIIconButton> type);

    Task<> SetImage(std::string iconKey) { return addressableImage->SetImage(std::move(iconKey)); }
    void Clear() { addressableImage->Clear(); }

private:
    Ref<UIAddressableImage> addressableImage;
};

class UIIconStrokeButton : public UIButton {
public:
    static void Describe(TypeBuilder<UIIconStrokeButton> type);

    Task<> SetupIconStrokeButton(std::string text, std::string iconKey);
    Task<> SetupIconStrokeButton(std::string iconKey);
    /// Without the outline.
    Task<> SetupIconButton(std::string text, std::string iconKey);
    /// Takes the icon out of the button.
    void Hide();
    void Clear() { iconStrokeGroup->Clear(); }

private:
    Ref<UIIconStrokeGroup> iconStrokeGroup;
};

class UIIconStrokeAmountButton : public UIIconStrokeButton {
public:
    static void Describe(TypeBuilder<UIIconStrokeAmountButton> type);

    Task<> SetupButton(std::string text, std::string iconKey, int32_t amount);

    Ref<Label> AmountText;
};

/// A label and two pairs of icon and text. A blank key leaves its icon out.
class UIIconStrokeSectionsButton : public UIButton {
public:
    static void Describe(TypeBuilder<UIIconStrokeSectionsButton> type);

    Task<> SetupFirstSection(std::string leftLabel, std::string iconKey, std::string rightLabel);
    Task<> SetupSecondSection(std::string iconKey, std::string rightLabel);
    void Clear();

private:
    Ref<UIIconStrokeGroup> firstSectionIconStrokeGroup;
    Ref<Label> firstSectionRightLabel;
    Ref<UIIconStrokeGroup> secondSectionIconStrokeGroup;
    Ref<Label> secondSectionRightLabel;
    /// May be none.
    Ref<SceneObject> secondSectionIconContainer;
};

}  // namespace Quorvel
