/*
 * Implements the toggle, slider, dropdown and text field on top of `Selectable`. Their setters
 * bring the new value into range, store it, refresh the visuals through `ShowValue` and raise
 * `ValueChanged` last, so a listener finds the control up to date. Waking repeats `ShowValue`, as
 * a template may have filled the fields without a setter. The dropdown builds its list anew on a
 * canvas of its own at each opening. Text fields share one `editing` pointer, so at most one of
 * them reads the keyboard.
 */
#include "platform/toolkit/Controls.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Layout.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

constexpr int PopupOrder = 30000;
constexpr float CaretBlinkSeconds = 0.5f;

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. For "é", C3 A9, the first
// byte gives C0 and begins a character, the second gives 80 and does not.
bool BeginsCharacter(char byte) {
    return (byte & 0xC0) != 0x80;
}

size_t CharacterCount(std::string_view text) {
    return std::ranges::count_if(text, BeginsCharacter);
}

// Offsets are in bytes and must lie on a character's first byte or at the end. In "aé" offset 1
// moves to 3, past both bytes of "é"; the end stays where it is.
size_t NextCharacter(std::string_view text, size_t offset) {
    while (offset < text.size() && ++offset < text.size() && !BeginsCharacter(text[offset])) continue;
    return offset;
}

size_t PreviousCharacter(std::string_view text, size_t offset) {
    while (offset > 0 && !BeginsCharacter(text[--offset])) continue;
    return offset;
}

}  // namespace

void Toggle::Describe(TypeBuilder<Toggle> type) {
    type.Base<Selectable>().Fields(FIELD(isOn), FIELD(exclusive), FIELD(whenOn), FIELD(whenOff));
}

void Toggle::SetOn(bool value, Notify notify) {
    if (std::exchange(isOn, value) == value) return;
    ShowValue();
    if (const auto parent = GetTransform()->GetParent(); parent && exclusive && isOn) {
        // Goes through a copy, because a listener told by `SetOn` may add or remove siblings.
        // `isOn` is already set here, and the siblings are turned off and report it before this
        // toggle does.
        for (const auto& sibling : std::vector(parent->GetChildren())) {
            const auto other = sibling ? sibling->GetComponent<Toggle>() : nullptr;
            if (other && other != this && other->exclusive) other->SetOn(false, notify);
        }
    }
    if (notify == Notify::Yes) ValueChanged.Raise(value);
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    ShowValue();
}

void Toggle::ShowValue() {
    if (whenOn) whenOn->SetActive(isOn);
    if (whenOff) whenOff->SetActive(!isOn);
}

void Slider::Describe(TypeBuilder<Slider> type) {
    type.Base<Selectable>().Fields(FIELD(value), FIELD(minValue), FIELD(maxValue), FIELD(fill), FIELD(handle),
                                   FIELD(WholeNumbers), FIELD(Vertical));
}

void Slider::SetValue(float newValue, Notify notify) {
    if (WholeNumbers) newValue = Math::Round(newValue);
    // Clamping follows rounding, so the range has the last word. NaN becomes the minimum, as it
    // would compare unequal to itself and count as a change each time.
    newValue = std::isnan(newValue) ? minValue : Math::Clamp(newValue, minValue, maxValue);
    const bool changed = std::exchange(value, newValue) != newValue;
    // Needed even for an unchanged value: a new bound moves the fill and handle under it.
    ShowValue();
    if (changed && notify == Notify::Yes) ValueChanged.Raise(newValue);
}

void Slider::SetMinValue(float newMin) {
    minValue = newMin;
    SetValue(value);
}

void Slider::SetMaxValue(float newMax) {
    maxValue = newMax;
    SetValue(value);
}

void Slider::OnPointerDown(const PointerData& pointer) {
    Selectable::OnPointerDown(pointer);
    OnDrag(pointer);
}

void Slider::OnDrag(const PointerData& pointer) {
    if (!TakesInput()) return;
    const RectTransform* track = handle ? handle->GetParentRect()
                                 : fill ? fill->GetParentRect()
                                        : RectTransform::Of(*this);
    const int axis = Vertical ? 1 : 0;
    const Rect way = track->GetRect();
    // A track from -100 to 100 with the pointer at 50 gives 150 / 200 = 0.75. The pointer is first
    // brought into the track's own space, so the scale of the canvas does not matter.
    SetNormalizedValue(
        Math::InverseLerp(way.Min()[axis], way.Max()[axis], track->ScreenToLocal(pointer.Position)[axis]));
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    ShowValue();
}

