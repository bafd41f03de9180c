// Text in the interface. It wraps, and shrinks before it overflows; RichText.h lists the tags. Give it text in reading
// order, never reversed or pre-joined. Setting a text is cheap: it is shaped when it is first measured or drawn.
#pragma once

#include "platform/text/ShapedText.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Layout.h"

namespace Quorvel {

ENUM_NAMES(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// A preset for labels, described in content/assets/interface.yaml. Lengths other than the size are in ems.
class TextStyle : public Asset {
public:
    static void Describe(TypeBuilder<TextStyle> type);

    void OnLoaded() override;

    /// See Fonts.h.
    std::string Font = "Body";
    float Size = 40;
    float LineHeight = 1.15f;
    Color Outline = Color::Black;
    /// At most 0.16.
    float OutlineWidth = 0;
    /// How far below the letters a copy in the outline's colour lies.
    float Shadow = 0;
    /// Tints the lower part of each letter.
    Color Shade = Color::White;
    bool AllCaps = false;
};

class Label : public Graphic, public ILayoutContent {
public:
    static void Describe(TypeBuilder<Label> type);

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { Change(text, std::move(value)); }
    /// Copies the text into the room that the label holds, for a text kept elsewhere that it shows often.
    void AssignText(std::string_view value);
    /// As the player reads it, without tags.
    std::string GetPlainText() const;

    /// None is plain body text.
    const Ref<TextStyle>& GetStyle() const { return style; }
    void SetStyle(Ref<TextStyle> value) { Change(style, std::move(value)); }
    /// Font and size are those of the style until they are set.
    const std::string& GetFont() const { return font.empty() ? Style().Font : font; }
    void SetFont(std::string value) { Change(font, std::move(value)); }
    float GetFontSize() const { return size > 0 ? size : Style().Size; }
    void SetFontSize(float value) { Change(size, value); }

    TextAlignment GetAlignment() const { return align; }
    void SetAlignment(TextAlignment value) { align = value; }
    bool IsRightToLeft() const { return rightToLeft; }
    void SetRightToLeft(bool value) { Change(rightToLeft, value); }
    bool IsWrapping() const { return wrap; }
    void SetWrapping(bool value) { Change(wrap, value); }
    bool IsRichText() const { return richText; }
    void SetRichText(bool value) { Change(richText, value); }

    /// The glyphs in the rectangle as it is now.
    const TextLayout& GetTextLayout() const;

    float GetPreferredWidth() const override;
    float GetPreferredHeight(float width) const override;
    void Draw(DrawList& list, const Brush& brush, Rect rect) const override;

protected:
    void OnEnabled() override { Layout::Invalidate(*this); }
    void OnDisabled() override { Layout::Invalidate(*this); }

private:
    const TextStyle& Style() const;
    const ShapedText& Shaped() const;
    TextBox BoxFor(float width, float height) const;

    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        shaped.reset();
        arrangedFor.reset();
        Layout::Invalidate(*this);
    }

    std::string text;
    Ref<TextStyle> style;
    std::string font;
    float size = 0;
    /// The smallest share of its size to which the text shrinks.
    float shrink = 0.45f;
    TextAlignment align = TextAlignment::Center;
    bool wrap = true;
    bool richText = true;
    bool rightToLeft = false;

    mutable std::shared_ptr<const ShapedText> shaped;
    mutable std::optional<TextBox> arrangedFor;
    mutable TextLayout arranged;
};

}  // namespace Quorvel
