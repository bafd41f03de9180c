// The orders of a gear inventory, and the button that steps through them. The gear screen and the merging screen keep
// their own order and show it through a GearSortingButtonHelper on their sort button.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "game_logic/gear/shared/GearRecords.h"
#include "platform/toolkit/Label.h"
#include "ui/elements/UIButton.h"

namespace Quorvel {
class ITextsApi;
}  // namespace Quorvel

namespace Tarnwick {

using namespace Quorvel;

class GearMergeAnalysis;

enum class GearSorting : int32_t { ByRarity, BySlot, ByMerge };
ENUM_NAMES(GearSorting, ByRarity, BySlot, ByMerge);

class GearSort {
public:
    /// A new list of the items, in a stable order: highest tier first, by slot, or those that can merge first (which
    /// asks `analysis`; without one every item counts alike). Throws for a value that is no GearSorting.
    static std::vector<Ref<IGearItem>> ApplySorting(const std::vector<Ref<IGearItem>>& items, GearSorting sorting,
                                                    const GearMergeAnalysis* analysis);
    /// One entry for each token definition, in the order of their highest tiers: its highest tier, and how many
    /// tokens of it there are.
    static std::vector<std::pair<Ref<IGearItem>, int32_t>> GroupTokens(std::vector<Ref<IGearItem>> tokens);
};

/// One option of a cycling button: its value and the text key of its caption.
struct CyclingOption {
    int32_t option = 0;
    std::string captionTextId;

    static void Describe(TypeBuilder<CyclingOption> type);
};

/// On a button: each tap moves to the next of its authored options, wrapping round, shows its caption and reports it.
/// The caption follows a change of language.
class CyclingButtonHelperBase : public Behaviour {
public:
    static void Describe(TypeBuilder<CyclingButtonHelperBase> type);

    void Next();
    void LoadString();
    int32_t CurrentChoice() const { return currentChoice; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    /// With the option reached.
    virtual void Report(int32_t option) = 0;

    std::vector<CyclingOption> options;
    Ref<UIButton> button;
    Ref<Label> buttonLabel;
    int32_t currentChoice = 0;

private:
    void OnClick();

    Ref<ITextsApi> texts;
};

template <class TOption>
class CyclingButtonHelper : public CyclingButtonHelperBase {
public:
    std::function<void(TOption)> Clicked;

protected:
    void Report(int32_t option) override {
        if (Clicked) Clicked(static_cast<TOption>(option));
    }
};

class GearSortingButtonHelper final : public CyclingButtonHelper<GearSorting> {
public:
    static void Describe(TypeBuilder<GearSortingButtonHelper> type);
};

}  // namespace Tarnwick
