// The events with which the pass's widgets, track and header ask the window's logic for a claim, a stage purchase, a
// track purchase or the rules; the home screen's widget asks for the pass itself with BattlePassOpenEvent.
#pragma once

#include <cstdint>

#include "game/launch/EndGameParameters.h"
#include "game_logic/battle_pass/shared/BattlePass.h"
#include "runtime/Object.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class Transform;
}

namespace Tarnwick {

using namespace Quorvel;

class IStoreItemModel;

struct BattlePassClaimEvent : AbstractEvent {
    BattlePassClaimEvent() = default;
    BattlePassClaimEvent(Ref<Quorvel::Transform> transform, int32_t stageIndex, bool isFree, bool isAdvanced,
                         bool isPremium, bool isVideo)
        : Transform(std::move(transform)),
          StageIndex(stageIndex),
          IsFree(isFree),
          IsAdvanced(isAdvanced),
          IsVideo(isVideo),
          IsPremium(isPremium) {}

    /// Where the claimed rewards fly from.
    Ref<Quorvel::Transform> Transform;
    int32_t StageIndex = 0;
    bool IsFree = false;
    bool IsAdvanced = false;
    bool IsVideo = false;
    bool IsPremium = false;
};

/// Declared for a claim doubled by an advertisement; nothing raises it.
struct BattlePassVideoClaimEvent : BattlePassClaimEvent {
    using BattlePassClaimEvent::BattlePassClaimEvent;
};

struct BattlePassBuyStageEvent : AbstractEvent {
    BattlePassBuyStageEvent(Ref<Quorvel::Transform> transform, Ref<Tarnwick::BattlePassModel> model)
        : Transform(std::move(transform)), BattlePassModel(std::move(model)) {}

    Ref<Quorvel::Transform> Transform;
    Ref<Tarnwick::BattlePassModel> BattlePassModel;
};

struct BattlePassPurchaseEvent : AbstractEvent {
    BattlePassPurchaseEvent(Ref<Tarnwick::BattlePassModel> model, Ref<IStoreItemModel> storeItemModel)
        : BattlePassModel(std::move(model)), StoreItemModel(std::move(storeItemModel)) {}

    Ref<Tarnwick::BattlePassModel> BattlePassModel;
    Ref<IStoreItemModel> StoreItemModel;
};

/// Asks for the rules of the pass.
struct BattlePassInfoEvent : AbstractEvent {};
/// Declared only.
struct BattlePassWatchAdEvent : AbstractEvent {};

}  // namespace Tarnwick
