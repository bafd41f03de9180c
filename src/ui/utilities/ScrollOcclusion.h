// Beside a scroll view: keeps a long list cheap by deactivating the items that are far from it. The layout is frozen
// meanwhile, so that the others keep their places.
#pragma once

#include "platform/toolkit/Layout.h"

namespace Quorvel {

class UI_ModifiedScrollRectOcclusion final : public Behaviour {
public:
    static void Describe(TypeBuilder<UI_ModifiedScrollRectOcclusion> type);

    /// Once, when the list is first filled.
    void Init();
    /// After the list was rebuilt: late in the frame, every item shows again and the layout thaws.
    void SetDirty() { reset = true; }
    /// After each filling of the list: Init the first time, SetDirty every time after.
    void Refill();
    void OnScroll();

    /// Off runs Init when the component is created.
    bool InitByUser = false;
    /// These are neither hidden nor shown.
    std::vector<Ref<RectTransform>> ExcludedItems;

private:
    void OnCreated() override;
    void OnLateUpdate() override;

    void CollectItems();
    void SetLayoutEnabled(bool enabled);
    /// How far from the view's origin an item may lie.
    Vector2 VisibleBand() const;

    /// Their children are the items.
    std::vector<Ref<RectTransform>> contentAreas;
    /// What to freeze. Left empty, they are those of the content areas.
    std::vector<Ref<LayoutGroup>> layoutGroups;
    std::vector<Ref<SizeFitter>> contentSizeFitters;
    float manualDisableMarginY = 500;
    float manualDisableMarginX = 1000;

    Ref<ScrollView> scrollView;
    std::vector<Ref<RectTransform>> items;
    Vector2 disableMargin;
    bool isLayoutFrozen = false;
    bool reset = false;
    bool filled = false;
};

}  // namespace Quorvel
