// Small behaviours that interface templates use for layout and touch: a row that runs the other way for some
// languages, an area that passes its touches on, two looks that follow their button, and a list of graphics; and the
// fading of a button's caption.
#pragma once

#include "platform/toolkit/Button.h"
#include "platform/toolkit/Layout.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {

class ITextsApi;

/// Reverses its row while the language is one of `reversedLanguages`, and follows changes of language.
class LocalizationHorizontalLayoutReverser final : public Behaviour {
public:
    static void Describe(TypeBuilder<LocalizationHorizontalLayoutReverser> type);

    Ref<RowLayout> horizontalLayoutGroup;
    std::vector<int64_t> reversedLanguages;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void TryReverseArragngement();

    Ref<ITextsApi> textsApi;
};

/// Passes the pointer and its taps on to `targetSelectable`, while that is active, and reacts to none itself.
class RedirectedSelectable final : public Selectable {
public:
    static void Describe(TypeBuilder<RedirectedSelectable> type);

    void OnPointerEnter(const PointerData& pointer) override;
    void OnPointerExit(const PointerData& pointer) override;
    void OnPointerDown(const PointerData& pointer) override;
    void OnPointerUp(const PointerData& pointer) override;
    /// Only a target that handles taps, as a button does, is told.
    void OnPointerClick(const PointerData& pointer) override;

    Ref<Selectable> targetSelectable;

private:
    bool TargetIsLive() const;
};

/// Shows one object while its button looks enabled and the other while it looks disabled; either may be missing.
class DisablableSwitch final : public Behaviour, public IUIDisableableElement {
public:
    static void Describe(TypeBuilder<DisablableSwitch> type);

    void SetVisualState(bool enabledState) override;

    Ref<SceneObject> enabledObject;
    Ref<SceneObject> disabledObject;
};

/// Gives its image one material or the other with its button's look. No material draws plainly, and then the image's
/// shine runs; with a material of its own the shine is off.
class UIDisableableMaterialChanger final : public Behaviour, public IUIDisableableElement {
public:
    static void Describe(TypeBuilder<UIDisableableMaterialChanger> type);

    void SetVisualState(bool enabledState) override;

    Ref<Image> target;
    Ref<GraphicMaterial> enabledMaterial;
    Ref<GraphicMaterial> disabledMaterial;
};

/// The graphics that a template groups as the targets of one control.
class MultiImageTargetGraphics final : public Behaviour {
public:
    static void Describe(TypeBuilder<MultiImageTargetGraphics> type);

    /// Set by the template.
    std::vector<Ref<Graphic>> TargetGraphics;
};

/// Fades a button's caption to `alpha`, keeping its colour; nothing for a button without one.
void SetLabelAlpha(const Ref<UIButton>& button, float alpha);

}  // namespace Quorvel
