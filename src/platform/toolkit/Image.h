// Graphics that show a picture: a sprite, whole or partly filled, or a render texture.
#pragma once

#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Sprite.h"

namespace Quorvel {

class RenderTexture;

/// The direction in which an image fills. The radial ones start at the top.
enum class FillMethod { Right, Left, Up, Down, Clockwise, CounterClockwise };
ENUM_NAMES(FillMethod, Right, Left, Up, Down, Clockwise, CounterClockwise);

/// Without a sprite it shows nothing; the sprite "Solid" is a flat colour.
class Image : public Graphic {
public:
    static void Describe(TypeBuilder<Image> type);

    const Ref<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> value) { sprite = std::move(value); }
    float GetFillAmount() const { return fillAmount; }
    /// Clamped to 0..1; what is not a number counts as 0.
    void SetFillAmount(float value) { fillAmount = value > 0 ? Math::Clamp01(value) : 0; }

    void Draw(DrawList& list, const Brush& brush, Rect rect) const override;

    FillMethod Fill = FillMethod::Right;
    /// Keeps an icon square, in the middle of the rectangle.
    bool KeepAspect = true;

private:
    Ref<Sprite> sprite;
    float fillAmount = 1;
};

/// Shows what a camera films.
class TextureImage : public Graphic {
public:
    static void Describe(TypeBuilder<TextureImage> type);

    void Draw(DrawList& list, const Brush& brush, Rect rect) const override;

    Ref<RenderTexture> Texture;
    Rect UvRect{0, 0, 1, 1};
};

}  // namespace Quorvel
