// The tutorial pointer: the hand that shows where to tap. Screens mark what a tutorial may point at with anchors that
// carry an id; the module keeps a register of them, picks one when several share an id, chooses the pointer's look by
// the screen section the anchor lies in, can leave only the anchor's button pressable, and attaches a pooled pointer.
#pragma once

#include <functional>
#include <optional>

#include "platform/assets/Asset.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/CommonListRegister.h"
#include "ui/extension/Pooler.h"
#include "ui/tutorial/FtueManager.h"

namespace Quorvel::Ftue {

enum class PointerSelectStrategy : int32_t { MostTop, MostBottom, MostLeft, MostRight, ActiveSelf };
ENUM_NAMES(PointerSelectStrategy, MostTop, MostBottom, MostLeft, MostRight, ActiveSelf);

/// How a pointer shows. The scripts' presets are assets; one made in code has no key.
class PointerSettings final : public Asset {
public:
    static void Describe(TypeBuilder<PointerSettings> type);
    static Ref<PointerSettings> Default() { return Make<PointerSettings>(); }

    PointerSettings& SetStrategy(PointerSelectStrategy strategy);
    /// In seconds of game time.
    PointerSettings& SetDelay(float seconds);
    PointerSettings& SetTweenOnShow(bool tween);
    PointerSettings& SetToFrontLayer(bool front);

    std::optional<PointerSelectStrategy> SelectStrategy;
    float Delay = 0;
    bool UseTweenOnShow = false;
    bool ToFrontLayer = false;
};

class IPointerAnchorRef : public IEntry<std::string> {
public:
    virtual const std::string& ForcedStyle() const = 0;
    virtual const std::function<std::string()>& CustomDataFunc() const = 0;
    virtual void SetCustomDataFunc(std::function<std::string()> function) = 0;
    /// The function's answer when there is one, else the authored custom data.
    virtual std::string CustomDataGetter() const = 0;
    virtual Ref<RectTransform> Container() const = 0;
    virtual Ref<UIButton> AssociatedButton() const = 0;
    virtual void SetAssociatedButton(Ref<UIButton> button) = 0;
    /// Registers again under the new id; an empty one leaves it unregistered and keeps the old id.
    virtual void ChangeId(std::string newId) = 0;
};

/// Marks an interface element for the tutorial. It registers itself when its object is first made active.
class PointerAnchorRef final : public Behaviour, public IPointerAnchorRef {
public:
    static void Describe(TypeBuilder<PointerAnchorRef> type);

    std::string Id() const override { return id; }
    /// Without registering again: lookups compare the current id.
    void SetId(std::string value) { id = std::move(value); }
    const std::string& ForcedStyle() const override { return forcedStyle; }
    const std::function<std::string()>& CustomDataFunc() const override { return customDataFunc; }
    void SetCustomDataFunc(std::function<std::string()> function) override { customDataFunc = std::move(function); }
    std::string CustomDataGetter() const override { return customDataFunc ? customDataFunc() : CustomData; }
    Ref<RectTransform> Container() const override;
    Ref<UIButton> AssociatedButton() const override { return associatedButton; }
    void SetAssociatedButton(Ref<UIButton> button) override { associatedButton = std::move(button); }
    void ChangeId(std::string newId) override;
    bool IsRegistered() const { return registered; }

    std::string CustomData;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Register(std::string withId);
    void Unregister();

    std::function<std::string()> customDataFunc;
    std::string forcedStyle;
    std::string id;
    Ref<UIButton> associatedButton;
    bool registered = false;
};

/// One look of the pointer, for one section of the screen.
struct PointerStyle {
    static void Describe(TypeBuilder<PointerStyle> type);

    void Activate() const;
    void Deactivate() const;

    /// For the editor; no code reads it.
    std::string StyleName;
    /// Starts inactive; holds an animator among its children.
    Ref<SceneObject> RootGameObject;
    std::string SectionName;
};

/// The pooled pointer object. It lives under its anchor while shown and under the pointer container while hidden.
class Pointer final : public Behaviour {
public:
    static void Describe(TypeBuilder<Pointer> type);

    Task<> ShowOn(Ref<IPointerAnchorRef> anchor, std::string sectionName, Ref<PointerSettings> settings);
    /// Logs when it is attached to nothing.
    Task<> Hide();

