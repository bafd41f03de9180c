// The small window that offers a trip to the shop for the gold or gems the player lacks. A confirm closes it and runs
// the redirection of its placement; while the shop is still locked it explains that instead and stays open.
#pragma once

#include "game/redirections/RedirectWindowEvents.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

class RedirectWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<RedirectWindowView> type);

    Ref<UIButton> BackButton;
    Ref<UIButton> RedirectGemsButton;
    Ref<UIButton> RedirectGoldButton;
    Ref<SceneObject> GemsContainer;
    Ref<SceneObject> GoldContainer;
    /// Handed to the redirection as its data.
    std::string GemSectionName;
    std::string GoldSectionName;
};

class RedirectWindowViewController final : public AWindowViewController<RedirectWindowView> {
public:
    std::string OnGetViewKey() const override { return "RedirectWindow"; }

    /// Shows the offer of the placement; an unsupported one shows neither and is logged.
    void SetRedirectionPlacement(RedirectionPlacements placement);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class RedirectWindow final : public ExtendedDisplayable<RedirectWindowViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }

private:
    void ReturnHandler();
    Task<> RedirectToShop(RedirectToShopEvent event);
};

void RegisterRedirectWindow();

}  // namespace Tarnwick
