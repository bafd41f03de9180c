/*
 * Starts a coroutine for each used reel, with a delay and a config of its own, and waits for them
 * together, so the spins can overlap and the last to finish sets the end.
 */
#include "ui/extension/playables/SimpleWheelOfFortune.h"

#include "runtime/Diagnostics.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

Task<> StartSpinning(Ref<WheelPlayable> reel, float delay, Ref<WheelPlayable::Config> config) {
    co_await ScaledDelaySeconds(delay);
    co_await reel->Play(config);
}

}  // namespace

Task<> SpinReels(std::vector<Ref<WheelPlayable>> reels, size_t count, WheelOfFortuneConfig config,
                 std::function<void(int, bool)> changeItem) {
    // Checked before the loop, so a refused call leaves the reels shown or hidden as they were.
    if (count > reels.size()) {
        Diagnostics::Error("More items than wheels.");
        co_return;
    }
    std::vector<Task<>> spins;
    for (size_t i = 0; i < reels.size(); ++i) {
        reels[i]->GetSceneObject()->SetActive(i < count);
        if (i >= count) continue;
        const auto spin = Make<WheelPlayable::Config>();
        spin->Rounds = config.Rounds;
        spin->SkipStartEase = config.SkipStartEase;
        spin->OnChangeItem = [changeItem, reel = int(i)](int, bool isLast) {
            Diagnostics::RunGuarded([&] { changeItem(reel, isLast); });
        };
        // The delay grows with the index: at 0.2 seconds, reels 0, 1 and 2 wait 0, 0.2 and 0.4.
        spins.push_back(StartSpinning(reels[i], float(i) * config.DelayBetweenSpins, spin));
    }
    co_await WhenAll(spins);
}

}  // namespace Quorvel
