// The home screen's view: the top bar, the chapter visualization, the battle button with its energy price, and the
// cover that keeps touches off while the post-entry flow runs. Pooled; the template names its parts.
#pragma once

#include <optional>

#include "ui/extension/Window.h"

namespace Quorvel {
class InterfaceParticles;
class Label;
class Playlist;
class ShineEffect;
}  // namespace Quorvel

namespace Tarnwick {

class AChapterProgressVisualization;
class CollectionEffect;
class PowerLevelWidget;
class IEnergyManagementApi;
class OfferPanel;
class TopBarController;

/// Keeps the battle button's look in step with the energy: ready and shining when the selected stage may be started
/// and the wallet can pay, greyed otherwise. The press stays active in both looks; the launch tests the energy.
class EnergyPriceButtonRefresher final : public Behaviour {
public:
    static void Describe(TypeBuilder<EnergyPriceButtonRefresher> type);

    void SetRequiredEnergy(bool isAllowed, int32_t required);
    /// On every timer tick of the screen; a look is applied only when it changes.
    void UpdateButton();

    int32_t RequiredEnergy() const { return requiredEnergy; }
    std::optional<bool> AppliedLook() const { return state; }

    Ref<UIButton> button;
    Ref<Label> costText;
    Ref<ShineEffect> shinyEffect;

private:
    int32_t requiredEnergy = 0;
    bool allowed = false;
    Ref<IEnergyManagementApi> energyManager;
    std::optional<bool> state;
};

class MainView final : public AWindowView {
public:
    static void Describe(TypeBuilder<MainView> type);

    void EnableFtueCover(bool enable);

protected:
    /// Lends the panels that it holds, such as the unlock overlays, to the panel manager while it is shown. A pooled
    /// view that waits for its next showing lends none: a second home view, left idle after the home screen was shown
    /// anew over itself, would otherwise be found before the one on the screen.
    void OnSpawn() override;
    void OnDespawn() override;
    void OnDestroyed() override;

public:
    Ref<TopBarController> TopBar;
    /// The side panels of redirection buttons: the shop's offers and the features.
    Ref<Tarnwick::OfferPanel> OfferPanel;
    Ref<Tarnwick::OfferPanel> RightFeaturesPanel;
    Ref<Quorvel::Playlist> Playlist;
    /// These play through their ids; the screen does not drive them itself.
    Ref<InterfaceParticles> GoldCoins;
    Ref<CollectionEffect> XpSourceVFX;
    Ref<CollectionEffect> CoinsSourceVFX;
    Ref<SceneObject> FtueCover;
    Ref<UIButton> BattleButton;
    Ref<AChapterProgressVisualization> ProgressVisualization;
    Ref<Tarnwick::PowerLevelWidget> PowerLevelWidget;
    Ref<EnergyPriceButtonRefresher> BattleButtonRefresher;
    Ref<UIButton> InboxButton;
    /// Opens the chapter list of the mode shown, beside the chapter road.
    Ref<UIButton> StageSelectionButton;

private:
    void TakeBackPanels();

    bool lendsPanels = false;
};

}  // namespace Tarnwick
