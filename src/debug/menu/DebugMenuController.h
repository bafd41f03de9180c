// The debug menu's root: one instance for the process, made from its template by the module's loader and kept across
// scene loads. While the menu is closed it polls an entry gesture each frame; the gesture opens the menu's content and
// asks for the access code; the right code shows the sections, a wrong one closes the content again.
//
// Also here: the gestures, chosen by name in the options, and the host of the always-on-top overlays, which stay over
// the game while the menu is closed.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "debug/menu/DebugMenuOptions.h"
#include "engine/behaviour/BaseBehaviour.h"
#include "platform/input/Input.h"
#include "runtime/DateTime.h"

namespace Quorvel {

class Button;
class DebugMenuViewController;
class IDebugAlwaysOnTopElementView;
class IDebugMenuPassView;

class IDebugMenuController : public virtual Object {
public:
    virtual Task<> InitAsync() = 0;
    virtual void Register(DebugSectionModel model) = 0;
    virtual void RegisterSettingsAction(const DebugSettingsAction& action) = 0;
    virtual void RegisterAOTElelemt(const DebugAOTElementModel& model) = 0;
    virtual void Hide() = 0;
};

class IDebugMenuEntrySequenceHandler : public virtual Object {
public:
    virtual void Init(std::function<void()> signal) = 0;
    virtual void OnSequenceUpdate() = 0;
};

class DebugMenuController final : public BaseBehaviour, public virtual IDebugMenuController {
public:
    static void Describe(TypeBuilder<DebugMenuController> type);

    Task<> InitAsync() override;
    /// A key that is there already gets a second button.
    void Register(DebugSectionModel model) override { models.push_back(std::move(model)); }
    void RegisterSettingsAction(const DebugSettingsAction&) override {}
    void RegisterAOTElelemt(const DebugAOTElementModel&) override {}
    void Hide() override;

    bool IsMenuActive() const { return isMenuActive; }
    const std::vector<DebugSectionModel>& Models() const { return models; }
    const Ref<IDebugMenuEntrySequenceHandler>& SequenceHandler() const { return sequenceHandler; }
    const Ref<IDebugMenuPassView>& PassView() const { return passView; }

    Ref<SceneObject> content;
    Ref<SceneObject> canvasObj;
    Ref<SceneObject> safeAreaObj;
    Ref<Quorvel::Button> closeButton;
    Ref<DebugMenuViewController> menuView;

protected:
    void OnAwake() override;
    void OnDestroyObject() override;
    void OnUpdate() override;

private:
    void ShowPaswordPopup();
    void HidePasswordPopup();
    void Validate(bool valid);

    bool isMenuActive = false;
    Ref<IDebugMenuEntrySequenceHandler> sequenceHandler;
    Ref<IDebugMenuPassView> passView;
    std::vector<DebugSectionModel> models;
    int consoleListener = -1;
};

class BaseDebugMenuEntrySequenceHandler : public BaseBehaviour, public virtual IDebugMenuEntrySequenceHandler {
public:
    static void Describe(TypeBuilder<BaseDebugMenuEntrySequenceHandler> type);

    void Init(std::function<void()> signal) override;
    void OnSequenceUpdate() override { OnPoll(); }

protected:
    virtual void OnPoll() = 0;
    virtual void OnInited() {}
    /// Raises the null-reference error without a signal.
    void OnSequenceIsValid();

private:
    std::function<void()> onSequenceIsValid;
};

/// Six fingers, the second of them within maxTouchPosition pixels of the lower left corner. A mouse is one finger, so
/// on the desktop only fed pointers make it.
class FiveFingersEntrySequenceHandler final : public BaseDebugMenuEntrySequenceHandler {
public:
    static void Describe(TypeBuilder<FiveFingersEntrySequenceHandler> type);

    int32_t minTouchCount = 6;
    float maxTouchPosition = 150;

protected:
    void OnPoll() override;
};

/// totalClicks taps on a button, each within 2 s of the one before.
class CustomButtonSequenceHandler final : public BaseDebugMenuEntrySequenceHandler {
public:
    static void Describe(TypeBuilder<CustomButtonSequenceHandler> type);
    /// A gap this long or longer starts the count again.
    static constexpr TimeSpan RestartGap = TimeSpan::FromSeconds(2);

    Ref<Quorvel::Button> button;
    int32_t clickCount = 0;
    int32_t totalClicks = 5;

protected:
    void OnInited() override;
    void OnPoll() override;

private:
    void OnClickHandler();

    DateTime lastClickTime;
};

/// Six keys in a row; any other key starts again, and is not taken as the start of a new attempt.
class CustomKeyboardSequenceHandler final : public BaseDebugMenuEntrySequenceHandler {
public:
    static void Describe(TypeBuilder<CustomKeyboardSequenceHandler> type);
    /// No play presses the function keys, and no battle or field reads them.
    static constexpr std::array<InputKey, 6> Sequence{InputKey::F10, InputKey::F11, InputKey::F12,
                                                      InputKey::F12, InputKey::F11, InputKey::F10};

    int32_t index = 0;

protected:
    void OnPoll() override;
};

/// Wraps another gesture named by a build constant; as delivered the name is empty and nothing opens the menu.
class CustomSequenceHandler final : public BaseDebugMenuEntrySequenceHandler {
public:
    static void Describe(TypeBuilder<CustomSequenceHandler> type);
    static constexpr std::string_view NestedTemplate = "";

    Ref<IDebugMenuEntrySequenceHandler> sequenceHandler;

protected:
    void OnInited() override;
    void OnPoll() override;
};

/// A behaviour with nothing of its own.
class DebugMenu final : public BaseBehaviour {
public:
    static void Describe(TypeBuilder<DebugMenu> type);
};

class IDebugMenuAlwaysOnTopView : public virtual Object {
public:
    virtual void ShowOrHide(const std::string& key) = 0;
};

/// Makes and removes the overlays by key. An overlay lives from one ShowOrHide of its key to the next.
class DebugMenuAlwaysOnTopView final : public BaseBehaviour, public virtual IDebugMenuAlwaysOnTopView {
public:
    static void Describe(TypeBuilder<DebugMenuAlwaysOnTopView> type);

    void ShowOrHide(const std::string& key) override;
    bool IsShown(const std::string& key) const { return views.contains(key); }
    /// The options' list, read at the first use.
    const std::vector<DebugAOTElementModel>& Models();

    Ref<Transform> parent;

protected:
    void OnAwake() override;

private:
    void TryCreateView(const std::string& key);
    void TryDestrouyView(const std::string& key);

    std::map<std::string, Ref<IDebugAlwaysOnTopElementView>> views;
    std::optional<std::vector<DebugAOTElementModel>> models;
};

}  // namespace Quorvel
