// The application's assets and tables as services of a battle's world. Both pass every call on unchanged.
#pragma once

#include "battle/world/Fwd.h"
#include "data/assets/IAssetManager.h"
#include "data/version_contents/IVersionContent.h"
#include "ecs/IECSService.h"

namespace Tarnwick {

// One adapter lends out its wrapped object through the arrow operator, so callers reach the whole
// interface without forwarding methods here. The other is itself an IVersionContent and forwards
// method by method, so it fits wherever that interface is asked for.
class BattleAssetManager final : public virtual IECSService {
public:
    explicit BattleAssetManager(Ref<IAssetManager> manager) : assetManager(std::move(manager)) {
        // Tests the member, not the parameter, which has been moved from by now. Thanks to this
        // check operator-> can dereference without asking.
        if (!assetManager) throw ArgumentNullException("assetManager");
    }

    IAssetManager* operator->() const { return &*assetManager; }

private:
    Ref<IAssetManager> assetManager;
};

class BattleVersionContent final : public IVersionContent, public virtual IECSService {
public:
    explicit BattleVersionContent(Ref<IVersionContent> versionContent) : versionContent(std::move(versionContent)) {}

    int64_t DataVersion() const override { return versionContent->DataVersion(); }
    int32_t Count() const override { return versionContent->Count(); }
    Ref<ISerializableDataTable> FindTable(std::string_view name) const override {
        return versionContent->FindTable(name);
    }

private:
    Ref<IVersionContent> versionContent;
};

}  // namespace Tarnwick
