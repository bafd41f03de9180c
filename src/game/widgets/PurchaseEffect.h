// Turns the currency part of a reward into fly-to-counter effects: for each transaction, the screen's effect of that
// currency plays from the origin with the transaction's amount. Screens call it once a grant's result has arrived.
#pragma once

#include <vector>

#include "game/widgets/CollectionEffect.h"

namespace Tarnwick {

struct CurrencyTransactionDefinition;
struct Reward;

namespace PurchaseEffect {

using Effects = std::vector<Ref<CurrencyCollectionEffect>>;

Task<> AnimateResourcePurchase(Ref<Transform> origin, Ref<Reward> reward, Effects effects);
Task<> AnimateResourcePurchase(Vector3 origin, Ref<Reward> reward, Effects effects);
/// All at once; ends when the slowest has landed.
Task<> AnimateResourcePurchase(Vector3 origin, std::vector<Ref<CurrencyTransactionDefinition>> transactions,
                               Effects effects);
/// With targets, the one whose id is the effect's target id is used; otherwise the effect finds its own.
Task<> AnimateResourcePurchase(Vector3 origin, Ref<CurrencyTransactionDefinition> transaction, Effects effects,
                               std::optional<std::vector<Ref<CollectionTarget>>> targets = std::nullopt);

}  // namespace PurchaseEffect
}  // namespace Tarnwick
