// Flies the drops that the hero hands over to an objective, one pooled visual for each.
#pragma once

#include <functional>

#include "battle/visuals/Fwd.h"
#include "battle/world/Fwd.h"
#include "ecs/IECSService.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "platform/assets/Asset.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IDropTransferAnimationLogic : public virtual Object {
public:
    /// An item counts from Play until it has arrived.
    virtual int32_t AnimatedCount() const = 0;
    virtual void Play(int64_t dropId, Vector3 source, Vector3 destination) = 0;
    virtual void Update() = 0;
    bool IsRunning() const { return AnimatedCount() > 0; }

    std::function<void()> OnItemTransferStarted;
    std::function<void()> OnItemTransferEnded;
};

/// The curves run over a flight's progress, 0..1.
struct ObjectDropTransferAnimationParameters final : Asset {
    static void Describe(TypeBuilder<ObjectDropTransferAnimationParameters> type);

    Curve DistanceOverLifetime = Curve::Linear(0, 0, 1, 1);
    Curve HeightOverLifetime = Curve::Constant(0);
    Curve SizeOverLifetime = Curve::Constant(1);
    float Duration = 1;
    float HeightMult = 1;
    /// Items differ in size by up to this share.
    float ScaleDispersion = 0;
};

class ObjectDropTransferAnimationLogic final : public IDropTransferAnimationLogic, public WorldMember {
public:
    ObjectDropTransferAnimationLogic(const Ref<ObjectDropTransferAnimationDefinition>& definition,
                                     IGamePoolManager& poolManager, IRunContext& runContext);

    int32_t AnimatedCount() const override { return spawning + static_cast<int32_t>(animatedVisuals.size()); }
    void Play(int64_t dropId, Vector3 source, Vector3 destination) override;
    void Update() override;

private:
    struct AnimatedVisual {
        Ref<AVisualComponent> Visual;
        Vector3 Source;
        Vector3 Destination;
        float Progress = 0;
        float Scale = 1;
    };

    Task<> SpawnVisual(std::string key, Vector3 source, Vector3 destination);
    void Advance(AnimatedVisual& item) const;

    IGamePoolManager& poolManager;
    IRunContext& runContext;
    Ref<ObjectDropTransferAnimationParameters> animationParameters;
    std::vector<AnimatedVisual> animatedVisuals;
    int32_t spawning = 0;
};

}  // namespace Tarnwick
