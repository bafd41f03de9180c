/*
 * Drives the look of the battle button and lends the view's panels to the panel manager while the
 * view is spawned. The refresher works in two steps: SetRequiredEnergy stores the price and the
 * stage's permission, and a later UpdateButton compares them with the wallet and changes the look.
 * The view registers its panels in OnSpawn and takes them back on despawn or destruction, with one
 * flag keeping the two in balance.
 */
#include "screens/main/MainView.h"

#include "platform/particles/InterfaceParticles.h"
#include "runtime/TypeInfo.h"
#include "screens/main/OfferPanel.h"

#include "framework/core/CommonLocator.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/PowerLevelWidget.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Label.h"
#include "screens/main/ChapterProgressVisualization.h"
#include "services/audio/AudioSettings.h"
#include "ui/extension/Panels.h"

namespace Tarnwick {

void EnergyPriceButtonRefresher::Describe(TypeBuilder<EnergyPriceButtonRefresher> type) {
    type.Base<Behaviour>().Fields(FIELD(button), FIELD(costText), FIELD(shinyEffect));
}

// Only the price text changes at once; the button's look follows with the next UpdateButton.
void EnergyPriceButtonRefresher::SetRequiredEnergy(bool isAllowed, int32_t required) {
    allowed = isAllowed;
    requiredEnergy = required;
    energyManager = CommonLocator::TryGet<IEnergyManagementApi>();
    if (costText) costText->SetText(std::to_string(required));
}

void EnergyPriceButtonRefresher::UpdateButton() {
    // Without an energy wallet in this build, the stage's own lock decides.
    const bool canPay = !energyManager || energyManager->CachedEnergyAmount() >= requiredEnergy;
    const bool ready = allowed && canPay;
    // The state is empty until the first call, which equals neither true nor false, so the first
    // look is applied even if it is the greyed one. Later calls return here unless the look
    // changes, which keeps the shine from restarting on each tick.
    if (state == ready) return;
    state = ready;
    if (shinyEffect) {
        if (ready) {
            shinyEffect->Play();
        } else {
            shinyEffect->Stop();
        }
    }
    if (button) button->SetState(ready ? UIButtonState::Default : UIButtonState::DisabledWithInteraction);
}

void MainView::Describe(TypeBuilder<MainView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(OfferPanel), FIELD(RightFeaturesPanel), FIELD(Playlist),
                                    FIELD(GoldCoins), FIELD(XpSourceVFX), FIELD(CoinsSourceVFX), FIELD(FtueCover),
                                    FIELD(BattleButton), FIELD(ProgressVisualization), FIELD(PowerLevelWidget),
                                    FIELD(BattleButtonRefresher), FIELD(InboxButton), FIELD(StageSelectionButton));
}

void MainView::OnSpawn() {
    AWindowView::OnSpawn();
    const auto panels = CommonLocator::TryGet<IPanelManager>();
    // The flag is set only once a manager is found, and a second spawn without a despawn registers
    // nothing twice.
    if (!panels || std::exchange(lendsPanels, true)) return;
    for (const auto& panel : FindAllInChildren<IPanel>(Inactive::Include)) panels->Register(panel);
}

void MainView::OnDespawn() {
    TakeBackPanels();
    AWindowView::OnDespawn();
}

// Covers a view destroyed while still shown; after a despawn the flag is already down and this
// does nothing.
void MainView::OnDestroyed() {
    TakeBackPanels();
    AWindowView::OnDestroyed();
}

void MainView::TakeBackPanels() {
    if (!std::exchange(lendsPanels, false)) return;
    if (const auto panels = CommonLocator::TryGet<IPanelManager>()) {
        // Searches inactive children too, as OnSpawn does, so that a panel hidden meanwhile is
        // still unregistered.
        for (const auto& panel : FindAllInChildren<IPanel>(Inactive::Include)) panels->Unregister(panel);
    }
}

void MainView::EnableFtueCover(bool enable) {
    if (FtueCover) FtueCover->SetActive(enable);
}

}  // namespace Tarnwick
