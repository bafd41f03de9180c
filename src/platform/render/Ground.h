// What lies flat: the patterned ground, and the marks on it that warn of a blow or show progress.
#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/paint/Patterns.h"

namespace Quorvel {

/// A rectangle around its object. The pattern is fixed to the world, so neighbouring grounds join up.
class GroundRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<GroundRenderer> type);

    void Draw(WorldPicture& picture) override;

    GroundPattern Pattern = GroundPattern::Grass;
    Vector2 Size{200, 200};
    Color Base = Color::FromHex(0x2F4A48);
    /// The patches, or every other stone.
    Color Patch = Color::FromHex(0x283F42);
    /// The tufts, joints or cracks.
    Color Detail = Color::FromHex(0x41604F);
    /// The metres after which the pattern repeats.
    float Tile = 16;
};

/// A shape with an edge, which fills up. Its own material has "_Frac", "_BackColor" and "_FillColor", which then hold
/// in place of Fill, BackColor and FillColor.
class GroundDecal final : public Renderer {
public:
    static void Describe(TypeBuilder<GroundDecal> type);

    void Draw(WorldPicture& picture) override;

    DecalShape Shape = DecalShape::Circle;
    /// Width and length in metres, before the object's scale. A cone's length is its reach, and its width is not used.
    Vector2 Size{2, 2};
    /// 0..1.
    float Fill = 0;
    /// Above 0, it fills by itself in this many seconds each time it is enabled.
    float FillSeconds = 0;
    Color BackColor{0.95f, 0.05f, 0.16f, 0.3f};
    Color FillColor{1, 0.3f, 0.3f, 0.38f};
    Color EdgeColor{1, 0.86f, 0.8f, 1};
    float EdgeWidth = 0.1f;
    /// The share of the radius that is a hole.
    float Hole = 0;
    /// A cone's whole opening, in degrees.
    float Angle = 60;
    /// Shows through whatever stands on it, as a warning must in a crowd. A Glow never does.
    bool OnTop = true;

protected:
    void OnEnabled() override;
    void Seed(Material& material) const override;

private:
    float enabledAt = 0;
};

}  // namespace Quorvel
