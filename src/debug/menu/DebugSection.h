// What every section of the debug menu is, and the two small widgets that the sections and the menu's navigation
// share. The menu makes a section from its template the first time its button is pressed, shows one at a time, and
// destroys them all when it closes; a hidden section always lets go of what it built while shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour/BaseBehaviour.h"
#include "platform/math/Color.h"
#include "platform/scene/Display.h"

namespace Quorvel {

class Button;
class Canvas;
class IDispatcher;
class Label;
class RectTransform;
struct DebugSettingsAction;

class IDebugSectionView : public virtual Object {
public:
    virtual SceneObject* GetSectionObject() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// A section's template sets its key. Show builds or refreshes the content and activates it; Hide deactivates it and
/// then clears what it built.
class BaseDebugSectionView : public BaseBehaviour, public virtual IDebugSectionView {
public:
    static void Describe(TypeBuilder<BaseDebugSectionView> type);

    SceneObject* GetSectionObject() const override { return GetSceneObject(); }
    void Show() override { OnShow(); }
    void Hide() override {
        OnHide();
        OnClear();
    }
    /// The clear step alone.
    void ClearAsync() { OnClear(); }

    const std::string& Key() const { return key; }
    /// The main-thread dispatcher, for a section that goes on there after a wait.
    const Ref<IDispatcher>& Dispatcher();

    std::string key;

protected:
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
    virtual void OnClear() = 0;

private:
    Ref<IDispatcher> dispatcher;
};

/// A label whose text and colour code sets; what it copies goes on the system clipboard.
class DebugLabelView : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<DebugLabelView> type);

    /// Empty without a text element.
    std::string Text();
    void SetText(std::string value);
    void SetKey(std::string value) { SetText(std::move(value)); }
    void SetColor(Color value);
    /// The whole text. Always true.
    bool CopyToClipboard();
    /// The parser's reading of the text; false without a parser.
    bool CopyToClipboard(const std::function<std::string(const std::string&)>& parser);

    Ref<Label> textComponent;

protected:
    void OnAwake() override;

private:
    const Ref<Label>& TextComponent();
};

class IDebugSectionButton : public virtual Object {
public:
    virtual SceneObject* GetButtonObject() const = 0;
    virtual void Init(std::string key, std::function<void(const std::string&)> clicked) = 0;
};

/// A button that shows its key and hands it to its click action: the menu's navigation and the overlay toggles.
class DebugSectionButton final : public BaseBehaviour, public virtual IDebugSectionButton {
public:
    static void Describe(TypeBuilder<DebugSectionButton> type);

    SceneObject* GetButtonObject() const override { return GetSceneObject(); }
    void Init(std::string key, std::function<void(const std::string&)> clicked) override;
    const std::string& Key() const { return key; }

    Ref<DebugLabelView> labelView;
    Ref<Quorvel::Button> button;

protected:
    void OnDestroyObject() override;

private:
    const Ref<DebugLabelView>& LabelView();
    const Ref<Quorvel::Button>& TheButton();

    std::string key;
};

/// The section for a navigation entry that has no content.
class DebugEmptyView final : public BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<DebugEmptyView> type);

protected:
    void OnShow() override { Activate(); }
    void OnHide() override { Deactivate(); }
    void OnClear() override {}
};

/// A placeholder: it is given settings actions and shows none of them, so choosing it leaves the area empty.
class DebugSettingsView final : public BaseDebugSectionView {
public:
    static void Describe(TypeBuilder<DebugSettingsView> type);

    void Register(const DebugSettingsAction&) {}

    Ref<Transform> parent;

protected:
    void OnShow() override {}
    void OnHide() override {}
    void OnClear() override {}
};

/// Keeps its rectangle inside the display's safe area, fitting it again whenever that area changes.
class DebugSafeArea final : public Behaviour {
public:
    static void Describe(TypeBuilder<DebugSafeArea> type);

    virtual void ApplySafeArea(Rect area);
    void ForceApply() { apply = true; }
    Rect Last() const { return last; }

    Ref<Quorvel::Canvas> canvas;
    Ref<RectTransform> rt;

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    bool apply = false;
    Rect last{};
};

}  // namespace Quorvel
