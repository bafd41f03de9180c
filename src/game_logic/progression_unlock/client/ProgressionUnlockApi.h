// The client's cache of which features are unlocked. It notices when more are due, asks the server for them and hands
// them out until their cutscenes have been shown.
#pragma once

#include <optional>
#include <vector>

#include "communication/IApi.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlockMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IProgressionUnlockApi : public virtual IApi {
public:
    /// A player who has no record yet starts with the given unlockable definitions.
    virtual Task<Ref<Result>> Load(std::vector<int64_t> alreadyOwned = {}) = 0;

    virtual UnlockableState GetUnlockableState(const Ref<IUnlockable>& feature) const = 0;
    /// A feature counts as unlocked from the moment its cutscene starts.
    bool CheckUnlockable(const Ref<IUnlockable>& feature) const {
        return GetUnlockableState(feature) >= UnlockableState::Watching;
    }
    /// None for a feature that no condition unlocks.
    virtual Ref<UnlockableDefinition> GetUnlockableDefinition(const Ref<IUnlockable>& feature) const = 0;
    /// The features of kind T in one of the states; with no states, all of that kind.
    template <class T>
    std::vector<Ref<T>> GetAllUnlockedFeatures(const std::vector<UnlockableState>& states = {}) const {
        std::vector<Ref<T>> features;
        for (const auto& feature : FeaturesIn(states)) {
            if (const Ref<T> ofKind = As<T>(feature)) features.push_back(ofKind);
        }
        return features;
    }

    /// The features to present now. While any is not marked as seen, it gives those again and sends nothing.
    virtual Task<std::vector<Ref<UnlockableDefinition>>> CheckAndUnlockFeatures() = 0;
    /// Unlocks without conditions or cutscenes; with no list, everything.
    virtual Task<> CheckAndUnlockFeaturesCheat(std::optional<std::vector<RequestUnlockData>> list = {}) = 0;

    // These change only the cache.
    virtual void SetUnlockableState(const Ref<UnlockableDefinition>& definition, UnlockableState state) = 0;
    void MarkAsWatching(const Ref<UnlockableDefinition>& definition) {
        SetUnlockableState(definition, UnlockableState::Watching);
    }
    virtual void MarkAsSeen(const Ref<UnlockableDefinition>& definition) = 0;

    /// Tells the server, then marks it as seen.
    virtual Task<Ref<Result>> MarkAsSeenCutscene(Ref<UnlockableDefinition> definition) = 0;
    virtual Task<Ref<Result>> MarkAsSeenCutscene(int64_t unlockableDefinitionId) = 0;

private:
    virtual std::vector<Ref<IUnlockable>> FeaturesIn(const std::vector<UnlockableState>& states) const = 0;
};

/// Needs the requirement checker in the common locator.
Ref<IProgressionUnlockApi> MakeProgressionUnlockApi();

}  // namespace Tarnwick
