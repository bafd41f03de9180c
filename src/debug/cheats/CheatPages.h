// The currency and gear pages of the debug menu's cheat section: the views of the cheat windows, shown over the menu
// and driven by a plain controller that the section makes at the first press of its button and keeps. A page that is
// open already ignores a second opening; each view closes itself, and the section closes what is open when it hides.
#pragma once

#include <vector>

#include "runtime/Task.h"
#include "screens/cheats/CheatWindows.h"

namespace Tarnwick {

class CheatCurrencyPageController final : public Object {
public:
    Task<> OnTransitionIn(Ref<Transform> parent);
    void Refresh();
    /// Returns the cards and the view to their pools.
    void Close();

    bool IsOpen() const { return view != nullptr; }
    const std::vector<Ref<CheatCurrencyPoolable>>& Cards() const { return cheatCurrencyCards; }

private:
    Task<> Populate(Ref<CheatCurrencyView> shown, uint64_t own);
    Task<> CheatCurrency(CheatCurrencyEvent event);
    void Clear();

    Ref<IPoolManager> poolManager;
    Ref<CheatCurrencyView> view;
    bool opening = false;
    /// Counts the openings, so that a card of an ended one goes back even when the pool hands out the same view.
    uint64_t openings = 0;
    std::vector<Ref<CheatCurrencyPoolable>> cheatCurrencyCards;
};

class CheatGearPageController final : public Object {
public:
    Task<> OnTransitionIn(Ref<Transform> parent);
    void Close();

    bool IsOpen() const { return view != nullptr; }
    const Ref<CheatGearLists>& Lists() const { return lists; }

private:
    Ref<IPoolManager> poolManager;
    Ref<CheatGearView> view;
    Ref<CheatGearLists> lists;
    bool opening = false;
};

}  // namespace Tarnwick
