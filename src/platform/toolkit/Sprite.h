// A picture for the interface, described under content/sprites: a panel, an icon of glyphs and shapes, or the portrait
// of a model. Some keys need no entry: a letter of another script is its own picture (an emoji is none), "Model:K" and
// "Head:K" are portraits of the model K, and "K_Stroke" is the white silhouette that outlines K. Nothing is painted
// until it is first drawn.
#pragma once

#include "platform/assets/Asset.h"
#include "platform/text/Atlas.h"
#include "platform/toolkit/Fwd.h"
#include "platform/toolkit/Placement.h"
#include "platform/toolkit/drawing/Icon.h"
#include "platform/toolkit/drawing/PanelStyle.h"

namespace Quorvel {

class Sprite : public Asset {
public:
    static void Describe(TypeBuilder<Sprite> type);

    /// For a key without an entry; none when it has no meaning.
    static Ref<Sprite> FromKey(const std::string& key);

    void OnLoaded() override;

    /// Panels and sliced icons take any shape; the others are square.
    bool Stretches() const;
    void Draw(DrawList& list, const Brush& brush, Rect rect) const;

    /// Drawn over the layers.
    std::string Glyph;
    std::vector<IconLayer> Layers;
    std::optional<PanelStyle> Panel;
    /// The key of a model, drawn over the panel and the icon.
    std::string Model;
    /// Shows only the model's head and shoulders.
    bool Head = false;
    /// A contour around the whole icon, in hundredths of its side.
    Color Outline = Color::FromHex(0x1B0F33);
    float OutlineWidth = 3.5f;
    /// Pixels along the icon's side.
    int Resolution = 160;
    /// Nine-slice: these hundredths of the icon keep `BorderScale` units each, and the middle stretches.
    Insets Border;
    float BorderScale = 1;

private:
    Raster Paint() const;
    void DrawIcon(DrawList& list, const Brush& brush, Rect rect) const;
    void DrawStroke(DrawList& list, const Brush& brush, Rect rect) const;

    Ref<Sprite> strokeOf;
    mutable std::optional<AtlasRegion> region;
};

/// The texture coordinates of a region, for a rectangle whose y is up.
Rect CoordinatesOf(const AtlasRegion& region);

}  // namespace Quorvel
