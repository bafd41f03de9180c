// Goes through the interface in drawing order. Drawing, touches and inspection share it, so they agree on what is
// where.
#pragma once

#include <functional>

#include "platform/toolkit/RectTransform.h"

namespace Quorvel {

/// How an object appears, given everything above it.
struct Appearance {
    Affine ToScreen;
    /// In pixels.
    Rect Clip;
    float Alpha = 1;
    float Grey = 0;
    bool CatchesTouches = true;

    /// The visible part of the box around a local rectangle.
    Rect Seen(Rect local) const { return BoundsOf(local, ToScreen).Intersection(Clip); }
};

/// Only drawing sees a pressed control shrink.
enum class TraversalFor { Drawing, Touching };

/// False leaves out the object's children. It must not change the tree.
using InterfaceVisitor = std::function<bool(RectTransform&, const Appearance&)>;

/// Settles the layout first. Items of rows, columns and grids that lie far out of sight are left out.
void TraverseInterface(TraversalFor purpose, const InterfaceVisitor& visit);

/// The same walk, layer by layer from the topmost down, each in drawing order, until `settled` after a layer says that
/// the layers below it cannot change the answer: a touch is settled by the topmost layer that takes it, and the walk
/// then leaves out the battle's screen under an open window.
void TraverseLayersFromTop(TraversalFor purpose, const InterfaceVisitor& visit, const std::function<bool()>& settled);

}  // namespace Quorvel
