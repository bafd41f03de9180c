// Named ways to get somewhere in the interface, such as the shop's gem section, and the buttons that take them.
#pragma once

#include "framework/core/IManager.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/IDisplayableSwitcher.h"

namespace Quorvel {

class IRedirection : public virtual Object {
public:
    virtual std::string PlacementId() const = 0;
    virtual bool CanRedirect() = 0;
    /// Whether a button that leads here should be shown at all.
    virtual bool IsVisible() { return true; }
    virtual Task<> Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) = 0;
};

/// Found by the manager when it is on the manager's own object.
class ARedirection : public Behaviour, public IRedirection {};

/// An unknown placement is logged and answered with false.
class IUiRedirectionManager : public IManager {
public:
    virtual bool CanRedirect(const std::string& placementId) = 0;
    virtual bool IsVisible(const std::string& placementId) = 0;
    /// False, with an error logged, when it cannot be taken now.
    virtual Task<bool> Redirect(std::string placementId, Ref<IDisplayableSwitcher> switcher, Boxed data = {}) = 0;
    /// None, and nothing logged, for an unknown one.
    virtual Ref<IRedirection> GetRedirection(const std::string& placementId) const = 0;
    virtual void RegisterRedirection(const Ref<IRedirection>& redirection) = 0;
    virtual void UnregisterRedirection(const std::string& placementId) = 0;
};

class UiRedirectionManager final : public Component, public IUiRedirectionManager {
public:
    Task<> Initialize() override;
    bool CanRedirect(const std::string& placementId) override;
    bool IsVisible(const std::string& placementId) override;
    Task<bool> Redirect(std::string placementId, Ref<IDisplayableSwitcher> switcher, Boxed data = {}) override;
    Ref<IRedirection> GetRedirection(const std::string& placementId) const override;
    void RegisterRedirection(const Ref<IRedirection>& redirection) override;
    void UnregisterRedirection(const std::string& placementId) override;

private:
    Ref<IRedirection> Require(const std::string& placementId) const;

    std::vector<Ref<IRedirection>> redirections;
};

/// Makes a button a link to one placement.
class AUiRedirectionButtonExtension : public Behaviour {
public:
    static void Describe(TypeBuilder<AUiRedirectionButtonExtension> type);

    virtual std::string Place() const = 0;
    virtual Boxed OptionalData() const { return Data; }
    /// Shows `root` only while the redirection is visible. It is not polled: call this when that may have changed.
    Task<> Refresh();

    std::string Data;
    /// Unless it is set, the nearest one above the button, such as its panel.
    Weak<IDisplayableSwitcher> DisplayableSwitcher;

protected:
    virtual Task<> TryToRedirect();
    void OnCreated() override;
    void OnEnabled() override { Refresh(); }

    bool checkVisibility = false;
    /// Unless the template names another, the one on its own object.
    Ref<UIButton> button;
    Ref<SceneObject> root;
};

}  // namespace Quorvel
