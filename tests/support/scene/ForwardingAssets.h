// An asset manager that hands each call on to another, for a test's own manager that changes how loads come: it
// overrides the loads and takes the rest from here.
#pragma once

#include <string>
#include <utility>

#include "data/assets/IAssetManager.h"

namespace Tarnwick {

class ForwardingAssets : public IAssetManager {
public:
    explicit ForwardingAssets(Ref<IAssetManager> inner) : inner(std::move(inner)) {}

    void ReleaseAsset(const Ref<Object>& asset) override { inner->ReleaseAsset(asset); }
    bool ReleaseInstance(const Ref<SceneObject>& instance) override { return inner->ReleaseInstance(instance); }
    Task<Ref<ResourceLocation>> GetIResourceLocationByAssetProviderID(std::string name) override {
        return inner->GetIResourceLocationByAssetProviderID(std::move(name));
    }
    void ReleaseResourceLocationByKey(const std::string& key) override { inner->ReleaseResourceLocationByKey(key); }
    Task<> LoadCatalog(std::string path) override { return inner->LoadCatalog(std::move(path)); }
    Task<> UpdateCatalog() override { return inner->UpdateCatalog(); }

protected:
    Ref<IAssetManager> inner;
};

}  // namespace Tarnwick