void Slider::ShowValue() {
    const auto span = [axis = Vertical ? 1 : 0](RectTransform& rect, float from, float to) {
        Vector2 min = rect.GetAnchorMin();
        Vector2 max = rect.GetAnchorMax();
        min[axis] = from;
        max[axis] = to;
        rect.SetAnchors(min, max);
    };
    const float share = GetNormalizedValue();
    // A slider that wakes, or is told a value that it holds, has its fill and handle where they belong already.
    if (std::exchange(shown, Shown{share, Vertical}) == Shown{share, Vertical}) return;
    if (fill) {
        span(*fill, 0, share);
        // A fill drawn with rounded ends is never narrower than its ends, so an empty one would still show them.
        fill->GetSceneObject()->SetActive(share > 0);
    }
    if (handle) span(*handle, share, share);
}

void Dropdown::Describe(TypeBuilder<Dropdown> type) {
    type.Base<Selectable>().Fields(FIELD(options), FIELD(value), FIELD(caption), FIELD(popup), FIELD(item));
}

void Dropdown::SetOptions(std::vector<std::string> texts) {
    Close();
    options = std::move(texts);
    // With three options a value of 5 becomes 2, without an event. An empty list leaves the value
    // alone, so a choice survives until the options are filled in again.
    if (!options.empty()) value = std::min(value, int(options.size()) - 1);
    ShowValue();
}

void Dropdown::SetValue(int index, Notify notify) {
    // -1 stands for no choice and shows an empty caption.
    index = Math::Clamp(index, -1, std::max(0, int(options.size()) - 1));
    if (std::exchange(value, index) == index) return;
    ShowValue();
    if (notify == Notify::Yes) ValueChanged.Raise(index);
}

void Dropdown::Open() {
    if (openPopup || options.empty()) return;

    // A sheet over the whole display takes the taps beside the list.
    openPopup = RectTransform::Of(*Canvas::Create(GetName() + " options", PopupOrder));
    const auto sheet = openPopup->GetSceneObject()->AddComponent<Button>();
    // The list is a child of the sheet and would shrink with it at a press.
    sheet->PressedScale = 1;
    sheet->Clicked.Add(this, &Dropdown::Close);

    const Ref<RectTransform> list = Instantiate(popup, openPopup);
    // The popup template must contain a toggle with a label under it, active or not. That toggle
    // becomes the first row and is the model for the others.
    const Ref<Toggle> first = list->FindInChildren<Toggle>(Inactive::Include);
    const Ref<Transform> rows = first->GetTransform()->GetParent();
    for (int i = 0; i < std::ssize(options); ++i) {
        const Ref<Toggle> row = i == 0 ? first : Instantiate(first, rows);
        row->FindInChildren<Label>(Inactive::Include)->SetText(options[i]);
        row->SetOn(i == value, Notify::No);
        // Added after `SetOn`, so filling the rows chooses nothing. Closing comes before the new
        // value, so a listener that opens the list again or replaces the options does not meet the
        // old popup.
        row->ValueChanged.Add(this, [this, i] {
            Close();
            SetValue(i);
        });
    }
    list->GetSceneObject()->SetActive(true);

    // The dropdown's bounds in the sheet's space, where the list is placed, since the two stand on
    // different canvases.
    const Rect own = BoundsOf(RectTransform::Of(*this)->GetScreenRect(), openPopup->GetLocalToWorld().Inverse());
    const float height = std::min(list->GetHeight(), Layout::PreferredHeight(*RectTransform::Of(*rows), own.width));
    // With y up, a dropdown whose lower edge is at -700 and a list 400 high would reach -1100. On
    // a sheet that ends at -960 that is too low, so the list stands on the upper edge instead.
    const bool fitsBelow = own.y - height >= openPopup->GetRect().y;
    list->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    list->SetPivot({0, fitsBelow ? 1.0f : 0.0f});
    list->SetSize({own.width, height});
    list->SetAnchoredPosition({own.x, fitsBelow ? own.y : own.Max().y});
}

void Dropdown::Close() {
    if (!openPopup) return;
    // Cleared first, so a second call set off by the hiding returns at once.
    SceneObject* object = std::exchange(openPopup, nullptr)->GetSceneObject();
    object->SetActive(false);
    Destroy(object);
}

void Dropdown::OnEnabled() {
    Selectable::OnEnabled();
    ShowValue();
}

// The popup is on a root canvas of its own and would otherwise stay on the display without its
// dropdown.
void Dropdown::OnDisabled() {
    Selectable::OnDisabled();
    Close();
}

void Dropdown::ShowValue() {
    if (caption) caption->SetText(value >= 0 && value < std::ssize(options) ? options[value] : "");
}

