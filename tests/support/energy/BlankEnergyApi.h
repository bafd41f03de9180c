// An energy wallet that holds `amount`, with no deal, that refuses every purchase. A test overrides what else it needs.
#pragma once

#include "game_logic/energy/client/EnergyManagementApi.h"

namespace Tarnwick {

class BlankEnergyApi : public IEnergyManagementApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    int32_t CachedEnergyAmount() const override { return amount; }
    TimeSpan RemainingTime() const override { return {}; }
    Task<bool> RemoveEnergy(int32_t, std::string, std::optional<std::string>) override { co_return false; }
    Task<bool> BuyEnergy() override { co_return false; }
    Task<bool> BuyEnergyWithAd() override { co_return false; }
    Task<> AddEnergy(int32_t) override { co_return; }
    Task<EnergyInfo> GetEnergyInfo() override { co_return EnergyInfo{}; }
    Task<Ref<IEnergyDealDefinition>> GetEnergyDeal() override { co_return nullptr; }

    int32_t amount = 0;
};

}  // namespace Tarnwick
