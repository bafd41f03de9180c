// What is on the screen, as a player would tell it: for scripted players and tests.
#pragma once

#include <functional>

#include "platform/toolkit/RectTransform.h"

namespace Quorvel::Inspector {

struct VisibleLabel {
    Ref<Label> Source;
    /// Without tags.
    std::string Text;
    /// Too large for its rectangle even when shrunk.
    bool Overflows = false;
};

struct TapTarget {
    Ref<RectTransform> Target;
    /// A point at which a tap reaches it.
    Vector2 Point;
};

/// Labels with text that are drawn within the display, in drawing order, covered or not.
std::vector<VisibleLabel> VisibleLabels();
/// Every object that a tap can reach and that would act on it, in drawing order.
std::vector<TapTarget> TapTargets();
/// The same, of those objects that `among` picks; each object that it leaves out costs no probe of the screen.
std::vector<TapTarget> TapTargets(const std::function<bool(const RectTransform&)>& among);
/// Whether TapTargets would find any: it stops at the first, topmost first, and so costs far less.
bool TakesAnyTap();

/// Active under a canvas, not faded out, and at least partly within the display and its masks.
bool IsVisible(const SceneNode& node);
/// The part of the object that is drawn within the display and its masks, in pixels; none when it is not visible.
std::optional<Rect> SeenArea(const SceneNode& node);
/// Whether both are visible and `upper` is drawn after `lower`, over it where the two meet.
bool IsDrawnOver(const SceneNode& upper, const SceneNode& lower);
/// Visible objects, topmost first. "A/B" is a B somewhere under an A; "(Clone)" may be left out.
std::vector<Ref<RectTransform>> FindByName(std::string_view name);
/// The objects of the visible labels that read so, whatever the case, topmost first.
std::vector<Ref<RectTransform>> FindByText(std::string_view text);

/// Where a touch lands on the object, on something under it, or on the control that it is part of; none when it is
/// covered or out of sight.
std::optional<Vector2> TapPoint(const SceneNode& node);

/// The objects so named, or else those of the labels that read so, topmost first.
std::vector<Ref<RectTransform>> FindByNameOrText(std::string_view nameOrText);
/// Where a player would tap what is so named or reads so: among several, on the topmost one that a tap reaches and
/// that acts on it, as an enabled button does, before one that would not; none when all are covered or out of sight.
std::optional<Vector2> TapPointFor(std::string_view nameOrText);
/// Whether what a touch there presses is held by its window or dialog, which swallows the touch while it comes or goes.
bool IsHeldAt(Vector2 screenPoint);

/// The visible labels and the tap targets, one on a line.
std::string Dump();

}  // namespace Quorvel::Inspector
