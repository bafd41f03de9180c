// The root of an interface tree, and the components that act on everything under their object.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel {

/// A canvas with none above it covers the display, scaled so that the reference resolution fits inside. One inside
/// another is drawn in its place in the tree unless it overrides the sorting. A disabled canvas shows nothing.
class Canvas : public Behaviour {
public:
    static void Describe(TypeBuilder<Canvas> type);

    /// A new root canvas.
    static Ref<Canvas> Create(std::string name, int sortingOrder = 0);
    /// The active and enabled ones, in the order of their enabling.
    static const std::vector<Canvas*>& All();
    /// Follows a change of the display's size.
    static void FitAllToDisplay();

    bool IsRoot() const { return isRoot; }
    Ref<Canvas> GetRootCanvas();
    /// Pixels for each unit of the root canvas.
    float GetScaleFactor();

    /// Higher orders are drawn later.
    int SortingOrder = 0;
    bool OverrideSorting = false;
    /// Off lets every touch pass through the whole canvas.
    bool ReceivesInput = true;
    Vector2 ReferenceResolution{1080, 1920};
    /// Stands in the world and faces the camera, under all other canvases; its transform's scale is in metres a unit.
    bool InWorld = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAncestryChanged() override;

private:
    void FitToDisplay();

    bool isRoot = false;
};

class CanvasGroup : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup> type);

    float GetAlpha() const { return Alpha; }
    void SetAlpha(float value) { Alpha = value; }

    float Alpha = 1;
    /// Off lets touches pass through everything under it.
    bool BlocksRaycasts = true;
    /// Off makes the controls under it swallow touches without acting.
    bool Interactable = true;
    /// 1 drains all colour.
    float Grey = 0;

    /// Whether a group on the node or over it holds its controls, as a window or dialog does while it comes or goes.
    static bool HoldsTouchesOf(const SceneNode& node);
};

/// Cuts its object and everything under it to the rectangle, for drawing and for touches.
class Mask : public Component {
public:
    static void Describe(TypeBuilder<Mask> type);

    Insets Padding;
};

}  // namespace Quorvel
