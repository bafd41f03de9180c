// The currency and gear pages of the debug menu's cheat section: the views of the cheat windows, shown over the menu
// and driven by a plain controller that the section makes at the first press of its button and keeps. A page that is
// open already ignores a second opening; each view closes itself, and the section closes what is open when it hides.
#pragma once

#include <string>
#include <vector>

#include "runtime/Task.h"
#include "screens/cheats/CheatWindows.h"

namespace Tarnwick {

/// What both pages share: their one view, spawned from the pool at most once at a time.
template <class TView>
class CheatPageController : public Object {
public:
    bool IsOpen() const { return view != nullptr; }

protected:
    /// The view under the parent, now the page's; none, with nothing spawned, while the page is open or opening.
    Task<Ref<TView>> SpawnView(Ref<Transform> parent, std::string key);

    Ref<IPoolManager> poolManager;
    Ref<TView> view;

private:
    bool opening = false;
};

class CheatCurrencyPageController final : public CheatPageController<CheatCurrencyView> {
public:
    Task<> OnTransitionIn(Ref<Transform> parent);
    void Refresh();
    /// Returns the cards and the view to their pools.
    void Close();

    const std::vector<Ref<CheatCurrencyPoolable>>& Cards() const { return cheatCurrencyCards; }

private:
    Task<> Populate(Ref<CheatCurrencyView> shown, uint64_t own);
    Task<> CheatCurrency(CheatCurrencyEvent event);
    void Clear();

    /// Counts the openings, so that a card of an ended one goes back even when the pool hands out the same view.
    uint64_t openings = 0;
    std::vector<Ref<CheatCurrencyPoolable>> cheatCurrencyCards;
};

class CheatGearPageController final : public CheatPageController<CheatGearView> {
public:
    Task<> OnTransitionIn(Ref<Transform> parent);
    void Close();

    const Ref<CheatGearLists>& Lists() const { return lists; }

private:
    Ref<CheatGearLists> lists;
};

}  // namespace Tarnwick