    /// Empty while hidden.
    Ref<IPointerAnchorRef> AnchorRef;
    const PointerStyle* ActiveStyle() const { return activeStyle; }

private:
    float openTweenAnimationLength = 0.15f;
    std::vector<PointerStyle> pointerStyles;
    Ref<Canvas> canvas;
    Ref<Transform> inactiveContainer;
    const PointerStyle* activeStyle = nullptr;
};

class IPointerHandler : public virtual Object {
public:
    /// Registered anchors of the id; failing those, every anchor of the id under the root canvas, inactive ones too.
    /// Custom data, when given, keeps those whose CustomDataGetter equals it. Anchors on screen come first, those in
    /// views idle in their provider's pool last, each part in its own order: such a view keeps its anchors
    /// registered, and a second copy of a view, as when a screen is shown again over itself, leaves the first one
    /// waiting there.
    virtual std::vector<Ref<IPointerAnchorRef>> GetAllPointers(const std::string& id,
                                                               std::optional<std::string> customData = {}) = 0;
    virtual Task<> ShowPointer(std::string id, std::optional<std::string> customData, bool lockOthers,
                               Ref<PointerSettings> settings = nullptr) = 0;
    virtual Task<> HidePointer(std::string id) = 0;
    virtual Task<> ShowPointer(Ref<IPointerAnchorRef> anchor, bool lockOthers,
                               Ref<PointerSettings> settings = nullptr) = 0;
    virtual Task<> HidePointer(Ref<IPointerAnchorRef> anchor) = 0;
    virtual Task<> HideAllPointers() = 0;
    virtual void RegisterPointerAnchorRef(const Ref<IPointerAnchorRef>& anchor) = 0;
    virtual void UnregisterPointerAnchorRef(const Ref<IPointerAnchorRef>& anchor) = 0;
};

/// Whether the anchor's element is shown: a view waiting hidden in its provider's pool keeps its anchors registered.
bool IsOnScreen(const Ref<IPointerAnchorRef>& anchor);
/// Whether the anchor lies in a view that waits in its provider's pool for its next showing. A block may still set up
/// such a view for that showing, as the upgrade yard's shows the pick's rerolls again, but a hand there points at
/// nothing that shows.
bool IsInIdleView(const Ref<IPointerAnchorRef>& anchor);

namespace AnchorPointSelector {
enum class SelectStrategy : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom, ByActiveSelf };

/// Sorts the list in place by the settings' strategy and takes the first; none for an empty list. While any candidate
/// is on screen, the hidden ones are left out first: a hand on a hidden copy of the button would wait for ever. While
/// none is, but one lies in a view that is shown or on its way, those in views idle in their pool are left out: an
/// element that shows only from the block's own step on, as the hell road's switch, has a hidden twin there once its
/// screen has been shown anew over itself.
Ref<IPointerAnchorRef> SelectPointerAnchorRef(std::vector<Ref<IPointerAnchorRef>>& candidates,
                                              const PointerSettings* settings);
void Sort(std::vector<Ref<IPointerAnchorRef>>& candidates, SelectStrategy direction);
}  // namespace AnchorPointSelector

class PointerModule final : public Behaviour, public IPointerHandler, public IFtueModule {
public:
    static void Describe(TypeBuilder<PointerModule> type);

    std::vector<Ref<IPointerAnchorRef>> GetAllPointers(const std::string& id,
                                                       std::optional<std::string> customData = {}) override;
    Task<> ShowPointer(std::string id, std::optional<std::string> customData, bool lockOthers,
                       Ref<PointerSettings> settings = nullptr) override;
    Task<> HidePointer(std::string id) override;
    Task<> ShowPointer(Ref<IPointerAnchorRef> anchor, bool lockOthers,
                       Ref<PointerSettings> settings = nullptr) override;
    Task<> HidePointer(Ref<IPointerAnchorRef> anchor) override;
    Task<> HideAllPointers() override;
    void RegisterPointerAnchorRef(const Ref<IPointerAnchorRef>& anchor) override;
    void UnregisterPointerAnchorRef(const Ref<IPointerAnchorRef>& anchor) override;

    Task<> Initialize(Ref<IFtueInternalContext> context) override;
    /// Makes the pool, which adopts the pointers already under the container.
    Task<> PostInitialize(Ref<IFtueInternalContext> context) override;

    /// The pointers that are shown.
    std::vector<Ref<Pointer>> PointersInUse() const;

    CommonListRegister<IPointerAnchorRef, std::string> PointerAnchorRegister;

private:
    Ref<Pointer> AttachedTo(const Ref<IPointerAnchorRef>& anchor) const;
    void ReleaseButtonOf(const Ref<IPointerAnchorRef>& anchor) const;

    Ref<Pointer> pointerPrefab;
    std::optional<Pooler<Pointer>> pointerPooler;
    Ref<IFtueInternalContext> Context;
};

}  // namespace Quorvel::Ftue
