/*
 * Connects the toolkit to the rest of the engine. RegisterToolkit first registers the types, then
 * the ways to read insets, extents and sprites from content, and last the frame hooks, the reset
 * hook and the overlay pass. From then on the frame loop fits canvases, dispatches pointer events
 * and flushes queued layout in their phases, and the overlay pass draws the interface.
 */
#include "platform/toolkit/Module.h"

#include "platform/assets/Assets.h"
#include "platform/assets/ContentReader.h"
#include "platform/render/gpu/Frame.h"
#include "platform/scene/FrameLoop.h"
#include "platform/text/Fonts.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/GrowsOnWideScreens.h"
#include "platform/toolkit/InterfacePass.h"
#include "platform/toolkit/ModelView.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/StandsClearOfPanels.h"

namespace Quorvel {
namespace {

void ReadInsets(const ContentNode& node, Insets& insets) {
    // A map or a list of four is read field by field. Otherwise two values stand for the sides:
    // [8, 4] gives 8 left and right, 4 top and bottom.
    if (node.IsMap() || (node.IsList() && node.Items().size() == 4))
        return ReadContentFields(node, TypeOf<Insets>(), &insets);
    const auto sides = ReadContent<Vector2>(node);
    insets = {sides.x, sides.y, sides.x, sides.y};
}

Ref<Asset> ReadSprite(const std::string&, const ContentNode& node) {
    return ReadContent<Sprite>(node);
}

}  // namespace

void RegisterToolkit() {
    RegisterTypes<RectTransform, Canvas, CanvasGroup, Mask, RowLayout, ColumnLayout, GridLayout, LayoutElement,
                  SizeFitter, NoticesStandClear, StandsClearOfPanels, GrowsOnWideScreens>();
    RegisterTypes<Image, TextureImage, ModelView, Label, HitArea, ShadowEffect, ShineEffect, Sprite, TextStyle,
                  GraphicMaterial>();
    RegisterTypes<Selectable, Button, Toggle, Slider, Dropdown, InputField, ScrollView, RecyclingList>();
    SetContentConverter<Insets>(ReadInsets);
    // Taken as its base, an extent is read like a plain Vector2.
    SetContentConverter<Extent>([](const ContentNode& node, Vector2& extent) { ReadContentInto(node, extent); });
    Assets::AddSource<Sprite>({.Folder = "sprites", .Read = ReadSprite, .Provide = Sprite::FromKey});

    FrameLoop::SetHook(FramePhase::Begin, "canvases", Canvas::FitAllToDisplay);
    FrameLoop::SetHook(FramePhase::Input, "pointers", Pointers::Dispatch);
    FrameLoop::SetHook(FramePhase::Layout, "layout", Layout::Flush);
    // Fingers hold references to the rectangles they hover over or press, so clearing them keeps a
    // touch from carrying on after the reset.
    FrameLoop::SetResetHook("toolkit", [] {
        Pointers::Reset();
        Layout::Reset();
        Fonts::SetFallbacks({});
    });
    Gpu::SetPass(Gpu::Pass::Overlay, [](glm::ivec2) { DrawInterface(); });
}

}  // namespace Quorvel
