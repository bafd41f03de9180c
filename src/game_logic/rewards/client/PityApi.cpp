/*
 * Keeps the pity counters in a map keyed by the id of their definition. Load replaces the whole
 * map with the server's answer, and OnPityChanged then updates it from context data, so lookups
 * need no request.
 */
#include "game_logic/rewards/client/PityApi.h"

#include "communication/AApi.h"
#include "framework/logging/Log.h"
#include "game_logic/rewards/shared/PityMessages.h"

namespace Tarnwick {

namespace {

class PityFacade final : public AServiceFacade {};

class PityApi final : public AApi<PityFacade>, public IPityApi {
public:
    Task<Ref<Result>> Load() override {
        // Emptied before the request, so lookups find nothing until the answer is in.
        counters.clear();
        const auto result = co_await serviceFacade->SendMessageAsync(PityServiceConstants::LOAD_PITY_ENTITY,
                                                                     Make<LoadPityEntityRequest>());
        // An error is only logged here; the caller gets the result all the same and has to check
        // it.
        if (result->HasError()) Log::Error(result->Error);
        for (const auto& counter : result->PityEntities) counters[counter->SelectionDefinition] = counter;
        co_return result;
    }

    Ref<PityEntity> GetEntityByDefinition(int64_t definitionId) const override { return counters.GetOr(definitionId); }

private:
    void OnRegisterContextDataActions(PityFacade& facade) override {
        facade.RegisterContextDataAction(this, &PityApi::OnPityChanged);
    }

    void OnPityChanged(const Ref<PityChangeContextData>& change) {
        // Merges: counters that the change does not mention keep their place.
        for (const auto& [id, counter] : change->PityEntities) counters[id] = counter;
    }

    OrderedMap<int64_t, Ref<PityEntity>> counters;
};

}  // namespace

Ref<IPityApi> MakePityApi() {
    return Make<PityApi>();
}

}  // namespace Tarnwick
