// The transform of an interface object: a rectangle tied to its parent's by anchors. y is up, local units are those
// of the canvas, and world units are display pixels.
//
// A template gives `anchor`, `size`, `at` and `margin`, and an axis without a size stretches over the parent; they are
// turned into anchors and offsets when the object is made.
#pragma once

#include <array>
#include <optional>

#include "platform/scene/Transform.h"
#include "platform/toolkit/Fwd.h"
#include "platform/toolkit/Placement.h"

namespace Quorvel {

class ILayoutContent;

class RectTransform final : public Transform {
public:
    /// The toolkit's components on one object, enabled or not.
    struct Parts {
        std::vector<Graphic*> Graphics;
        std::vector<ILayoutContent*> Contents;
        Canvas* OwnCanvas = nullptr;
        CanvasGroup* Group = nullptr;
        Mask* Clipper = nullptr;
        LayoutGroup* Arranger = nullptr;
        LayoutElement* Element = nullptr;
        SizeFitter* Fitter = nullptr;
        Selectable* Control = nullptr;
        ShadowEffect* Shadow = nullptr;
        ShineEffect* Shine = nullptr;
        /// Those that handle presses or drags.
        std::vector<Component*> Handlers;
    };

    static void Describe(TypeBuilder<RectTransform> type);

    /// The transform of an object or component; null when it is not a rectangle.
    static RectTransform* Of(const SceneNode& node);
    /// A new active object that fills its parent.
    static Ref<RectTransform> Create(std::string name, const Ref<Transform>& parent = nullptr);
    RectTransform* GetParentRect() const { return parentRect; }

    Vector2 GetAnchorMin() const { return anchorMin; }
    Vector2 GetAnchorMax() const { return anchorMax; }
    Vector2 GetPivot() const { return pivot; }
    void SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax); }
    void SetAnchorMax(Vector2 value) { SetAnchors(anchorMin, value); }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);

    /// From the anchors to the pivot.
    Vector2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 value);
    /// How much larger the rectangle is than the span of its anchors.
    Vector2 GetSizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value);
    /// From each anchor to its corner.
    Vector2 GetOffsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 GetOffsetMax() const { return GetOffsetMin() + sizeDelta; }
    void SetOffsetMin(Vector2 value) { SetOffsets(value, GetOffsetMax()); }
    void SetOffsetMax(Vector2 value) { SetOffsets(GetOffsetMin(), value); }
    void SetOffsets(Vector2 min, Vector2 max);

    /// What a layout decides is up to date only after `Layout::Flush` or `Layout::Rebuild`.
    Vector2 GetSize() const { return size; }
    float GetWidth() const { return size.x; }
    float GetHeight() const { return size.y; }
    /// Keeps the anchors. Rows and columns respect a size that was set.
    void SetSize(Vector2 value) { SetSizeDelta(sizeDelta + value - size); }
    void SetWidth(float value) { SetSize({value, size.y}); }
    void SetHeight(float value) { SetSize({size.x, value}); }
    /// In local space, where the pivot is the origin.
    Rect GetRect() const { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }

    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The box around the world corners.
    Rect GetScreenRect() const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return GetRect().Contains(ScreenToLocal(screenPoint)); }

    /// A free object keeps its anchors inside a row, column or grid.
    bool IsFree() const { return free; }
    void SetFree(bool value);

    /// One that moves in most frames, as a bar that follows a unit: walks of the interface work out the world values
    /// of it and of all under it as they go and keep none of them, so that a move marks only itself stale. Its
    /// children keep their place relative to it; reading one's world values still works them out and keeps them.
    bool MovesOften() const { return movesOften; }
    void SetMovesOften(bool value) { movesOften = value; }

    const Parts& GetParts() const;

protected:
    void OnLocalPositionSet() override;
    void OnParentSet(Keep kept) override;

private:
    friend class Layout;

    void ResolveAuthoredPlacement();
    Vector2 AnchorPoint() const;
    /// Derives size and local position, and passes a new size on to the children.
    void Refresh();

    Vector2 anchorMin;
    Vector2 anchorMax = Vector2::One;
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Vector2 size;
    RectTransform* parentRect = nullptr;

    /// The size that a template or code asked for; 0 leaves an axis to the parent.
    Extent wantedSize;
    Insets margin;
    /// Its share of the room left over in a row or column.
    float grow = 0;
    bool free = false;
    bool movesOften = false;

    Anchor authoredAnchor = Anchor::Center;
    std::optional<Vector4> authoredSpan;
    std::optional<Vector2> authoredPivot;
    bool isResolved = false;
    bool isInTree = false;

    mutable Parts parts;
    mutable size_t partsCount = 0;
    mutable int32_t partsLastId = 0;

    mutable std::optional<float> measuredWidth;
    /// The width that was asked about, and the height found for it.
    mutable std::optional<Vector2> measuredHeight;
    bool isQueued = false;
};

/// The box around a transformed rectangle, in x and y.
Rect BoundsOf(Rect rect, const Affine& transform);
/// The point of a transform's x-y plane that is seen at `point`; far outside everything when the plane is flattened.
Vector2 Unproject(Vector2 point, const Affine& transform);

}  // namespace Quorvel
