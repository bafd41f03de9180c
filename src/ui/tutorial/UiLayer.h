// The tutorial's own layer over the game's interface: containers for the pointers and for the copies of locked
// buttons, the touch-blocking layer, and named sections of the screen by which a pointer picks its look.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/toolkit/Canvas.h"
#include "ui/tutorial/FtueManager.h"

namespace Quorvel::Ftue {

class IUiLayerModule : public virtual Object {
public:
    virtual Ref<Transform> PointerContainer() const = 0;
    /// Drawn above the touch-blocking layer.
    virtual Ref<Transform> RedirectButtonsContainer() const = 0;
    virtual Ref<SceneObject> TouchBlockingLayer() const = 0;
    /// The root of the game's interface, under which anchors are searched.
    virtual Ref<Transform> RootCanvas() const = 0;
    /// The first section, in list order, that holds the world point strictly inside; none for a point on an edge.
    virtual Ref<RectTransform> GetSectionContainingPoint(Vector2 point) const = 0;
    /// Tints the blocking layer, or makes it fully transparent; it never switches it on or off.
    virtual void SetTouchBlockingLayerVisible(bool visible) = 0;
};

/// The layer's scene elements, on the layer's object.
class FtueLayerInstance final : public Behaviour {
public:
    static void Describe(TypeBuilder<FtueLayerInstance> type);

    Ref<Transform> PointerContainer() const { return pointerContainer; }
    Ref<Transform> RedirectButtonsContainer() const { return redirectButtonsContainer; }
    Ref<SceneObject> TouchBlockingLayer() const { return touchBlockingLayer; }
    Ref<Transform> RootCanvas() const { return rootCanvas; }
    Ref<RectTransform> GetSectionContainingPoint(Vector2 point) const;

    std::vector<Ref<RectTransform>> ftueLayerSections;
    Ref<Transform> pointerContainer;
    Ref<Transform> redirectButtonsContainer;
    Ref<SceneObject> touchBlockingLayer;
    Ref<Transform> rootCanvas;
};

class UiLayerModule final : public Behaviour, public IUiLayerModule, public IFtueModule {
public:
    static void Describe(TypeBuilder<UiLayerModule> type);

    Ref<Transform> PointerContainer() const override { return ftueLayerInstance->PointerContainer(); }
    Ref<Transform> RedirectButtonsContainer() const override { return ftueLayerInstance->RedirectButtonsContainer(); }
    Ref<SceneObject> TouchBlockingLayer() const override { return ftueLayerInstance->TouchBlockingLayer(); }
    Ref<Transform> RootCanvas() const override { return ftueLayerInstance->RootCanvas(); }
    Ref<RectTransform> GetSectionContainingPoint(Vector2 point) const override {
        return ftueLayerInstance->GetSectionContainingPoint(point);
    }
    void SetTouchBlockingLayerVisible(bool visible) override;

    Task<> Initialize(Ref<IFtueInternalContext>) override { return CompletedTask(); }
    Task<> PostInitialize(Ref<IFtueInternalContext>) override { return CompletedTask(); }

    Ref<FtueLayerInstance> ftueLayerInstance;
    Color colorOfTouchBlockingLayer{1, 0, 0, 0.5f};
};

}  // namespace Quorvel::Ftue
