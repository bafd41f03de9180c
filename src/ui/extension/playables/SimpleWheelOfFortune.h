// Presents rewards that are already decided as the result of a spin: reels side by side show random items while they
// turn, and stop on their final ones.
#pragma once

#include "ui/extension/playables/BuiltIn.h"

namespace Quorvel {

struct WheelOfFortuneConfig {
    static WheelOfFortuneConfig Default() { return {}; }
    static WheelOfFortuneConfig ShortSpin() { return {3, 0.2f, true}; }

    int Rounds = 5;
    /// Seconds from the start of one reel to that of the next.
    float DelayBetweenSpins = 0.2f;
    bool SkipStartEase = false;
};

/// Spins the first `count` reels and hides the others; ends when all have stopped.
Task<> SpinReels(std::vector<Ref<WheelPlayable>> reels, size_t count, WheelOfFortuneConfig config,
                 std::function<void(int reel, bool isLast)> changeItem);

template <class T>
class SimpleWheelOfFortune {
public:
    /// Shows an item on a reel, which does not wait for it.
    using ItemSetter = std::function<void(int reel, T item)>;
    using RandomItemProvider = std::function<T()>;

    SimpleWheelOfFortune(std::vector<Ref<WheelPlayable>> wheelPlayables, ItemSetter setNextItem,
                         RandomItemProvider randomProvider)
        : wheelPlayables(std::move(wheelPlayables)),
          setNextItem(std::move(setNextItem)),
          randomProvider(std::move(randomProvider)) {}

    /// One item for each reel to use. The spin does not need this object to live on.
    Task<> Spin(const std::vector<T>& finalItems, WheelOfFortuneConfig config = {}) const {
        return SpinReels(wheelPlayables, finalItems.size(), config,
                         [finalItems, set = setNextItem, random = randomProvider](int reel, bool isLast) {
                             set(reel, isLast ? finalItems[reel] : random());
                         });
    }

private:
    std::vector<Ref<WheelPlayable>> wheelPlayables;
    ItemSetter setNextItem;
    RandomItemProvider randomProvider;
};

}  // namespace Quorvel