void InputField::Describe(TypeBuilder<InputField> type) {
    type.Base<Selectable>().Fields(FIELD(text), FIELD(CharacterLimit), FIELD(Masked), FIELD(caption),
                                   FIELD(placeholder), FIELD(caret));
}

void InputField::SetText(std::string value, Notify notify) {
    // Drops whole characters from the end, so no UTF-8 sequence is cut: "café" with a limit of 3
    // loses both bytes of "é". A limit of 0 or less means none.
    while (CharacterLimit > 0 && CharacterCount(value) > size_t(CharacterLimit))
        value.resize(PreviousCharacter(value, value.size()));
    if (value == text) return;
    text = std::move(value);
    caretOffset = text.size();
    ShowValue();
    if (notify == Notify::Yes) ValueChanged.Raise(std::string(text));
}

void InputField::BeginEditing() {
    if (editing && editing != this) editing->EndEditing();
    editing = this;
    caretOffset = text.size();
    ShowCaret();
}

void InputField::EndEditing() {
    if (!IsEditing()) return;
    // Cleared before the event, so a listener can begin editing this field or another without
    // ending this one twice.
    editing = nullptr;
    ShowCaret();
    EditEnded.Raise(std::string(text));
}

void InputField::OnEnabled() {
    Selectable::OnEnabled();
    ShowValue();
    ShowCaret();
}

void InputField::OnDisabled() {
    Selectable::OnDisabled();
    EndEditing();
}

void InputField::OnUpdate() {
    if (!IsEditing()) return;
    // Comes before the checks for the end, so what was typed in the same frame as Enter is kept.
    // Escape keeps the text as well.
    ReadKeys();
    const bool pressedElsewhere =
        Input::WasPointerPressed() && !RectTransform::Of(*this)->ContainsScreenPoint(Input::PointerPosition());
    if (pressedElsewhere || Input::WasKeyPressed(InputKey::Enter) || Input::WasKeyPressed(InputKey::Escape))
        return EndEditing();
    ShowCaret();
}

void InputField::ReadKeys() {
    std::string edited = text;
    size_t offset = caretOffset;
    if (Input::WasKeyTyped(InputKey::Left)) offset = PreviousCharacter(edited, offset);
    if (Input::WasKeyTyped(InputKey::Right)) offset = NextCharacter(edited, offset);
    if (Input::WasKeyTyped(InputKey::Home)) offset = 0;
    if (Input::WasKeyTyped(InputKey::End)) offset = edited.size();
    if (Input::WasKeyTyped(InputKey::Delete)) edited.erase(offset, NextCharacter(edited, offset) - offset);
    if (Input::WasKeyTyped(InputKey::Backspace)) {
        const size_t end = std::exchange(offset, PreviousCharacter(edited, offset));
        edited.erase(offset, end - offset);
    }
    const std::string& typed = Input::TypedText();
    // Typed text that does not fit is refused whole. Leaving it to `SetText` would cut the end of
    // the text when the caret is in the middle.
    if (CharacterLimit <= 0 || CharacterCount(edited) + CharacterCount(typed) <= size_t(CharacterLimit)) {
        edited.insert(offset, typed);
        offset += typed.size();
    }
    SetText(edited);
    // A listener may have replaced the text, which leaves the caret at its end.
    if (text == edited) caretOffset = offset;
}

void InputField::ShowValue() {
    if (placeholder) placeholder->SetActive(text.empty());
    if (!caption) return;
    // Tags that a player types must appear as they are, and the caret needs one caption character
    // for each one in `text`; the dots below keep to that too.
    caption->SetRichText(false);
    if (!Masked) {
        caption->SetText(text);
        return;
    }
    std::string dots;
    for (const char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) dots += "\u2022";
    }
    caption->SetText(std::move(dots));
}

void InputField::ShowCaret() {
    if (!caret || !caption) return;
    caret->GetSceneObject()->SetActive(IsEditing() && Math::Repeat(FrameTime::UnscaledNow(), 2 * CaretBlinkSeconds) <
                                                          CaretBlinkSeconds);
    if (!IsEditing()) return;

    const size_t before = CharacterCount(std::string_view(text).substr(0, caretOffset));
    float x = 0;
    // The caret goes to the right edge of the last glyph that begins before it: after "ab" in
    // "abc", that is the pen of "b" plus its advance. Without such a glyph it stays at 0.
    for (const PlacedGlyph& glyph : caption->GetTextLayout().Glyphs) {
        if (glyph.Character < before) x = glyph.X + glyph.Advance;
    }
    caret->SetAnchoredPosition({x, 0});
}

}  // namespace Quorvel
