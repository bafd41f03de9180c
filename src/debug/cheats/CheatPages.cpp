#include "debug/cheats/CheatPages.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

template <class TView>
Task<Ref<TView>> CheatPageController<TView>::SpawnView(Ref<Transform> parent, std::string key) {
    // A page that is open, or opening, takes no second opening: its one view closes it.
    if (view || opening) co_return nullptr;
    opening = true;
    poolManager = CommonLocator::Get<IPoolManager>();
    Ref<TView> shown;
    try {
        shown = co_await SpawnInterfaceAsync<TView>(*poolManager, key, parent);
    } catch (const std::exception&) {
        opening = false;
        throw;
    }
    opening = false;
    view = shown;
    co_return shown;
}

template class CheatPageController<CheatCurrencyView>;
template class CheatPageController<CheatGearView>;

Task<> CheatCurrencyPageController::OnTransitionIn(Ref<Transform> parent) {
    const auto shown = co_await SpawnView(parent, "CheatCurrencyView");
    if (!shown) co_return;
    if (view->CloseScreenBtn) {
        view->CloseScreenBtn->AddEventTrigger(this, [this] { Close(); });
    }
    co_await Populate(shown, ++openings);
    co_await shown->Show();
}

Task<> CheatCurrencyPageController::Populate(Ref<CheatCurrencyView> shown, uint64_t own) {
    std::vector<Task<>> setups;
    for (const auto& definition : CheatableCurrencyDefinitions(*shown)) {
        setups.push_back([](Ref<CheatCurrencyPageController> self, Ref<CheatCurrencyView> shown, uint64_t own,
                            Ref<ICurrencyDefinition> definition) -> Task<> {
            const auto card = co_await SpawnInterfaceAsync<CheatCurrencyPoolable>(
                *self->poolManager, "CheatCurrencyCard", shown->AchievementTabView);
            if (!card) co_return;
            // The page may have closed meanwhile: its card goes straight back.
            const auto ended = [&] { return self->view != shown || self->openings != own; };
            if (ended()) {
                self->poolManager->Despawn(card);
                co_return;
            }
            const Weak<CheatCurrencyPageController> weak = self;
            co_await card->SetupCard(
                [weak](CheatCurrencyEvent event) -> Task<> {
                    const auto live = weak.Lock();
                    return live ? live->CheatCurrency(std::move(event)) : CompletedTask();
                },
                definition);
            // And while the card waited for its icon: the pooled view may come back with it at the next opening.
            if (ended()) {
                card->Clear();
                self->poolManager->Despawn(card);
                co_return;
            }
            self->cheatCurrencyCards.push_back(card);
        }(this, shown, own, definition));
    }
    for (auto& setup : setups) co_await setup;
}

Task<> CheatCurrencyPageController::CheatCurrency(CheatCurrencyEvent event) {
    if (!event.CurrencyDefinition) co_return;
    co_await CommonLocator::Get<IPlayerProfileApi>()->CheatCurrency(event.CurrencyDefinition->Id, event.Amount);
    Refresh();
}

void CheatCurrencyPageController::Refresh() {
    for (const auto& card : cheatCurrencyCards) card->Refresh();
}

void CheatCurrencyPageController::Clear() {
    for (const auto& card : std::exchange(cheatCurrencyCards, {})) {
        card->Clear();
        if (poolManager) poolManager->Despawn(card);
    }
}

void CheatCurrencyPageController::Close() {
    const auto shown = std::exchange(view, nullptr);
    if (!shown) return;
    ++openings;
    Clear();
    if (shown->CloseScreenBtn) shown->CloseScreenBtn->AddEventTrigger([] {});
    if (poolManager) poolManager->Despawn(shown);
}

Task<> CheatGearPageController::OnTransitionIn(Ref<Transform> parent) {
    const auto shown = co_await SpawnView(parent, "CheatGearView");
    if (!shown) co_return;
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    // The lists belong to the view that they fill: a view from the pool that is new to this page gets its own.
    if (!lists || lists->View() != shown) {
        lists = Make<CheatGearLists>(shown, [gear](Ref<IGearDefinition> definition, ItemTier tier) {
            gear->CheatAddGear({definition->Id}, tier);
        });
    }
    co_await lists->Open();
    if (shown->CloseButton) shown->CloseButton->AddEventTrigger(this, [this] { Close(); });
    // As in the window, the batch button asks for the server's batch of gear.
    if (shown->CheatGearButton) shown->CheatGearButton->AddEventTrigger([gear] { gear->CheatAddGear(); });
    // The page stands there at once: unlike the window, it plays no show animation.
    shown->GetSceneObject()->SetActive(true);
}

void CheatGearPageController::Close() {
    const auto shown = std::exchange(view, nullptr);
    if (!shown) return;
    if (shown->CloseButton) shown->CloseButton->AddEventTrigger([] {});
    if (poolManager) poolManager->Despawn(shown);
}

}  // namespace Tarnwick
