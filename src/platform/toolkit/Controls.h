// Controls that hold a value. Each raises `ValueChanged` when the value changes, by touch or by code, unless told not
// to.
#pragma once

#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"

namespace Quorvel {

enum class Notify { Yes, No };

class Toggle : public Selectable {
public:
    static void Describe(TypeBuilder<Toggle> type);

    bool IsOn() const { return isOn; }
    void SetOn(bool value, Notify notify = Notify::Yes);

    Event<bool> ValueChanged;

protected:
    void OnTapped() override { SetOn(exclusive || !isOn); }
    void OnEnabled() override;

private:
    void ShowValue();

    bool isOn = false;
    /// Only one of the exclusive toggles under one parent is on, and a tap does not switch it off.
    bool exclusive = false;
    Ref<SceneObject> whenOn;
    Ref<SceneObject> whenOff;
};

/// Stretches `fill` and moves `handle` across their parents. One that is not interactable serves as a bar.
class Slider : public Selectable, public IDragHandler {
public:
    static void Describe(TypeBuilder<Slider> type);
    Slider() { PressedScale = 1; }

    float GetValue() const { return value; }
    /// Clamped to the range.
    void SetValue(float newValue, Notify notify = Notify::Yes);
    float GetNormalizedValue() const { return Math::InverseLerp(minValue, maxValue, value); }
    void SetNormalizedValue(float share) { SetValue(Math::Lerp(minValue, maxValue, share)); }
    float GetMinValue() const { return minValue; }
    float GetMaxValue() const { return maxValue; }
    void SetMinValue(float newMin);
    void SetMaxValue(float newMax);
    const Ref<RectTransform>& GetFillRect() const { return fill; }
    const Ref<RectTransform>& GetHandleRect() const { return handle; }

    void OnPointerDown(const PointerData& pointer) override;
    bool WantsDrag(Vector2) const override { return TakesInput(); }
    void OnDrag(const PointerData& pointer) override;

    bool WholeNumbers = false;
    bool Vertical = false;
    Event<float> ValueChanged;

protected:
    void OnEnabled() override;

private:
    void ShowValue();

    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
    /// What the fill and handle were last spanned to: the slider's own, which nothing else anchors. None before the
    /// first showing, as the template's anchors may differ from its value.
    struct Shown {
        float Share = 0;
        bool Vertical = false;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown;
};

/// A tap opens a list of options over everything else.
class Dropdown : public Selectable {
public:
    static void Describe(TypeBuilder<Dropdown> type);

    const std::vector<std::string>& GetOptions() const { return options; }
    /// The value is kept as far as the new options allow; nothing is raised.
    void SetOptions(std::vector<std::string> texts);
    /// -1 for no option.
    int GetValue() const { return value; }
    void SetValue(int index, Notify notify = Notify::Yes);
    const Ref<Label>& GetCaptionLabel() const { return caption; }
    /// The label that every option's row copies.
    Ref<Label> GetItemLabel() const { return item->FindInChildren<Label>(Inactive::Include); }

    bool IsOpen() const { return bool(openPopup); }
    void Open();
    void Close();

    Event<int> ValueChanged;

protected:
    void OnTapped() override { Open(); }
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ShowValue();

    std::vector<std::string> options;
    int value = 0;
    Ref<Label> caption;
    /// An inactive child that is copied for each opening. It holds `item`, which is copied for each option.
    Ref<RectTransform> popup;
    Ref<Toggle> item;
    Ref<RectTransform> openPopup;
};

/// One line of editable text. A tap begins editing; Enter, Escape or a press elsewhere ends it.
class InputField : public Selectable {
public:
    static void Describe(TypeBuilder<InputField> type);
    InputField() { PressedScale = 1; }

    const std::string& GetText() const { return text; }
    void SetText(std::string value, Notify notify = Notify::Yes);

    bool IsEditing() const { return editing == this; }
    /// While true, the keys are meant for a field and not for the game.
    static bool IsAnyEditing() { return editing != nullptr; }
    void BeginEditing();
    void EndEditing();

    /// In characters; 0 for no limit.
    int CharacterLimit = 0;
    /// Shows a dot for each character, as for an access code.
    bool Masked = false;
    Event<std::string> ValueChanged;
    Event<std::string> EditEnded;

protected:
    void OnTapped() override { BeginEditing(); }
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    void ReadKeys();
    void ShowValue();
    void ShowCaret();

    static inline InputField* editing = nullptr;

    std::string text;
    Ref<Label> caption;
    Ref<SceneObject> placeholder;
    /// A child of the caption.
    Ref<RectTransform> caret;
    /// A byte offset in the text.
    size_t caretOffset = 0;
};

}  // namespace Quorvel
