// Pieces of interface that several screens share, such as the bottom bar. A panel is visible while a displayable holds
// it, and its buttons navigate on behalf of the one that took it last.
#pragma once

#include <vector>

#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"
#include "ui/extension/IDisplayableSwitcher.h"

namespace Quorvel {

class IPanel : public IUiElement {
public:
    /// With `show` false, what is visible does not change.
    virtual Ref<IPanel> Acquire(const Ref<IDisplayableSwitcher>& holder, bool show = true) = 0;
    /// The last release deactivates the panel without calling Hide.
    virtual void Release(const Ref<IDisplayableSwitcher>& holder) = 0;
};

class APanel : public Behaviour, public IPanel, public IDisplayableSwitcher {
public:
    Ref<IPanel> Acquire(const Ref<IDisplayableSwitcher>& holder, bool show = true) final;
    void Release(const Ref<IDisplayableSwitcher>& holder) final;
    Task<> Show() override;
    Task<> Hide() override;

protected:
    /// Refreshes the content for a new holder.
    virtual void OnAcquired() {}
    /// Fails without a holder.
    Task<> SwitchTo(std::string name, Boxed data) final;

    /// The latest comes last.
    std::vector<Weak<IDisplayableSwitcher>> DisplayableSwitchers;

private:
    void Forget(const Ref<IDisplayableSwitcher>& holder);
};

class IPanelManager : public IManager {
public:
    /// The first panel of exactly that class, or none.
    template <class T>
    Ref<T> GetPanel() const {
        return As<T>(FindPanel(typeid(T)));
    }
    virtual void Register(const Ref<IPanel>& panel) = 0;
    virtual void Unregister(const Ref<IPanel>& panel) = 0;
    /// Those registered and not destroyed, in the order of their registration.
    virtual std::vector<Ref<IPanel>> GetPanels() const = 0;

protected:
    virtual Ref<IPanel> FindPanel(const std::type_info& type) const = 0;
};

/// Collects the panels on and under its object when it is initialised.
class PanelManager final : public Component, public IPanelManager {
public:
    Task<> Initialize() override;
    void Register(const Ref<IPanel>& panel) override { panels.push_back(panel); }
    void Unregister(const Ref<IPanel>& panel) override;
    std::vector<Ref<IPanel>> GetPanels() const override;

protected:
    Ref<IPanel> FindPanel(const std::type_info& type) const override;

private:
    std::vector<Ref<IPanel>> panels;
};

}  // namespace Quorvel
